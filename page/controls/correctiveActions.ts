// Fixed corrective-action lists of the daily controls. A record keeps the
// ticked texts in the order they were ticked, so the inspector reads what was
// done first.

export const TEMPERATURE_CORRECTIVE_ACTIONS: readonly string[] = [
  'Porte mal refermée - Vérification et fermeture correcte',
  "Enceinte hors service - Appel d'un réparateur",
  'Denrées déplacées vers autre équipement conforme',
  'Denrées détruites (non conformité critique)',
  'Réglage de la température effectué',
  'Nettoyage des joints et évaporateur',
];

export const COOLING_CORRECTIVE_ACTIONS: readonly string[] = [
  'Cellule de refroidissement rapide utilisée',
  "Bain-marie d'eau glacée utilisé",
  'Produit transféré vers une autre cellule',
  'Produit détruit (non-conformité critique)',
  "Vérification de l'équipement de refroidissement",
  'Ajustement de la température de la cellule',
];

export const COOKING_CORRECTIVE_ACTIONS: readonly string[] = [
  "Produit recuit jusqu'à température conforme",
  'Produit maintenu au chaud plus longtemps',
  'Produit détruit (non-conformité critique)',
  'Vérification du thermomètre à sonde',
  "Vérification de l'équipement de cuisson",
  'Formation du personnel sur les températures à cœur',
];

export const CALIBRATION_CORRECTIVE_ACTIONS: readonly string[] = [
  'Thermomètre recalibré',
  'Thermomètre remplacé',
  'Thermomètre retiré du service',
  'Vérification par un technicien qualifié',
  "Ajustement de l'offset du thermomètre",
  "Formation du personnel sur l'utilisation correcte",
];

/** Ticking appends the action at the end; unticking removes it and keeps the others' order. */
export function toggleAction(
  ticked: readonly string[],
  action: string,
  checked: boolean,
): string[] {
  const without = ticked.filter((a) => a !== action);
  return checked ? [...without, action] : without;
}
