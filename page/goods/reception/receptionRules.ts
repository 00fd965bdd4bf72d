// The reception form's rules: its states, option lists, the product line it
// builds, the checks before adding a line and before saving, and the record
// handed to the storage. Plain functions, so the view only wires them up.
import { temperatureTextError } from '@/shell/temperatureRange';
import type { Reception, ReceptionProduct, Supplier } from '@/storage/types';
import { createMillisSequence } from '@/storage/uniqueMillis';
import {
  ALLERGENS,
  normaliseProduct,
  parseCatalogue,
  type CatalogueProduct,
} from '@/oversight/suppliers/catalogue';
import { remainingAfterTotalChange, roundStock } from '../stock';

export const CATEGORIES = [
  { value: 'viande', label: '🥩 Viande' },
  { value: 'poisson', label: '🐟 Poisson' },
  { value: 'legumes', label: '🥬 Légumes' },
  { value: 'fruits', label: '🍎 Fruits' },
  { value: 'laitier', label: '🥛 Produits laitiers' },
  { value: 'surgele', label: '🧊 Surgelés' },
  { value: 'sec', label: '📦 Produits secs' },
  { value: 'autre', label: '📋 Autre' },
] as const;

export const CONTAINER_TYPES = [
  { value: 'carton', label: 'Carton' },
  { value: 'sachet', label: 'Sachet' },
  { value: 'boite', label: 'Boîte' },
  { value: 'bouteille', label: 'Bouteille' },
  { value: 'bidon', label: 'Bidon' },
  { value: 'meule', label: 'Meule' },
  { value: 'palette', label: 'Palette' },
  { value: 'bac', label: 'Bac' },
  { value: 'piece', label: 'Pièce' },
  { value: 'unite', label: 'Unité' },
  { value: 'autre', label: 'Autre' },
] as const;

export const MEASUREMENT_UNITS = [
  { value: 'pieces', label: 'Pièces' },
  { value: 'kg', label: 'Kilogrammes (kg)' },
  { value: 'g', label: 'Grammes (g)' },
  { value: 'L', label: 'Litres (L)' },
  { value: 'mL', label: 'Millilitres (mL)' },
  { value: 'tranches', label: 'Tranches' },
  { value: 'portions', label: 'Portions' },
  { value: 'unite', label: 'Unité' },
] as const;

export const STATUS_OPTIONS = [
  { value: 'conforme', label: '✓ Conforme' },
  { value: 'avec-reserves', label: '⚠ Avec réserves' },
  { value: 'non-conforme', label: '✗ Non conforme' },
] as const;

/** The allergens a product line can carry: the catalogue's list, in the same order. */
export const RECEPTION_ALLERGENS = ALLERGENS;

/** The product being typed (and the line under edit): numbers are kept as typed text. */
export interface ProductEntry {
  name: string;
  category: string;
  lotNumber: string;
  quantity: string;
  containerType: string;
  measurementUnit: string;
  quantityPerContainer: string;
  temperature: string;
  observations: string;
  dlc: string;
  ddm: string;
  conformity: string;
  totalQuantity: number;
  totalPieces: number;
  remainingPieces: number;
  remainingQuantity: number;
  allergens: string[];
  photos: string[];
  unit: string;
  piecesPerUnit: string;
}

/** A product line of the reception being typed; a stored line once saved. */
export interface ReceptionLine {
  id: string;
  name: string;
  category: string;
  containerType: string;
  measurementUnit: string;
  lotNumber: string;
  observations: string;
  dlc: string;
  ddm: string;
  quantity: number | string;
  quantityPerContainer?: number | string;
  totalQuantity: number;
  remainingQuantity: number;
  remainingPieces: number;
  temperature: number | string;
  conformity: string;
  allergens: string[];
  photos: string[];
  unit: string;
  piecesPerUnit?: number | string;
  totalPieces: number;
}

export interface ReceptionForm {
  /** The chosen supplier's id (the field's historic name). */
  supplierName: string;
  deliveryNumber: string;
  /** dd/mm/yyyy */
  date: string;
  /** HH:MM */
  time: string;
  status: string;
  generalObservations: string;
  anomalies: string;
  correctiveActions: string;
  products: ReceptionLine[];
  deliveryDate: string;
  deliveryTime: string;
  receptionistName: string;
  deliveryTemperature: string;
  vehicleCondition: string;
  packagingCondition: string;
}

const pad2 = (n: number) => n.toString().padStart(2, '0');

export function frenchDate(date: Date): string {
  return `${pad2(date.getDate())}/${pad2(date.getMonth() + 1)}/${date.getFullYear()}`;
}

export function clockTime(date: Date): string {
  return `${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}

/** The date input's value for a dd/mm/yyyy text; today when it does not split in three. */
export function frenchDateToInput(text: string, today: Date = new Date()): string {
  const parts = text.split('/');
  if (parts.length !== 3) {
    return `${today.getFullYear()}-${pad2(today.getMonth() + 1)}-${pad2(today.getDate())}`;
  }
  const [day, month, year] = parts;
  return `${year}-${month.padStart(2, '0')}-${day.padStart(2, '0')}`;
}

/** The form's dd/mm/yyyy text for a date input's YYYY-MM-DD value. */
export function inputToFrenchDate(value: string): string {
  const [year, month, day] = value.split('-');
  if (!year || !month || !day) return value;
  return `${day.padStart(2, '0')}/${month.padStart(2, '0')}/${year}`;
}

export function emptyReceptionForm(now: Date = new Date()): ReceptionForm {
  const date = frenchDate(now);
  const time = clockTime(now);
  return {
    supplierName: '',
    deliveryNumber: '',
    date,
    time,
    status: 'conforme',
    generalObservations: '',
    anomalies: '',
    correctiveActions: '',
    products: [],
    deliveryDate: date,
    deliveryTime: time,
    receptionistName: '',
    deliveryTemperature: '',
    vehicleCondition: '',
    packagingCondition: '',
  };
}

export const EMPTY_PRODUCT_ENTRY: Readonly<ProductEntry> = {
  name: '',
  category: '',
  lotNumber: '',
  quantity: '',
  containerType: '',
  measurementUnit: 'pieces',
  quantityPerContainer: '',
  temperature: '',
  observations: '',
  dlc: '',
  ddm: '',
  conformity: 'conforme',
  totalQuantity: 0,
  totalPieces: 0,
  remainingPieces: 0,
  remainingQuantity: 0,
  allergens: [],
  photos: [],
  unit: '',
  piecesPerUnit: '',
};

const numberOf = (value: unknown): number => {
  const n = typeof value === 'number' ? value : Number.parseFloat(String(value ?? ''));
  return Number.isFinite(n) ? n : 0;
};

/** Containers × amount per container when the latter is above 0, else the containers. */
export function lineTotal(quantity: unknown, perContainer: unknown): number {
  const q = numberOf(quantity);
  const per = numberOf(perContainer);
  return per > 0 ? roundStock(q * per, 4) : q;
}

/** The entry after its quantity or per-container amount changed: the total follows. */
export function withQuantities(
  entry: ProductEntry,
  changes: Partial<Pick<ProductEntry, 'quantity' | 'quantityPerContainer'>>,
): ProductEntry {
  const next = { ...entry, ...changes };
  const q = numberOf(next.quantity);
  const per = numberOf(next.quantityPerContainer);
  const total = q > 0 && per > 0 ? roundStock(q * per, 4) : q;
  return { ...next, totalQuantity: total, piecesPerUnit: next.quantityPerContainer };
}

/** The hint under the per-container field, or null while it does not apply. */
export function totalHint(entry: ProductEntry): string | null {
  const q = numberOf(entry.quantity);
  const per = numberOf(entry.quantityPerContainer);
  if (!entry.quantity || !entry.quantityPerContainer || per <= 0) return null;
  return `= ${roundStock(q * per, 4)} ${entry.measurementUnit} au total`;
}

/** The first missing field of a product, in the order the form asks, or null. */
export function productEntryError(entry: ProductEntry): string | null {
  const blank = (value: string) => value.trim() === '';
  if (blank(entry.name)) return 'Veuillez saisir le nom du produit';
  if (blank(entry.category)) return 'Veuillez sélectionner une catégorie';
  if (blank(entry.containerType)) return 'Veuillez sélectionner un type de contenant';
  if (blank(entry.measurementUnit)) return 'Veuillez sélectionner une unité de mesure';
  if (blank(entry.quantity)) return 'Veuillez saisir la quantité';
  if (blank(entry.temperature)) return 'Veuillez saisir la température';
  const temperatureError = temperatureTextError(entry.temperature);
  if (temperatureError) return temperatureError;
  if (blank(entry.lotNumber)) return 'Veuillez saisir le numéro de lot';
  if (blank(entry.dlc) && blank(entry.ddm))
    return 'Veuillez renseigner au moins une DLC ou une DDM';
  return null;
}

/** Line ids: epoch milliseconds as text, never the same twice. */
const nextLineMillis = createMillisSequence();

/** The line an entry adds to the reception. */
export function buildLine(
  entry: ProductEntry,
  millis: () => number = nextLineMillis,
): ReceptionLine {
  const quantity = numberOf(entry.quantity);
  const per = numberOf(entry.quantityPerContainer);
  const total = lineTotal(quantity, per);
  const perContainer = per > 0 ? per : undefined;
  return {
    id: millis().toString(),
    name: entry.name,
    category: entry.category,
    containerType: entry.containerType,
    measurementUnit: entry.measurementUnit,
    lotNumber: entry.lotNumber,
    observations: entry.observations,
    dlc: entry.dlc,
    ddm: entry.ddm,
    quantity,
    ...(perContainer !== undefined ? { quantityPerContainer: perContainer } : {}),
    totalQuantity: total,
    remainingQuantity: total,
    temperature: numberOf(entry.temperature),
    conformity: 'conforme',
    allergens: [...entry.allergens],
    photos: [...entry.photos],
    unit: entry.containerType,
    ...(perContainer !== undefined ? { piecesPerUnit: perContainer } : {}),
    totalPieces: total,
    remainingPieces: total,
  };
}

const asText = (value: unknown) => (value === undefined || value === null ? '' : String(value));

/** A line copied into the "Modifier le Produit" card. */
export function lineToEntry(line: ReceptionLine): ProductEntry {
  return {
    name: line.name,
    category: line.category,
    lotNumber: line.lotNumber,
    quantity: asText(line.quantity),
    containerType: line.containerType,
    measurementUnit: line.measurementUnit,
    quantityPerContainer: asText(line.quantityPerContainer),
    temperature: asText(line.temperature),
    observations: line.observations,
    dlc: line.dlc,
    ddm: line.ddm,
    conformity: line.conformity,
    totalQuantity: line.totalQuantity,
    totalPieces: line.totalPieces,
    remainingPieces: line.remainingPieces,
    remainingQuantity: line.remainingQuantity,
    allergens: [...line.allergens],
    photos: [...line.photos],
    unit: line.unit,
    piecesPerUnit: asText(line.piecesPerUnit),
  };
}

/** The line after the edit card is saved: the consumption of the lot is kept. */
export function applyLineEdit(line: ReceptionLine, card: ProductEntry): ReceptionLine {
  const total = lineTotal(card.quantity, card.quantityPerContainer);
  const remaining = remainingAfterTotalChange(line, total);
  const per = numberOf(card.quantityPerContainer);
  return {
    ...line,
    name: card.name,
    category: card.category,
    containerType: card.containerType,
    measurementUnit: card.measurementUnit,
    lotNumber: card.lotNumber,
    observations: card.observations,
    dlc: card.dlc,
    ddm: card.ddm,
    quantity: numberOf(card.quantity),
    quantityPerContainer: per > 0 ? per : undefined,
    temperature: numberOf(card.temperature),
    allergens: [...card.allergens],
    photos: [...card.photos],
    unit: card.containerType,
    piecesPerUnit: per > 0 ? per : undefined,
    totalQuantity: total,
    totalPieces: total,
    remainingQuantity: remaining,
    remainingPieces: remaining,
  };
}

/** Does the form hold anything worth keeping as a draft? Date, time, status and unit do not count. */
export function formHasContent(form: ReceptionForm, entry: ProductEntry): boolean {
  const receptionTexts = [
    form.supplierName,
    form.deliveryNumber,
    form.generalObservations,
    form.anomalies,
    form.correctiveActions,
    form.receptionistName,
    form.deliveryTemperature,
    form.vehicleCondition,
    form.packagingCondition,
  ];
  const entryTexts = [
    entry.name,
    entry.category,
    entry.lotNumber,
    entry.containerType,
    entry.quantity,
    entry.quantityPerContainer,
    entry.temperature,
    entry.observations,
    entry.dlc,
    entry.ddm,
  ];
  return (
    receptionTexts.some(Boolean) ||
    form.products.length > 0 ||
    entryTexts.some(Boolean) ||
    entry.totalQuantity > 0 ||
    entry.photos.length > 0 ||
    entry.allergens.length > 0
  );
}

/** Is a product half-typed in the entry (the question before saving)? */
export function entryInProgress(entry: ProductEntry): boolean {
  return (
    [
      entry.name,
      entry.category,
      entry.quantity,
      entry.containerType,
      entry.quantityPerContainer,
      entry.temperature,
      entry.lotNumber,
      entry.dlc,
      entry.ddm,
      entry.observations,
    ].some(Boolean) ||
    entry.allergens.length > 0 ||
    entry.photos.length > 0 ||
    entry.measurementUnit !== 'pieces'
  );
}

export const ENTRY_IN_PROGRESS_QUESTION = [
  "❌ Vous avez un produit en cours d'ajout.",
  '',
  'Voulez-vous effacer ce produit et enregistrer la réception ?',
  '',
  '• Cliquez sur OK pour effacer et enregistrer',
  '• Cliquez sur Annuler pour revenir et ajouter le produit',
].join('\n');

/** The first reason the reception cannot be saved (before the half-typed product question), or null. */
export function receptionSaveError(form: ReceptionForm): string | null {
  if (!form.supplierName) return 'Veuillez sélectionner un fournisseur';
  if (!form.deliveryNumber.trim()) return 'Veuillez saisir le numéro de bon de livraison';
  if (form.products.length === 0) return 'Veuillez ajouter au moins un produit';
  const undated = form.products.filter((p) => !p.dlc && !p.ddm);
  if (undated.length > 0) {
    return [
      "❌ Les produits suivants n'ont pas de DLC ou DDM :",
      '',
      ...undated.map((p) => `- ${p.name}`),
      '',
      "Veuillez modifier ces produits pour ajouter au moins une DLC ou une DDM avant d'enregistrer la réception.",
    ].join('\n');
  }
  return null;
}

/** The record handed to the storage for the form and its chosen supplier. */
export function buildReceptionRecord(
  form: ReceptionForm,
  supplier: Pick<Supplier, 'id' | 'name'>,
): Omit<Reception, 'id' | 'timestamp'> {
  return {
    supplierId: supplier.id,
    supplierName: supplier.name,
    deliveryNumber: form.deliveryNumber,
    status: form.status,
    observations: form.generalObservations,
    anomalies: form.anomalies,
    correctiveActions: form.correctiveActions,
    deliveryDate: form.date,
    deliveryTime: form.time,
    receptionistName: form.receptionistName,
    deliveryTemperature: form.deliveryTemperature,
    vehicleCondition: form.vehicleCondition,
    packagingCondition: form.packagingCondition,
    products: form.products.map(storedLine),
  };
}

function storedLine(line: ReceptionLine): ReceptionProduct {
  const per = numberOf(line.quantityPerContainer);
  const total = numberOf(line.totalQuantity);
  const remaining = numberOf(line.remainingPieces ?? line.remainingQuantity ?? total);
  return {
    id: String(line.id),
    name: line.name,
    category: line.category,
    containerType: line.containerType,
    measurementUnit: line.measurementUnit,
    lotNumber: line.lotNumber,
    observations: line.observations,
    dlc: line.dlc,
    ddm: line.ddm,
    quantity: numberOf(line.quantity),
    ...(per > 0 ? { quantityPerContainer: per, piecesPerUnit: per } : {}),
    totalQuantity: total,
    remainingQuantity: remaining,
    remainingPieces: remaining,
    temperature: numberOf(line.temperature),
    conformity: line.conformity || 'conforme',
    allergens: [...line.allergens],
    photos: [...line.photos],
    unit: line.containerType,
    totalPieces: total,
  };
}

const textOf = (value: unknown) => (typeof value === 'string' ? value : '');

/** A stored line as the form edits it, older field names read where new ones are missing. */
export function storedLineToFormLine(stored: ReceptionProduct): ReceptionLine {
  const total = stored.totalQuantity ?? stored.totalPieces ?? 0;
  const remaining = stored.remainingPieces ?? stored.remainingQuantity ?? total;
  const containerType = stored.containerType ?? stored.unit ?? '';
  const unitAsMeasure = stored.unit === 'kg' || stored.unit === 'L' ? stored.unit : 'pieces';
  const per = stored.quantityPerContainer ?? stored.piecesPerUnit;
  return {
    id: String(stored.id),
    name: textOf(stored.name),
    category: textOf(stored.category),
    containerType,
    measurementUnit: stored.measurementUnit ?? unitAsMeasure,
    lotNumber: stored.lotNumber ?? stored.batchNumber ?? '',
    observations: textOf(stored.observations),
    dlc: stored.expiryDate ?? stored.dlc ?? '',
    ddm: textOf(stored.ddm),
    quantity: stored.quantity ?? stored.totalPieces ?? '1',
    ...(per !== undefined ? { quantityPerContainer: per, piecesPerUnit: per } : {}),
    totalQuantity: numberOf(total),
    remainingQuantity: numberOf(remaining),
    remainingPieces: numberOf(remaining),
    temperature: asText(stored.temperature),
    conformity: stored.conformity ?? 'conforme',
    allergens: Array.isArray(stored.allergens) ? [...stored.allergens] : [],
    photos: Array.isArray(stored.photos) ? [...stored.photos] : [],
    unit: containerType,
    totalPieces: numberOf(total),
  };
}

/** The form filled from a stored reception, for editing. */
export function receptionToForm(record: Reception): ReceptionForm {
  const when = new Date(record.timestamp);
  const valid = !Number.isNaN(when.getTime());
  const date = valid ? frenchDate(when) : frenchDate(new Date());
  const time = valid ? clockTime(when) : clockTime(new Date());
  return {
    supplierName: record.supplierId ?? '',
    deliveryNumber: textOf(record.deliveryNumber),
    date,
    time,
    status: record.status || 'conforme',
    generalObservations: textOf(record.observations),
    anomalies: textOf(record.anomalies),
    correctiveActions: textOf(record.correctiveActions),
    products: (Array.isArray(record.products) ? record.products : []).map(storedLineToFormLine),
    deliveryDate: date,
    deliveryTime: time,
    receptionistName: textOf(record.receptionistName),
    deliveryTemperature: textOf(record.deliveryTemperature),
    vehicleCondition: textOf(record.vehicleCondition),
    packagingCondition: textOf(record.packagingCondition),
  };
}

/** A supplier's catalogue as a list: a list, JSON text of one, or an object whose values are the entries. */
export function supplierCatalogue(products: unknown): CatalogueProduct[] {
  if (typeof products === 'object' && products !== null && !Array.isArray(products)) {
    return Object.values(products).map(normaliseProduct);
  }
  return parseCatalogue(products);
}

/** How a catalogue entry reads in the choice list. */
export function catalogueLabel(product: CatalogueProduct): string {
  const count = product.allergens.length;
  return (
    product.name +
    (product.category ? ` - ${product.category}` : '') +
    (count > 0 ? ` (⚠️ ${count} allergène${count > 1 ? 's' : ''})` : '')
  );
}

/** The entry filled from a catalogue product; lot number and remaining figures are kept. */
export function applyCatalogueProduct(
  entry: ProductEntry,
  product: CatalogueProduct,
): ProductEntry {
  const next: ProductEntry = {
    ...entry,
    name: product.name,
    allergens: [...product.allergens],
    category: product.category || '',
  };
  if (product.containerType) next.containerType = product.containerType;
  if (product.measurementUnit) next.measurementUnit = product.measurementUnit;
  if (product.quantityPerContainer) {
    return withQuantities(next, { quantityPerContainer: String(product.quantityPerContainer) });
  }
  return next;
}

/** Adds a typed allergen: trimmed, not empty, not already in the list. */
export function addCustomAllergen(allergens: readonly string[], typed: string): string[] {
  const name = typed.trim();
  if (!name || allergens.includes(name)) return [...allergens];
  return [...allergens, name];
}

/** Photos of the reception's lines and of the entry. */
export function photoCount(form: ReceptionForm, entry?: ProductEntry): number {
  return (
    form.products.reduce((sum, line) => sum + line.photos.length, 0) + (entry?.photos.length ?? 0)
  );
}

/** "(Total: …)" applies when a per-container amount is set and the total exceeds the quantity. */
export function showsTotal(line: {
  quantity?: unknown;
  quantityPerContainer?: unknown;
  totalQuantity?: unknown;
}): boolean {
  const total = numberOf(line.totalQuantity);
  return numberOf(line.quantityPerContainer) > 0 && total > numberOf(line.quantity) && total > 0;
}

/** The lines of the "Produit ajouté" notice. */
export function addedProductDescription(line: ReceptionLine): string {
  const lines = [
    `Produit "${line.name}" ajouté !`,
    `📦 Quantité: ${line.quantity} ${line.containerType} (${line.measurementUnit})`,
    `📸 Photos: ${line.photos.length}`,
  ];
  if (line.allergens.length > 0) lines.push(`⚠️ Allergènes: ${line.allergens.join(', ')}`);
  if (showsTotal(line)) lines.push(`🔢 Total: ${line.totalQuantity} ${line.measurementUnit}`);
  return lines.join('\n');
}

/** The "Photo ajoutée" notice. */
export function photoAddedDescription(
  productName: string,
  labelMode: boolean,
  reference: string,
  total: number,
): string {
  const stored = reference.startsWith('data:')
    ? `Taille: ${Math.round(reference.length / 1024)} Ko.`
    : 'Stockée comme fichier.';
  return (
    `Photo ajoutée au produit "${productName}" ! Mode: ` +
    `${labelMode ? 'Étiquette (texte)' : 'Standard'}. ${stored} Total photos: ${total}`
  );
}
