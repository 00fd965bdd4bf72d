import type { Reception, ReceptionProduct } from '@/storage/types';

/**
 * Stock rule shared by every goods view: a reception line is a stock lot,
 * and what is left of it is `remainingPieces` when present, else
 * `remainingQuantity`, else the delivered `quantity`, else 0.
 * 0 is a real value ("present"): an exhausted lot stays exhausted.
 */
export function remainingStock(
  line: Pick<ReceptionProduct, 'remainingPieces' | 'remainingQuantity' | 'quantity'>,
): number {
  const value = line.remainingPieces ?? line.remainingQuantity ?? line.quantity ?? 0;
  return Number.isFinite(Number(value)) ? Number(value) : 0;
}

/** Rounds a stock figure to `decimals` places (2 for production, 4 for exits). */
export function roundStock(value: number, decimals: number): number {
  const factor = 10 ** decimals;
  return Math.round(value * factor) / factor;
}

/**
 * What is left of a lot after its delivered total is corrected: the
 * consumption so far is kept (remaining 20 of 30, total made 36, leaves 26).
 * A line without a remaining figure counts as untouched (its old total). The
 * result never goes below 0, as production and exits never draw below 0.
 */
export function remainingAfterTotalChange(
  line: Pick<ReceptionProduct, 'remainingPieces' | 'remainingQuantity' | 'totalQuantity'>,
  newTotal: number,
): number {
  const oldTotal = Number(line.totalQuantity ?? 0) || 0;
  const current = Number(line.remainingPieces ?? line.remainingQuantity ?? oldTotal) || 0;
  return Math.max(0, roundStock(current + (newTotal - oldTotal), 4));
}

/** A reception lot that can be drawn from (production ingredients). */
export interface StockCandidate {
  receptionId: string;
  productName: string;
  lotNumber: string;
  supplierName: string;
  /** the reception's `timestamp` in milliseconds */
  receptionDate: number;
  /** remaining stock, rounded to 2 decimals */
  stock: number;
  unit: string;
}

/** "pièces" when the line counts pieces, else its unit of measure, else its container, else "unité(s)". */
export function candidateUnit(line: ReceptionProduct): string {
  if (line.remainingPieces !== undefined && line.remainingPieces !== null) return 'pièces';
  return line.measurementUnit || line.unit || 'unité(s)';
}

/**
 * Every line with a lot number and stock left, in the order of the receptions
 * and of their lines. Lines without a lot number cannot be traced and are skipped.
 */
export function stockCandidates(receptions: readonly Reception[]): StockCandidate[] {
  const candidates: StockCandidate[] = [];
  for (const reception of receptions) {
    for (const line of reception.products ?? []) {
      if (!line.lotNumber) continue;
      const stock = roundStock(remainingStock(line), 2);
      if (!(stock > 0)) continue;
      candidates.push({
        receptionId: reception.id,
        productName: line.name,
        lotNumber: line.lotNumber,
        supplierName: reception.supplierName ?? '',
        receptionDate: new Date(reception.timestamp).getTime(),
        stock,
        unit: candidateUnit(line),
      });
    }
  }
  return candidates;
}

/** What a line held before any draw-down, for a line that has no remaining field yet. */
export type DrawDownBase = (line: ReceptionProduct) => number;

/** Production's base: the first non-zero of the delivered totals, else 0. */
export const deliveredTotal: DrawDownBase = (line) =>
  [
    line.totalPieces,
    line.totalQuantity,
    (line.quantityPerContainer ?? 0) * (line.quantity ?? 0),
    line.quantity,
  ]
    .map(Number)
    .find((value) => Number.isFinite(value) && value !== 0) ?? 0;

/**
 * The line after `used` left it: `remainingPieces` when present, else
 * `remainingQuantity`; a line with neither gets `remainingPieces` from `base`,
 * so the delivered figures stay as they were. Never below 0, rounded.
 */
export function drawDownLine(
  line: ReceptionProduct,
  used: number,
  decimals: number,
  base: DrawDownBase,
): ReceptionProduct {
  const left = (from: number) => roundStock(Math.max(0, from - used), decimals);
  if (line.remainingPieces !== undefined && line.remainingPieces !== null) {
    return { ...line, remainingPieces: left(Number(line.remainingPieces)) };
  }
  if (line.remainingQuantity !== undefined && line.remainingQuantity !== null) {
    return { ...line, remainingQuantity: left(Number(line.remainingQuantity)) };
  }
  return { ...line, remainingPieces: left(base(line)) };
}

/** One quantity taken from a lot of a reception. */
export interface LotUse {
  receptionId: string;
  lotNumber: string;
  quantity: number;
}

/**
 * The receptions to write back after the uses, one copy per reception
 * (grouped by `receptionId`), every line of the lot drawn down. Receptions
 * that are no longer there are skipped; the given ones are not changed.
 */
export function drawDownReceptions(
  receptions: readonly Reception[],
  uses: readonly LotUse[],
  decimals: number,
  base: DrawDownBase,
): Reception[] {
  const byReception = new Map<string, LotUse[]>();
  for (const use of uses) {
    byReception.set(use.receptionId, [...(byReception.get(use.receptionId) ?? []), use]);
  }
  const updated: Reception[] = [];
  for (const [receptionId, group] of byReception) {
    const reception = receptions.find((r) => r.id === receptionId);
    if (!reception) continue;
    const copy: Reception = structuredClone(reception);
    for (const use of group) {
      copy.products = copy.products.map((line) =>
        line.lotNumber === use.lotNumber ? drawDownLine(line, use.quantity, decimals, base) : line,
      );
    }
    updated.push(copy);
  }
  return updated;
}

/** Each allergen once, in order of first appearance. */
export function allergenUnion(lists: readonly (readonly string[] | undefined)[]): string[] {
  const seen = new Set<string>();
  for (const list of lists) for (const allergen of list ?? []) seen.add(allergen);
  return [...seen];
}
