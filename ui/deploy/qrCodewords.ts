import { errorCorrection } from './qrReedSolomon';
import { countBits, dataCodewords, type VersionLayout } from './qrTables';

class BitWriter {
  readonly bits: number[] = [];
  put(value: number, length: number): void {
    for (let i = length - 1; i >= 0; i--) this.bits.push((value >>> i) & 1);
  }
}

/** Mode, count, bytes, terminator, bit padding and the alternating pad bytes, as codewords. */
export function dataCodewordsOf(bytes: Uint8Array, layout: VersionLayout): number[] {
  const capacityBits = 8 * dataCodewords(layout);
  const writer = new BitWriter();
  writer.put(0b0100, 4);
  writer.put(bytes.length, countBits(layout.version));
  for (const byte of bytes) writer.put(byte, 8);
  if (capacityBits - writer.bits.length >= 4) writer.put(0, 4);
  while (writer.bits.length % 8 !== 0) writer.bits.push(0);
  const codewords: number[] = [];
  for (let i = 0; i < writer.bits.length; i += 8) {
    codewords.push(writer.bits.slice(i, i + 8).reduce((byte, bit) => (byte << 1) | bit, 0));
  }
  for (let pad = 0; codewords.length < capacityBits / 8; pad++) codewords.push(pad % 2 === 0 ? 236 : 17);
  return codewords;
}

/** Splits the data into the version's blocks, adds each block's correction, and interleaves both. */
export function finalCodewords(data: readonly number[], layout: VersionLayout): number[] {
  const blocks: number[][] = [];
  let offset = 0;
  for (const [count, length] of layout.groups) {
    for (let b = 0; b < count; b++) {
      blocks.push(data.slice(offset, offset + length));
      offset += length;
    }
  }
  const corrections = blocks.map((block) => errorCorrection(block, layout.eccPerBlock));
  const out: number[] = [];
  const longest = Math.max(...blocks.map((block) => block.length));
  const interleave = (lists: number[][], length: number) => {
    for (let i = 0; i < length; i++) for (const list of lists) if (i < list.length) out.push(list[i] ?? 0);
  };
  interleave(blocks, longest);
  interleave(corrections, layout.eccPerBlock);
  return out;
}
