import type { VersionLayout } from './qrTables';

/** Rows of cells, true for dark. */
export type QrMatrix = boolean[][];

const MASKS: readonly ((x: number, y: number) => boolean)[] = [
  (x, y) => (x + y) % 2 === 0,
  (_x, y) => y % 2 === 0,
  (x) => x % 3 === 0,
  (x, y) => (x + y) % 3 === 0,
  (x, y) => (Math.floor(x / 3) + Math.floor(y / 2)) % 2 === 0,
  (x, y) => ((x * y) % 2) + ((x * y) % 3) === 0,
  (x, y) => (((x * y) % 2) + ((x * y) % 3)) % 2 === 0,
  (x, y) => (((x + y) % 2) + ((x * y) % 3)) % 2 === 0,
];

export const MASK_COUNT = MASKS.length;

/** Remainder of `value` shifted by the generator's degree, divided by the generator (binary polynomials). */
function bchRemainder(value: number, generator: number): number {
  const degree = Math.floor(Math.log2(generator));
  let remainder = value << degree;
  for (let bit = Math.floor(Math.log2(remainder || 1)); bit >= degree; bit--) {
    if ((remainder >>> bit) & 1) remainder ^= generator << (bit - degree);
  }
  return remainder;
}

/** The 15 format bits for level M (bits 00) and a mask. */
export function formatBits(mask: number): number {
  const data = mask; // level M is 00 in the two high bits
  return ((data << 10) | bchRemainder(data, 1335)) ^ 21522;
}

/** The 18 version bits (versions 7 and up). */
export function versionBits(version: number): number {
  return (version << 12) | bchRemainder(version, 7973);
}

class Grid {
  readonly size: number;
  readonly cells: QrMatrix;
  readonly isFunction: boolean[][];

  constructor(size: number) {
    this.size = size;
    this.cells = Array.from({ length: size }, () => new Array<boolean>(size).fill(false));
    this.isFunction = Array.from({ length: size }, () => new Array<boolean>(size).fill(false));
  }

  set(x: number, y: number, dark: boolean): void {
    const row = this.cells[y];
    const reserved = this.isFunction[y];
    if (row === undefined || reserved === undefined) return;
    row[x] = dark;
    reserved[x] = true;
  }

  reserved(x: number, y: number): boolean {
    return this.isFunction[y]?.[x] === true;
  }

  flip(x: number, y: number, dark: boolean): void {
    const row = this.cells[y];
    if (row !== undefined) row[x] = dark !== (row[x] === true);
  }
}

function drawFinder(grid: Grid, cx: number, cy: number): void {
  for (let dy = -4; dy <= 4; dy++) {
    for (let dx = -4; dx <= 4; dx++) {
      const x = cx + dx;
      const y = cy + dy;
      if (x < 0 || y < 0 || x >= grid.size || y >= grid.size) continue;
      const ring = Math.max(Math.abs(dx), Math.abs(dy));
      grid.set(x, y, ring !== 2 && ring !== 4);
    }
  }
}

function drawAlignment(grid: Grid, cx: number, cy: number): void {
  for (let dy = -2; dy <= 2; dy++) {
    for (let dx = -2; dx <= 2; dx++) grid.set(cx + dx, cy + dy, Math.max(Math.abs(dx), Math.abs(dy)) !== 1);
  }
}

/** Format cells (both copies) and the dark cell; `bits` none leaves them light but reserved. */
function drawFormat(grid: Grid, bits: number | undefined): void {
  const bit = (i: number) => bits !== undefined && ((bits >>> i) & 1) === 1;
  const size = grid.size;
  for (let i = 0; i <= 5; i++) grid.set(8, i, bit(i));
  grid.set(8, 7, bit(6));
  grid.set(8, 8, bit(7));
  grid.set(7, 8, bit(8));
  for (let i = 9; i < 15; i++) grid.set(14 - i, 8, bit(i));
  for (let i = 0; i < 8; i++) grid.set(size - 1 - i, 8, bit(i));
  for (let i = 8; i < 15; i++) grid.set(8, size - 15 + i, bit(i));
  grid.set(8, size - 8, bits !== undefined);
}

function drawVersion(grid: Grid, version: number, real: boolean): void {
  if (version < 7) return;
  const bits = versionBits(version);
  for (let i = 0; i < 18; i++) {
    const dark = real && ((bits >>> i) & 1) === 1;
    const a = grid.size - 11 + (i % 3);
    const b = Math.floor(i / 3);
    grid.set(a, b, dark);
    grid.set(b, a, dark);
  }
}

function drawFunctionPatterns(grid: Grid, layout: VersionLayout): void {
  const size = grid.size;
  for (let i = 0; i < size; i++) {
    grid.set(6, i, i % 2 === 0);
    grid.set(i, 6, i % 2 === 0);
  }
  drawFinder(grid, 3, 3);
  drawFinder(grid, size - 4, 3);
  drawFinder(grid, 3, size - 4);
  const centres = layout.alignment;
  const last = centres.length - 1;
  centres.forEach((cy, i) => {
    centres.forEach((cx, j) => {
      const onFinder = (i === 0 && j === 0) || (i === 0 && j === last) || (i === last && j === 0);
      if (!onFinder) drawAlignment(grid, cx, cy);
    });
  });
}

/** Data bits in the two-column zigzag from the lower right, skipping the vertical timing column. */
function placeData(grid: Grid, codewords: readonly number[]): void {
  const size = grid.size;
  const totalBits = codewords.length * 8;
  let i = 0;
  for (let right = size - 1; right >= 1; right -= 2) {
    if (right === 6) right = 5;
    const upward = ((right + 1) & 2) === 0;
    for (let vert = 0; vert < size; vert++) {
      const y = upward ? size - 1 - vert : vert;
      for (let j = 0; j < 2; j++) {
        const x = right - j;
        if (grid.reserved(x, y)) continue;
        // Cells start light, so flipping sets the bit.
        grid.flip(x, y, i < totalBits && (((codewords[i >>> 3] ?? 0) >>> (7 - (i & 7))) & 1) === 1);
        i++;
      }
    }
  }
}

function applyMask(grid: Grid, mask: number): void {
  const rule = MASKS[mask] ?? MASKS[0];
  for (let y = 0; y < grid.size; y++) {
    for (let x = 0; x < grid.size; x++) {
      if (!grid.reserved(x, y) && rule?.(x, y) === true) grid.flip(x, y, true);
    }
  }
}

/**
 * The symbol of `codewords` with `mask`. `withFormat` false leaves the format
 * and version cells and the dark cell light, as the mask choice scores them.
 */
export function buildMatrix(
  layout: VersionLayout,
  codewords: readonly number[],
  mask: number,
  withFormat: boolean,
): QrMatrix {
  const grid = new Grid(4 * layout.version + 17);
  drawFunctionPatterns(grid, layout);
  drawFormat(grid, undefined);
  drawVersion(grid, layout.version, false);
  placeData(grid, codewords);
  applyMask(grid, mask);
  if (withFormat) {
    drawFormat(grid, formatBits(mask));
    drawVersion(grid, layout.version, true);
  }
  return grid.cells;
}
