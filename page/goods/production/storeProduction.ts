import type { ProductionRecord, Reception } from '@/storage/types';
import { deliveredTotal, drawDownReceptions } from '../stock';
import type { Ingredient, ProductionDraft } from './productionRules';

/** The storage operations a production needs. */
export interface ProductionStorage {
  saveProductionRecord: (record: ProductionDraft) => Promise<ProductionRecord>;
  getReceptions: () => Promise<Reception[]>;
  saveReception: (reception: Reception) => Promise<Reception>;
  invalidateCache: (store: 'receptions') => void;
}

/**
 * Stores the production, then draws its ingredients from the receptions as
 * they are now in the store (read again, not the copy the view loaded), so an
 * exit or another window meanwhile is not overwritten. Stock never goes below 0.
 */
export async function storeProduction(
  storage: ProductionStorage,
  record: ProductionDraft,
  ingredients: readonly Ingredient[],
): Promise<ProductionRecord> {
  const saved = await storage.saveProductionRecord(record);
  storage.invalidateCache('receptions');
  const receptions = await storage.getReceptions();
  const uses = ingredients.map((i) => ({
    receptionId: i.receptionId,
    lotNumber: i.lotNumber,
    quantity: i.quantityUsed,
  }));
  for (const reception of drawDownReceptions(receptions, uses, 2, deliveredTotal)) {
    await storage.saveReception(reception);
    storage.invalidateCache('receptions');
  }
  return saved;
}
