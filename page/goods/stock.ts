import type { ReceptionProduct } from '@/storage/types';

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
