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
