// The data accessor of the reports and of the data reset: waits for the
// storage facade, then offers period reads, statistics and the full reset.

import { useCallback, useEffect, useState } from 'react';
import { haccpStorage, type HACCPStorage } from './haccpStorage';
import type { DatabaseStats, DateRangeData } from './types';

export interface HACCPDatabase {
  isInitialized: boolean;
  isLoading: boolean;
  /** message of the initialisation failure, or null */
  error: string | null;
  getDataByDateRange(
    start: Date | string | number,
    end: Date | string | number,
  ): Promise<DateRangeData>;
  resetAllData(): Promise<void>;
  getDatabaseStats(): Promise<DatabaseStats>;
}

/** Reads every list once (this also fills the store's read cache). */
async function readEveryList(storage: HACCPStorage): Promise<void> {
  await Promise.all([
    storage.getTemperatureRecords(),
    storage.getOilRecords(),
    storage.getCleaningRecords(),
    storage.getHazardRecords(),
    storage.getReceptionRecords(),
    storage.getCoolingRecords(),
    storage.getCookingRecords(),
    storage.getThermometerCalibrations(),
    storage.getProductionRecords(),
    storage.getSalesRecords(),
    storage.getAllEquipments(),
    storage.getAllSuppliers(),
    storage.getAllFryers(),
    storage.getAllCleaningTasks(),
  ]);
}

function messageOf(error: unknown): string {
  return error instanceof Error && error.message ? error.message : 'Erreur inconnue';
}

export function useHACCPDatabase(storage: HACCPStorage = haccpStorage): HACCPDatabase {
  const [state, setState] = useState({
    isInitialized: false,
    isLoading: true,
    error: null as string | null,
  });

  useEffect(() => {
    let mounted = true;
    (async () => {
      try {
        // Period reads take what they need: reading every list here would load
        // years of records for nothing.
        await storage.initializationPromise;
        if (mounted) setState({ isInitialized: true, isLoading: false, error: null });
      } catch (error) {
        console.error('useHACCPDatabase: loading the records failed', error);
        if (mounted) setState({ isInitialized: false, isLoading: false, error: messageOf(error) });
      }
    })();
    return () => {
      mounted = false;
    };
  }, [storage]);

  const getDataByDateRange = useCallback(
    (start: Date | string | number, end: Date | string | number) =>
      storage.getDataByDateRange(start, end),
    [storage],
  );

  const resetAllData = useCallback(async () => {
    await storage.clearAllData();
    await storage.ensureDefaultData();
    await readEveryList(storage);
  }, [storage]);

  const getDatabaseStats = useCallback(() => storage.getDatabaseStats(), [storage]);

  return { ...state, getDataByDateRange, resetAllData, getDatabaseStats };
}
