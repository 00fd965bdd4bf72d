import type { ProductionRecord, Reception, ReceptionProduct, SalesRecord } from '@/storage/types';
import type { LabelProduct } from '../labels';
import { allergenUnion, remainingStock } from '../stock';

export const MAX_SEARCH_RESULTS = 8;

/** One entry of the lot list. */
export interface ExitEntry {
  kind: 'reception' | 'production';
  /** the reception or production the entry comes from */
  sourceId: string;
  name: string;
  lot: string;
  stock: number;
  unit: string;
  supplier?: string;
  receptionDate?: string;
}

/** What is left of a finished-product lot. */
export const productionStock = (p: ProductionRecord) =>
  Number(p.remainingQuantity ?? p.quantity ?? 0) || 0;

const lineUnit = (line: ReceptionProduct) =>
  line.remainingPieces !== undefined && line.remainingPieces !== null
    ? 'pièces'
    : line.unit || 'unités';

/** Every lot in stock, sorted once by name, with its lower-cased name and lot. */
export interface ExitLotIndex {
  entries: readonly { entry: ExitEntry; name: string; lot: string }[];
}

const byName = new Intl.Collator();

/**
 * The lots in stock, built once per load of the receptions and productions:
 * reception lines, then productions, sorted by name (a stable sort, so a
 * filtered run keeps the order a search would sort it in).
 */
export function buildExitLotIndex(
  receptions: readonly Reception[],
  productions: readonly ProductionRecord[],
): ExitLotIndex {
  const entries: ExitEntry[] = [];
  for (const reception of receptions) {
    for (const line of reception.products ?? []) {
      const stock = remainingStock(line);
      if (!(stock > 0)) continue;
      entries.push({
        kind: 'reception',
        sourceId: reception.id,
        name: line.name || 'Produit sans nom',
        lot: line.lotNumber ?? '',
        stock,
        unit: lineUnit(line),
        supplier: reception.supplierName,
        receptionDate: reception.timestamp,
      });
    }
  }
  for (const production of productions) {
    const stock = productionStock(production);
    if (!(stock > 0)) continue;
    entries.push({
      kind: 'production',
      sourceId: production.id,
      name: production.finishedProductName ?? '',
      lot: production.finishedProductLot ?? '',
      stock,
      unit: production.unit || 'unités',
    });
  }
  entries.sort((a, b) => byName.compare(a.name, b.name));
  return {
    entries: entries.map((entry) => ({
      entry,
      name: entry.name.toLowerCase(),
      lot: entry.lot.toLowerCase(),
    })),
  };
}

/** The first eight lots of the index whose name or lot number contains the text (case ignored). */
export function findExitLots(index: ExitLotIndex, text: string): ExitEntry[] {
  const wanted = text.trim().toLowerCase();
  if (!wanted) return [];
  const found: ExitEntry[] = [];
  for (const { entry, name, lot } of index.entries) {
    if (!name.includes(wanted) && !lot.includes(wanted)) continue;
    found.push(entry);
    if (found.length === MAX_SEARCH_RESULTS) break;
  }
  return found;
}

/**
 * Lots in stock whose name or lot number contains the text (case ignored):
 * reception lines, then productions, sorted by name, the first eight.
 */
export function searchExitLots(
  receptions: readonly Reception[],
  productions: readonly ProductionRecord[],
  text: string,
): ExitEntry[] {
  return findExitLots(buildExitLotIndex(receptions, productions), text);
}

/** The lot the exit takes from, with what its label and the record need. */
export interface SelectedLot {
  kind: 'reception' | 'production';
  /** the reception or production drawn down */
  sourceId: string;
  name: string;
  lot: string;
  /** what can leave: the lot's remaining stock */
  available: number;
  /** the exit's quantity unit */
  unit: string;
  supplier?: string;
  deliveryNote?: string;
  dlc?: string;
  ddm?: string;
  internalDlc?: string;
  allergens: string[];
}

const sameLot = (a: string | undefined, b: string) => (a ?? '').toLowerCase() === b.toLowerCase();

/**
 * The chosen entry as a selected lot, read from the current records: the
 * reception the user chose (not just any reception holding the same lot
 * number), or the production with that lot number. Null when it is gone.
 */
export function selectLot(
  entry: ExitEntry,
  receptions: readonly Reception[],
  productions: readonly ProductionRecord[],
): SelectedLot | null {
  if (entry.kind === 'reception') {
    const reception = receptions.find((r) => r.id === entry.sourceId);
    const line = reception?.products.find((p) => sameLot(p.lotNumber, entry.lot));
    if (!reception || !line) return null;
    return {
      kind: 'reception',
      sourceId: reception.id,
      name: line.name || 'Produit sans nom',
      lot: line.lotNumber ?? '',
      available: remainingStock(line),
      unit: line.measurementUnit || 'pièces',
      supplier: reception.supplierName,
      deliveryNote: reception.deliveryNumber,
      dlc: line.dlc || line.expiryDate,
      ddm: line.ddm,
      allergens: [...(line.allergens ?? [])],
    };
  }
  const production =
    productions.find((p) => p.id === entry.sourceId && sameLot(p.finishedProductLot, entry.lot)) ??
    productions.find((p) => sameLot(p.finishedProductLot, entry.lot));
  if (!production) return null;
  return {
    kind: 'production',
    sourceId: production.id,
    name: production.finishedProductName,
    lot: production.finishedProductLot,
    available: productionStock(production),
    unit: production.unit,
    internalDlc: production.internalDlc,
    allergens: allergenUnion((production.rawMaterials ?? []).map((m) => m.allergens)),
  };
}

export interface QuantityRefusal {
  title: string;
  description: string;
}

/** The typed quantity, or why it is refused. */
export function checkExitQuantity(
  typed: string,
  available: number,
  unit: string,
): { quantity: number } | QuantityRefusal {
  const quantity = Number.parseFloat(typed.replace(',', '.'));
  if (typed.trim() === '' || !Number.isFinite(quantity) || quantity <= 0) {
    return { title: 'Quantité invalide', description: 'Entrez une quantité supérieure à 0' };
  }
  if (quantity > available) {
    return {
      title: 'Stock insuffisant',
      description: `Seulement ${available} ${unit} disponibles`,
    };
  }
  return { quantity };
}

export const EXIT_TYPES = [
  {
    label: 'Service / Cuisine',
    subtitle: 'Mise en cuisine ou service',
    value: 'Service',
    customerName: 'Service / Cuisine',
  },
  {
    label: 'Dégustation / Formation',
    subtitle: 'Essai ou formation du personnel',
    value: 'Dégustation/Formation',
    customerName: 'Dégustation / Formation',
  },
  {
    label: 'Perte / Gaspillage',
    subtitle: 'Produit perdu ou jeté',
    value: 'Perte/Gaspillage',
    customerName: 'Perte / Gaspillage',
  },
] as const;

export type ExitTypeValue = (typeof EXIT_TYPES)[number]['value'];

export type ExitDraft = Omit<SalesRecord, 'id'>;

/** The record of an exit stored now. */
export function buildExitRecord(
  lot: SelectedLot,
  quantity: number,
  unit: string,
  type: ExitTypeValue,
  operator: string,
  comment: string,
  now: Date,
): ExitDraft {
  const exitType = EXIT_TYPES.find((t) => t.value === type) ?? EXIT_TYPES[0];
  const fromReception = lot.kind === 'reception';
  return {
    finishedProductName: lot.name,
    finishedProductLot: lot.lot,
    customerName: exitType.customerName,
    deliveryNumber: `SORTIE-${now.getTime()}`,
    saleDate: now.toISOString(),
    quantity,
    unit,
    observations: `Opérateur: ${operator}${comment.trim() ? ` - ${comment}` : ''}`,
    lotNumber: fromReception ? lot.lot : null,
    receptionId: fromReception ? lot.sourceId : null,
  };
}

/** The label of the lot that left, dated with the exit. */
export function exitLabel(lot: SelectedLot, exitDate: string): LabelProduct {
  return lot.kind === 'reception'
    ? {
        name: lot.name,
        lot: lot.lot,
        exitDate,
        dlc: lot.dlc,
        ddm: lot.ddm,
        allergens: lot.allergens,
      }
    : {
        name: lot.name,
        lot: lot.lot,
        exitDate,
        internalDlc: lot.internalDlc,
        allergens: lot.allergens,
      };
}
