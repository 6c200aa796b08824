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
