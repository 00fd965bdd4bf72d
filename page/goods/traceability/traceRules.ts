import type { ProductionRecord, Reception, ReceptionProduct, SalesRecord } from '@/storage/types';
import type { LabelProduct } from '../labels';
import { allergenUnion, remainingStock, roundStock } from '../stock';
import { productionStock } from '../exits/exitRules';

export const MAX_SUGGESTIONS = 10;

export interface Suggestion {
  kind: 'reception' | 'production' | 'exit';
  productName: string;
  lot: string;
  /** none for exits */
  stock?: number;
  unit?: string;
  typeLabel: 'Réception' | 'Production' | 'Sortie';
  supplierName?: string;
  receptionDate?: string;
  inStock: boolean;
}

const lineUnit = (line: ReceptionProduct) =>
  line.remainingPieces !== undefined && line.remainingPieces !== null
    ? 'pièces'
    : line.unit || 'unités';

const time = (value: string | undefined) => {
  const ms = value ? Date.parse(value) : Number.NaN;
  return Number.isNaN(ms) ? Number.NEGATIVE_INFINITY : ms;
};

/** Every lot that can be searched, in stock first, then newest reception first. */
export function buildSuggestions(
  receptions: readonly Reception[],
  productions: readonly ProductionRecord[],
  exits: readonly SalesRecord[],
): Suggestion[] {
  const list: Suggestion[] = [];
  for (const reception of receptions) {
    for (const line of reception.products ?? []) {
      if (!line.lotNumber) continue;
      const stock = roundStock(remainingStock(line), 2);
      list.push({
        kind: 'reception',
        productName: line.name || 'Produit sans nom',
        lot: line.lotNumber,
        stock,
        unit: lineUnit(line),
        typeLabel: 'Réception',
        supplierName: reception.supplierName,
        receptionDate: reception.timestamp,
        inStock: stock > 0,
      });
    }
  }
  for (const p of productions) {
    if (!p.finishedProductLot) continue;
    const stock = productionStock(p);
    list.push({
      kind: 'production',
      productName: p.finishedProductName,
      lot: p.finishedProductLot,
      stock,
      unit: p.unit || 'unités',
      typeLabel: 'Production',
      inStock: stock > 0,
    });
  }
  for (const exit of exits) {
    if (!exit.lotNumber) continue;
    list.push({
      kind: 'exit',
      productName: exit.finishedProductName,
      lot: exit.lotNumber,
      typeLabel: 'Sortie',
      inStock: false,
    });
  }
  // Each date read once, not at every comparison: the list holds every lot of the years kept.
  return list
    .map((suggestion) => ({ suggestion, at: time(suggestion.receptionDate) }))
    .sort(
      (a, b) =>
        Number(b.suggestion.inStock) - Number(a.suggestion.inStock) ||
        (a.at === b.at ? 0 : b.at - a.at),
    )
    .map(({ suggestion }) => suggestion);
}

/** The suggestions whose name or lot contains the text (case ignored), the first ten. */
export function matchingSuggestions(list: readonly Suggestion[], text: string): Suggestion[] {
  const wanted = text.toLowerCase();
  if (!wanted) return [];
  const found: Suggestion[] = [];
  for (const s of list) {
    if (
      (s.productName ?? '').toLowerCase().includes(wanted) ||
      s.lot.toLowerCase().includes(wanted)
    ) {
      found.push(s);
      if (found.length === MAX_SUGGESTIONS) break;
    }
  }
  return found;
}

export interface TraceResult {
  lot: string;
  reception: { reception: Reception; product: ReceptionProduct } | null;
  productions: ProductionRecord[];
  finishedProduct: ProductionRecord | null;
  exits: SalesRecord[];
}

const upper = (value: string | null | undefined) => (value ?? '').toUpperCase();

/** The text a search looks for: trimmed, upper-cased. */
export const normalizeLot = (text: string) => text.trim().toUpperCase();

/** Everything that touched the lot (compared in upper case). */
export function traceLot(
  lot: string,
  receptions: readonly Reception[],
  productions: readonly ProductionRecord[],
  exits: readonly SalesRecord[],
): TraceResult {
  let reception: TraceResult['reception'] = null;
  for (const r of receptions) {
    const product = (r.products ?? []).find((p) => upper(p.lotNumber) === lot);
    if (product) {
      reception = { reception: r, product };
      break;
    }
  }
  return {
    lot,
    reception,
    productions: productions.filter((p) =>
      (p.rawMaterials ?? []).some((m) => upper(m.lotNumber) === lot),
    ),
    finishedProduct: productions.find((p) => upper(p.finishedProductLot) === lot) ?? null,
    exits: exits.filter((e) => upper(e.lotNumber || e.finishedProductLot) === lot),
  };
}

export const isEmptyTrace = (r: TraceResult) =>
  !r.reception && r.productions.length === 0 && !r.finishedProduct && r.exits.length === 0;

/** The operator of an exit: before the first " - ", without "Opérateur:". */
export function exitOperator(observations: string | undefined): string {
  const head = (observations ?? '').split(' - ')[0];
  return head.replace(/^Opérateur:/, '').trim() || 'Non renseigné';
}

/** The exit's comment: after the first " - ", or nothing. */
export function exitComment(observations: string | undefined): string {
  const text = observations ?? '';
  const at = text.indexOf(' - ');
  return at < 0 ? '' : text.slice(at + 3).trim();
}

/** An exit's date: milliseconds when a number (or its text) above 10^12, else a date text. */
export function readSaleDate(value: unknown): Date | null {
  const asNumber =
    typeof value === 'number'
      ? value
      : typeof value === 'string' && /^\d+$/.test(value)
        ? Number(value)
        : Number.NaN;
  if (asNumber > 1e12) return new Date(asNumber);
  if (typeof value !== 'string' || value === '') return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** "PERTE" for a loss or waste, else "SERVICE". */
export const isLossExit = (customerName: string | undefined) => {
  const lower = (customerName ?? '').toLowerCase();
  return lower.includes('perte') || lower.includes('gaspillage');
};

export const plural = (count: number, word: string) => `${word}${count > 1 ? 's' : ''}`;

const firstNonZero = (values: (number | undefined)[]) =>
  values.map(Number).find((v) => Number.isFinite(v) && v !== 0) ?? 0;

/** "10 carton (300 pièces)", "2 meule (70 kg)" or just "5 carton". */
export function initialQuantityText(line: ReceptionProduct): string {
  const base = `${line.quantity ?? ''} ${line.unit ?? ''}`.trim();
  const measure = line.measurementUnit;
  if (measure === 'g' || measure === 'kg') {
    const total = line.totalQuantity ?? (line.quantityPerContainer ?? 0) * (line.quantity ?? 0);
    return `${base} (${total} ${measure})`;
  }
  if (line.totalPieces !== undefined && line.totalPieces !== null) {
    return `${base} (${line.totalPieces} pièces)`;
  }
  return base;
}

/** The remaining stock block of a reception line; null when the line has no remaining field. */
export function stockLeft(line: ReceptionProduct): { remaining: number; used: number } | null {
  const value = line.remainingPieces ?? line.remainingQuantity;
  if (value === undefined || value === null) return null;
  const remaining = roundStock(Number(value), 2);
  const delivered = firstNonZero([
    line.totalPieces,
    (line.quantityPerContainer ?? 0) * (line.quantity ?? 0),
    line.totalQuantity,
    line.quantity,
  ]);
  return { remaining, used: roundStock(delivered - remaining, 2) };
}

/** The first reception line with exactly this lot number, with its reception. */
export function receptionLineOf(receptions: readonly Reception[], lot: string) {
  for (const reception of receptions) {
    const product = (reception.products ?? []).find((p) => p.lotNumber === lot);
    if (product) return { reception, product };
  }
  return null;
}

/** Every allergen of the reception lines behind a finished product's raw materials. */
export function finishedProductAllergens(
  production: ProductionRecord,
  receptions: readonly Reception[],
): string[] {
  const lots = new Set((production.rawMaterials ?? []).map((m) => m.lotNumber));
  const lists: (string[] | undefined)[] = [];
  for (const r of receptions) {
    for (const p of r.products ?? [])
      if (p.lotNumber && lots.has(p.lotNumber)) lists.push(p.allergens);
  }
  return allergenUnion(lists);
}

/**
 * The label of an exit shown here: the reception line's name, lot, dates and
 * allergens; an exit of a finished-product lot has no reception line, so its
 * own product name and lot are printed.
 */
export function traceExitLabel(exit: SalesRecord, line: ReceptionProduct | null): LabelProduct {
  const date = readSaleDate(exit.saleDate);
  return {
    name: line?.name || exit.finishedProductName,
    lot: line?.lotNumber || exit.finishedProductLot || '',
    exitDate: date ? date.toISOString() : undefined,
    dlc: line ? line.dlc || line.expiryDate : undefined,
    ddm: line?.ddm,
    allergens: line?.allergens,
  };
}
