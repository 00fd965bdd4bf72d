import type { ProductionRecord, Reception, SalesRecord } from '@/storage/types';
import { drawDownReceptions, remainingStock, roundStock } from '../stock';
import { productionStock, type ExitDraft, type SelectedLot } from './exitRules';

/** The storage operations an exit needs. */
export interface ExitStorage {
  saveSalesRecord: (record: ExitDraft) => Promise<SalesRecord>;
  getReceptions: () => Promise<Reception[]>;
  saveReception: (reception: Reception) => Promise<Reception>;
  getProductionRecords: () => Promise<ProductionRecord[]>;
  updateProductionRecord: (
    id: string,
    changes: Partial<ProductionRecord>,
  ) => Promise<ProductionRecord | null>;
  invalidateCache: (store: 'receptions' | 'production_records') => void;
}

/**
 * Stores the exit, then draws its quantity from the lot the user chose, read
 * afresh: a reception lot in that reception (a line with no remaining field
 * gets `remainingPieces`, its delivered quantity stays), a finished-product
 * lot through `remainingQuantity`. Four decimals, never below 0.
 */
export async function storeExit(
  storage: ExitStorage,
  record: ExitDraft,
  lot: SelectedLot,
): Promise<SalesRecord> {
  const saved = await storage.saveSalesRecord(record);
  if (lot.kind === 'reception') {
    storage.invalidateCache('receptions');
    const receptions = await storage.getReceptions();
    const use = { receptionId: lot.sourceId, lotNumber: lot.lot, quantity: record.quantity };
    for (const reception of drawDownReceptions(receptions, [use], 4, remainingStock)) {
      await storage.saveReception(reception);
      storage.invalidateCache('receptions');
    }
  } else {
    storage.invalidateCache('production_records');
    const productions = await storage.getProductionRecords();
    const production =
      productions.find((p) => p.id === lot.sourceId) ??
      productions.find((p) => p.finishedProductLot === lot.lot);
    if (production) {
      await storage.updateProductionRecord(production.id, {
        remainingQuantity: roundStock(
          Math.max(0, productionStock(production) - record.quantity),
          4,
        ),
      });
    }
  }
  return saved;
}
