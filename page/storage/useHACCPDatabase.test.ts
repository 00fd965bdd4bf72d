import { renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { HACCPStorage } from './haccpStorage';
import { startStorage } from './testSupport';
import { useHACCPDatabase } from './useHACCPDatabase';

afterEach(() => vi.restoreAllMocks());

describe('useHACCPDatabase', () => {
  it('waits for the facade, then offers the period reads and the reset', async () => {
    const storage = await startStorage();
    await storage.saveHazardRecord({ description: 'Verre' } as never);
    const wholeReads = [
      vi.spyOn(storage, 'getTemperatureRecords'),
      vi.spyOn(storage, 'getProductionRecords'),
    ];
    const { result } = renderHook(() => useHACCPDatabase(storage));
    expect(result.current).toMatchObject({ isInitialized: false, isLoading: true, error: null });
    await waitFor(() => expect(result.current.isInitialized).toBe(true));
    expect(result.current.isLoading).toBe(false);
    // Ready without loading years of records: a period reads what it needs.
    for (const read of wholeReads) expect(read).not.toHaveBeenCalled();

    const now = Date.now();
    expect((await result.current.getDataByDateRange(now - 60_000, now)).hazards).toHaveLength(1);
    await result.current.resetAllData();
    expect(await storage.getHazardRecords()).toEqual([]);
    expect(await storage.getAllEquipments()).toHaveLength(2);
    expect((await result.current.getDatabaseStats()).totalRecords).toBe(0);
  });

  it.each([
    [new Error('IndexedDB bloquée'), 'IndexedDB bloquée'],
    ['not an error', 'Erreur inconnue'],
  ])('reports a failed start (%s) as "%s"', async (failure, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const failing = Promise.reject(failure);
    failing.catch(() => {});
    const storage = { initializationPromise: failing } as unknown as HACCPStorage;
    const { result } = renderHook(() => useHACCPDatabase(storage));
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current).toMatchObject({ isInitialized: false, error: message });
  });
});
