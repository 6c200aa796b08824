import type { QrMatrix } from './encodeQr';
import { qrCellPixels } from './deployLinks';

/** The code drawn as square cells on a white card. */
export function QrCode({ matrix, link }: { matrix: QrMatrix; link: string }) {
  const cell = qrCellPixels(matrix.length);
  const side = matrix.length * cell;
  return (
    // A quiet zone of four cells, as scanners expect.
    <div className="pv-dp-qr" style={{ padding: 4 * cell }}>
      <svg
        role="img"
        aria-label={`QR code for ${link}`}
        width={side}
        height={side}
        viewBox={`0 0 ${String(side)} ${String(side)}`}
        shapeRendering="crispEdges"
      >
        <rect width={side} height={side} fill="#fff" />
        {matrix.flatMap((row, y) =>
          row.map((dark, x) =>
            dark ? (
              <rect
                key={`${String(x)}-${String(y)}`}
                x={x * cell}
                y={y * cell}
                width={cell}
                height={cell}
                fill="#0B213C"
              />
            ) : null,
          ),
        )}
      </svg>
    </div>
  );
}
