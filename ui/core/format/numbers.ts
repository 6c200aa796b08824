/** A number with thousands separators. */
export function formatThousands(n: number): string {
  return n.toLocaleString('en-US');
}
