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

/** A share as a whole percentage in 0–100; 0 for an empty or negative whole. */
export function clampedPercent(part: number, whole: number): number {
  if (!(whole > 0)) return 0;
  return Math.min(100, Math.max(0, Math.round((part / whole) * 100)));
}
