/** The Drive mark beside the control's words: three bands of a triangle in Google's colours. */
export function DriveGlyph() {
  return (
    <svg className="pv-kn-drive-glyph" viewBox="0 0 24 24" width="16" height="16" aria-hidden="true" focusable="false">
      <path d="M8.2 3h7.6l7.2 12.4h-7.6z" fill="#fbbc04" />
      <path d="M8.2 3 1 15.4 4.8 22 12 9.6z" fill="#34a853" />
      <path d="M4.8 22h14.4l3.8-6.6H8.6z" fill="#4285f4" />
    </svg>
  );
}
