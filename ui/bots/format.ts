/** n/1,000,000 "M" or n/1,000 "K", one decimal unless exact; smaller values as plain digits. */
export function formatCompactCount(n: number): string {
  const compact = (unit: number, suffix: string) => {
    const value = n / unit;
    return `${n % unit === 0 ? String(value) : value.toFixed(1)}${suffix}`;
  };
  if (n >= 1_000_000) return compact(1_000_000, 'M');
  if (n >= 1_000) return compact(1_000, 'K');
  return String(n);
}

/** A number with thousands separators. */
export function formatThousands(n: number): string {
  return n.toLocaleString('en-US');
}

export const botAvatarColors = ['#1B6FB8', '#004790', '#0A2E5C', '#3E8EDF', '#16588E'] as const;

/** The avatar colour of the bot at `position` in the list. */
export function botAvatarColor(position: number): string {
  return botAvatarColors[position % botAvatarColors.length] ?? botAvatarColors[0];
}

/** The first characters of the first two words, upper-cased. */
export function botInitials(name: string): string {
  return name
    .split(/\s+/)
    .filter((word) => word !== '')
    .slice(0, 2)
    .map((word) => Array.from(word)[0] ?? '')
    .join('')
    .toUpperCase();
}

/** A share as a whole percentage in 0–100; 0 for an empty or negative whole. */
export function clampedPercent(part: number, whole: number): number {
  if (!(whole > 0)) return 0;
  return Math.min(100, Math.max(0, Math.round((part / whole) * 100)));
}
