/** Asked before leaving the reception section while its form holds unsaved changes. */
export const UNSAVED_RECEPTION_MESSAGE = [
  '⚠️ Attention !',
  '',
  'Vous avez des modifications non enregistrées dans le formulaire de réception.',
  '',
  'Êtes-vous sûr de vouloir quitter cette page ?',
  '',
  'Toutes les données non enregistrées seront perdues.',
].join('\n');

/**
 * Whether the shown view holds typed text: switching section now would lose
 * the cook's input. Choices in lists alone do not count.
 */
export function holdsTypedInput(root: ParentNode): boolean {
  const fields = root.querySelectorAll<HTMLInputElement | HTMLTextAreaElement>(
    'textarea, input:not([type=checkbox]):not([type=radio]):not([type=hidden]):not([type=button]):not([type=submit])',
  );
  return Array.from(fields).some((field) => !field.readOnly && field.value !== '');
}

/** Only leaving the reception section, with unsaved changes, for another section asks first. */
export function needsLeaveConfirmation(active: string, target: string, dirty: boolean): boolean {
  return active === 'reception' && dirty && target !== 'reception';
}
