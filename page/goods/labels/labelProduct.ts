import { formatShortDate } from '@/shell/formatters';
import { readDate } from '../dates';

/** What a caller hands to the label print button; every field is optional. */
export interface LabelProduct {
  name?: string;
  lot?: string;
  productionDate?: string;
  exitDate?: string;
  internalDlc?: string;
  dlc?: string;
  ddm?: string;
  allergens?: string[];
}

export interface LabelDateLine {
  label: string;
  text: string;
}

/** The label's date lines, in their fixed order. */
const DATE_FIELDS: readonly [keyof LabelProduct, string][] = [
  ['productionDate', 'Prod:'],
  ['exitDate', 'Sortie:'],
  ['internalDlc', 'DLC Int:'],
  ['dlc', 'DLC:'],
  ['ddm', 'DDM:'],
];

/** A date as the label prints it: dd/mm/yyyy when it reads as a date, else the text as given. */
export function labelDateText(value: string): string {
  const date = readDate(value);
  return date ? formatShortDate(date) : value;
}

/** One line per date that is present, in the order Prod, Sortie, DLC Int, DLC, DDM. */
export function labelDateLines(product: LabelProduct): LabelDateLine[] {
  const lines: LabelDateLine[] = [];
  for (const [field, label] of DATE_FIELDS) {
    const value = product[field];
    if (typeof value === 'string' && value.trim() !== '') {
      lines.push({ label, text: labelDateText(value) });
    }
  }
  return lines;
}

/** The title: the name, or "Produit" when it is empty. */
export function labelTitle(product: LabelProduct): string {
  return product.name?.trim() ? product.name : 'Produit';
}

/** Allergens worth printing (blank entries dropped). */
export function labelAllergens(product: LabelProduct): string[] {
  return (product.allergens ?? []).filter((a) => a.trim() !== '');
}
