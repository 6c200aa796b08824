import type { QrMatrix } from './qrMatrix';

const CELL = 8;
const QUIET_CELLS = 4;

/** An SVG document of the code: 8-pixel cells inside a 4-cell white quiet zone. */
export function renderQrSvg(matrix: QrMatrix): string {
  const side = (matrix.length + 2 * QUIET_CELLS) * CELL;
  const cells: string[] = [];
  matrix.forEach((row, y) =>
    row.forEach((dark, x) => {
      if (dark) {
        cells.push(
          `<rect x="${(x + QUIET_CELLS) * CELL}" y="${(y + QUIET_CELLS) * CELL}" width="${CELL}" height="${CELL}"/>`,
        );
      }
    }),
  );
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${side}" height="${side}" viewBox="0 0 ${side} ${side}" shape-rendering="crispEdges">` +
    `<rect width="${side}" height="${side}" fill="#ffffff"/>` +
    `<g fill="#000000">${cells.join('')}</g></svg>`
  );
}
