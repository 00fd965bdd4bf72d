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

/** Only leaving the reception section, with unsaved changes, for another section asks first. */
export function needsLeaveConfirmation(active: string, target: string, dirty: boolean): boolean {
  return active === 'reception' && dirty && target !== 'reception';
}
