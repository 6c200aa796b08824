// Shared with the plans view, which shows the same compact counts.
export { formatCompactCount } from '../core/format/compactCount';

/** A share as a whole percentage in 0–100; 0 for an empty or negative whole. */
export function clampedPercent(part: number, whole: number): number {
  if (!(whole > 0)) return 0;
  return Math.min(100, Math.max(0, Math.round((part / whole) * 100)));
}
