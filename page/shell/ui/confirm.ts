/**
 * The web view's native yes/no box. Every delete and every "leave without
 * saving" question goes through here so the whole page asks the same way.
 */
export function confirmAction(message: string): boolean {
  return window.confirm(message);
}

/** The web view's native message box, for the few messages that must be acknowledged. */
export function showMessage(message: string): void {
  window.alert(message);
}
