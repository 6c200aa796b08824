/** The level-M block structure of one version: groups of (block count, data codewords). */
export interface VersionLayout {
  version: number;
  groups: readonly (readonly [count: number, dataCodewords: number])[];
  /** Error-correction codewords of every block. */
  eccPerBlock: number;
  /** Centres of the alignment patterns along each axis. */
  alignment: readonly number[];
}

/** Versions 1–10 at error-correction level M. */
export const LAYOUTS: readonly VersionLayout[] = [
  { version: 1, groups: [[1, 16]], eccPerBlock: 10, alignment: [] },
  { version: 2, groups: [[1, 28]], eccPerBlock: 16, alignment: [6, 18] },
  { version: 3, groups: [[1, 44]], eccPerBlock: 26, alignment: [6, 22] },
  { version: 4, groups: [[2, 32]], eccPerBlock: 18, alignment: [6, 26] },
  { version: 5, groups: [[2, 43]], eccPerBlock: 24, alignment: [6, 30] },
  { version: 6, groups: [[4, 27]], eccPerBlock: 16, alignment: [6, 34] },
  { version: 7, groups: [[4, 31]], eccPerBlock: 18, alignment: [6, 22, 38] },
  {
    version: 8,
    groups: [
      [2, 38],
      [2, 39],
    ],
    eccPerBlock: 22,
    alignment: [6, 24, 42],
  },
  {
    version: 9,
    groups: [
      [3, 36],
      [2, 37],
    ],
    eccPerBlock: 22,
    alignment: [6, 26, 46],
  },
  {
    version: 10,
    groups: [
      [4, 43],
      [1, 44],
    ],
    eccPerBlock: 26,
    alignment: [6, 28, 50],
  },
];

export function dataCodewords(layout: VersionLayout): number {
  return layout.groups.reduce((sum, [count, data]) => sum + count * data, 0);
}

/** Bits of the byte-mode character count field. */
export function countBits(version: number): number {
  return version <= 9 ? 8 : 16;
}

/** The smallest version whose data capacity holds `byteCount` bytes in byte mode, or none. */
export function chooseLayout(byteCount: number): VersionLayout | undefined {
  return LAYOUTS.find((layout) => 4 + countBits(layout.version) + 8 * byteCount <= 8 * dataCodewords(layout));
}
