/**
 * Where focus goes back when a dialog has closed. The kit gives focus back to the element that
 * had it when the dialog opened; a dialog opened from a menu entry finds that entry gone (the
 * menu closes with the choice), and focus would fall to the page. So every focus outside a
 * dialog is remembered as the control to come back to: the control itself, or, for a menu
 * entry, the button that opened the menu.
 */
let opener: HTMLElement | null = null;
let installedOn: Document | null = null;

/** The control focus should come back to after a dialog that `element` opens, if any. */
export function openerFor(element: Element): HTMLElement | null {
  if (element.closest('[role="dialog"]')) return null;
  const menu = element.closest('[role="menu"]');
  if (menu) {
    const target =
      menu.id === '' ? null : element.ownerDocument.querySelector(`[aria-controls="${CSS.escape(menu.id)}"]`);
    return target instanceof HTMLElement ? target : null;
  }
  return element instanceof HTMLElement ? element : null;
}

/** Starts remembering openers in `doc`; once per document. */
export function rememberDialogOpeners(doc: Document): void {
  if (installedOn === doc) return;
  installedOn = doc;
  doc.addEventListener(
    'focusin',
    (event) => {
      if (!(event.target instanceof Element)) return;
      const found = openerFor(event.target);
      if (found) opener = found;
    },
    true,
  );
}

/** After a dialog has gone: focus that fell to the page goes back to the remembered control. */
export function returnFocusAfterDialog(): void {
  // The kit calls this as the exit ends, with the dialog's content (and focus) still in place:
  // look once it has been taken away.
  window.setTimeout(() => {
    const active = document.activeElement;
    if (active !== null && active !== document.body) return;
    if (opener?.isConnected) opener.focus({ preventScroll: true });
  }, 0);
}
