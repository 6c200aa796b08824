import QRCode from 'qrcode';
import { describe, expect, it } from 'vitest';
import { chooseMask, encodeQr } from './encodeQr';
import { buildMatrix, type QrMatrix } from './qrMatrix';
import { maskPenalty, runsLikeFinder } from './qrPenalty';
import { chooseLayout } from './qrTables';
import { dataCodewordsOf, finalCodewords } from './qrCodewords';

/** The same bytes from an independent encoder, forced to the same version and mask. */
function reference(text: string, version: number, mask: number): QrMatrix {
  const bytes = new TextEncoder().encode(text);
  const code = QRCode.create([{ data: bytes, mode: 'byte' }], {
    errorCorrectionLevel: 'M',
    version,
    maskPattern: mask as QRCode.QRCodeMaskPattern,
  });
  const size = code.modules.size;
  return Array.from({ length: size }, (_, y) => Array.from({ length: size }, (_, x) => code.modules.get(y, x) === 1));
}

/** The mask is read back from the first format copy, as a scanner would. */
function maskOf(matrix: QrMatrix): number {
  const at = (x: number, y: number) => matrix[y]?.[x] === true;
  const bits = [0, 1, 2, 3, 4, 5, 7, 8].map((y) => at(8, y)).concat([7, 5, 4, 3, 2, 1, 0].map((x) => at(x, 8)));
  const value = bits.reduceRight((acc, bit, i) => acc | ((bit ? 1 : 0) << i), 0) ^ 21522;
  return (value >>> 10) & 7;
}

const repeat = (n: number) => 'x'.repeat(n);

describe('encodeQr', () => {
  it.each([
    { text: repeat(14), version: 1 },
    { text: repeat(15), version: 2 },
    { text: 'https://palvinor.com/embed/6650a1f0c2d4e8a1b3c5d701', version: 4 },
    { text: `héllo ✓ ${repeat(70)}`, version: 5 },
    { text: repeat(107), version: 7 },
    { text: repeat(140), version: 8 },
    { text: repeat(170), version: 9 },
    { text: repeat(213), version: 10 },
  ])('matches an independent encoder for $version', ({ text, version }) => {
    const matrix = encodeQr(text);
    expect(matrix).not.toBeNull();
    expect(matrix).toHaveLength(4 * version + 17);
    expect(matrix).toEqual(reference(text, version, maskOf(matrix ?? [])));
  });

  it('gives no code past 213 bytes, counting UTF-8 bytes rather than characters', () => {
    expect(encodeQr(repeat(214))).toBeNull();
    expect(encodeQr('é'.repeat(107))).toBeNull(); // 214 bytes in 107 characters
    expect(encodeQr('é'.repeat(106))).toHaveLength(57);
  });

  it('keeps the mask with the lowest penalty as scored without format bits', () => {
    const text = 'https://palvinor.com/embed/6650a1f0c2d4e8a1b3c5d702';
    const bytes = new TextEncoder().encode(text);
    const layout = chooseLayout(bytes.length);
    if (layout === undefined) throw new Error('no version fits');
    const codewords = finalCodewords(dataCodewordsOf(bytes, layout), layout);
    const penalties = Array.from({ length: 8 }, (_, mask) => maskPenalty(buildMatrix(layout, codewords, mask, false)));
    expect(maskOf(encodeQr(text) ?? [])).toBe(penalties.indexOf(Math.min(...penalties)));
  });

  it('breaks penalty ties towards the lower mask', () => {
    expect(chooseMask((mask) => [9, 4, 7, 4, 4, 8, 9, 9][mask] ?? 0)).toBe(1);
  });
});

describe('maskPenalty', () => {
  it.each([
    // All light 3 × 3: corner cells have 3 neighbours, edges 5, the centre 8 (3 + 3);
    // four 2 × 2 squares (12); 100 % light (|0 − 50| / 5 × 10 = 100).
    {
      name: 'uniform',
      matrix: [
        [false, false, false],
        [false, false, false],
        [false, false, false],
      ],
      penalty: 6 + 12 + 100,
    },
    // A checkerboard: no crowding, no squares, 5 of 9 dark: |55.5… − 50| / 5 × 10.
    {
      name: 'checkerboard',
      matrix: [
        [true, false, true],
        [false, true, false],
        [true, false, true],
      ],
      penalty: (Math.abs(500 / 9 - 50) / 5) * 10,
    },
  ])('scores a $name fixture', ({ matrix, penalty }) => {
    expect(maskPenalty(matrix)).toBeCloseTo(penalty, 10);
  });

  const line = (text: string) => Array.from(text, (cell) => cell === '1');

  it.each([
    { text: '1011101', runs: 1 },
    { text: '0010111010', runs: 1 },
    { text: '10111010111010111', runs: 2 },
    { text: '1011001', runs: 0 },
    { text: '0100010', runs: 0 },
  ])('finds $runs finder-like runs in $text', ({ text, runs }) => {
    expect(runsLikeFinder(line(text))).toBe(runs);
  });

  it('charges 40 for each finder-like run, down as well as across', () => {
    const across = ['1011101', ...Array.from({ length: 6 }, () => '0000000')].map(line);
    const down = across.map((_, x) => across.map((row) => row[x] === true));
    // The same cells moved one row down keep every other term and lose the run.
    const shifted = ['0000000', '1011101', ...Array.from({ length: 5 }, () => '0000000')].map(line);
    expect(maskPenalty(down)).toBeCloseTo(maskPenalty(across), 10);
    expect(runsLikeFinder(across[0] ?? [])).toBe(1);
    expect(maskPenalty(shifted)).not.toBe(maskPenalty(across));
  });
});
