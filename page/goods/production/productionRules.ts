import type { ProductionRecord, RawMaterial, Reception } from '@/storage/types';
import { localDayKey } from '../dates';
import { allergenUnion, roundStock, type StockCandidate } from '../stock';

const pad = (n: number, width: number) => n.toString().padStart(width, '0');

/** A finished-product lot number YYMMDD-NNN: the local day and a random number from 0 to 999. */
export function generateLotNumber(now: Date, random: () => number = Math.random): string {
  const day = localDayKey(now).slice(2).replaceAll('-', '');
  const serial = Math.min(999, Math.floor(random() * 1000));
  return `${day}-${pad(serial, 3)}`;
}

/** A typed quantity: not a number counts as 0, never below 0 nor above the stock. */
export function clampQuantity(typed: string | number, stock: number): number {
  const value = typeof typed === 'number' ? typed : Number.parseFloat(typed);
  if (!Number.isFinite(value) || value <= 0) return 0;
  return Math.min(value, stock);
}

/** What is left of the lot after the quantity, as shown under the field. */
export function remainingAfterUse(stock: number, quantity: number): number {
  return roundStock(stock - quantity, 2);
}

/** An ingredient of the production being entered. */
export interface Ingredient extends Omit<RawMaterial, 'name'> {
  maxStock: number;
}

/** The ingredient for a candidate, with the details of its reception line. */
export function ingredientFrom(
  candidate: StockCandidate,
  receptions: readonly Reception[],
  quantity: number,
): Ingredient {
  const line = receptions
    .find((r) => r.id === candidate.receptionId)
    ?.products.find((p) => p.lotNumber === candidate.lotNumber);
  return {
    receptionId: candidate.receptionId,
    productName: candidate.productName,
    lotNumber: candidate.lotNumber,
    quantityUsed: quantity,
    quantity,
    unit: candidate.unit,
    measurementUnit: line?.measurementUnit || line?.unit,
    containerType: line?.containerType,
    allergens: [...(line?.allergens ?? [])],
    maxStock: candidate.stock,
  };
}

/** The candidates offered by the search: lots not chosen yet whose name or lot contains the text. */
export function searchCandidates(
  candidates: readonly StockCandidate[],
  chosen: readonly Ingredient[],
  text: string,
): StockCandidate[] {
  const wanted = text.toLowerCase();
  const taken = new Set(chosen.map((i) => i.lotNumber));
  return candidates.filter(
    (c) =>
      !taken.has(c.lotNumber) &&
      (c.productName.toLowerCase().includes(wanted) || c.lotNumber.toLowerCase().includes(wanted)),
  );
}

export interface ProductionForm {
  name: string;
  lot: string;
  /** local date and time, "2026-05-15T09:30" */
  date: string;
  internalDlc: string;
  operator: string;
  observations: string;
}

export const canLeaveProductStep = (form: ProductionForm) =>
  form.name.trim() !== '' && form.lot.trim() !== '' && form.date !== '';
export const canLeaveIngredientStep = (ingredients: readonly Ingredient[]) =>
  ingredients.length > 0 && ingredients.every((i) => i.quantityUsed > 0);
export const canLeaveFinishingStep = (form: ProductionForm) =>
  form.internalDlc !== '' && form.operator.trim() !== '';

export const ingredientAllergens = (ingredients: readonly { allergens?: string[] }[]) =>
  allergenUnion(ingredients.map((i) => i.allergens));

export type ProductionDraft = Omit<ProductionRecord, 'id'>;

/** The record handed to the storage: the lot without prefix, no produced quantity. */
export function buildProductionRecord(
  form: ProductionForm,
  ingredients: readonly Ingredient[],
): ProductionDraft {
  const rawMaterials: RawMaterial[] = ingredients.map((i) => ({
    receptionId: i.receptionId,
    productName: i.productName,
    name: i.productName,
    lotNumber: i.lotNumber,
    quantityUsed: i.quantityUsed,
    quantity: i.quantityUsed,
    unit: i.unit,
    measurementUnit: i.measurementUnit,
    containerType: i.containerType,
    allergens: i.allergens,
  }));
  return {
    finishedProductName: form.name,
    finishedProductLot: form.lot,
    productionDate: new Date(form.date).toISOString(),
    quantity: 0,
    unit: 'unité(s)',
    rawMaterials,
    operator: form.operator,
    internalDlc: form.internalDlc,
    observations: form.observations,
  };
}
