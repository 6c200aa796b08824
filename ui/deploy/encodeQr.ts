import { dataCodewordsOf, finalCodewords } from './qrCodewords';
import { buildMatrix, MASK_COUNT, type QrMatrix } from './qrMatrix';
import { maskPenalty } from './qrPenalty';
import { chooseLayout } from './qrTables';

export type { QrMatrix } from './qrMatrix';

/** The mask with the lowest penalty, the lower number on a tie. */
export function chooseMask(score: (mask: number) => number): number {
  let best = 0;
  let bestPenalty = Infinity;
  for (let mask = 0; mask < MASK_COUNT; mask++) {
    const penalty = score(mask);
    if (penalty < bestPenalty) {
      best = mask;
      bestPenalty = penalty;
    }
  }
  return best;
}

/**
 * A QR code of `text` (UTF-8, byte mode, level M, versions 1–10); none when
 * the text is longer than 213 bytes.
 */
export function encodeQr(text: string): QrMatrix | null {
  const bytes = new TextEncoder().encode(text);
  const layout = chooseLayout(bytes.length);
  if (layout === undefined) return null;
  const codewords = finalCodewords(dataCodewordsOf(bytes, layout), layout);
  const mask = chooseMask((candidate) => maskPenalty(buildMatrix(layout, codewords, candidate, false)));
  return buildMatrix(layout, codewords, mask, true);
}
