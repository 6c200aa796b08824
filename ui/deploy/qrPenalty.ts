import type { QrMatrix } from './qrMatrix';

const FINDER_LIKE = [true, false, true, true, true, false, true];

/** How many times dark, light, dark, dark, dark, light, dark appears in a line. */
export function runsLikeFinder(line: readonly boolean[]): number {
  let count = 0;
  for (let start = 0; start + FINDER_LIKE.length <= line.length; start++) {
    if (FINDER_LIKE.every((dark, i) => line[start + i] === dark)) count++;
  }
  return count;
}

/**
 * How unsuited a masked matrix is for scanning; lower is better. Crowds of
 * same-coloured neighbours, 2 × 2 blocks, finder-like runs and an unbalanced
 * share of dark cells all cost.
 */
export function maskPenalty(matrix: QrMatrix): number {
  const size = matrix.length;
  const at = (x: number, y: number): boolean | undefined => matrix[y]?.[x];
  let penalty = 0;
  let dark = 0;
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const colour = at(x, y) === true;
      if (colour) dark++;
      let same = 0;
      for (let dy = -1; dy <= 1; dy++) {
        for (let dx = -1; dx <= 1; dx++) {
          if ((dx !== 0 || dy !== 0) && at(x + dx, y + dy) === colour) same++;
        }
      }
      if (same > 5) penalty += 3 + (same - 5);
      if (
        x + 1 < size &&
        y + 1 < size &&
        at(x + 1, y) === colour &&
        at(x, y + 1) === colour &&
        at(x + 1, y + 1) === colour
      ) {
        penalty += 3;
      }
    }
  }
  for (let i = 0; i < size; i++) {
    penalty += 40 * runsLikeFinder(matrix[i] ?? []);
    penalty += 40 * runsLikeFinder(matrix.map((row) => row[i] === true));
  }
  penalty += (Math.abs((100 * dark) / (size * size) - 50) / 5) * 10;
  return penalty;
}
