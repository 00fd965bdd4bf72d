import { useCallback, useEffect, useRef, useState } from 'react';
import { haccpStorage, type DatabaseStats } from '@/storage';

/** The statistics, or undefined when they could not be read (logged). */
async function readStats(): Promise<DatabaseStats | undefined> {
  try {
    return await haccpStorage.getDatabaseStats();
  } catch (error) {
    console.error('AdminPanel', 'statistics not loaded', error);
    return undefined;
  }
}

/** The record counts of the store; a failed load keeps the last figures. */
export function useDatabaseStats() {
  const [stats, setStats] = useState<DatabaseStats | null>(null);
  const [loading, setLoading] = useState(true);
  const mounted = useRef(true);

  const apply = useCallback((next: DatabaseStats | undefined) => {
    if (!mounted.current) return;
    if (next) setStats(next);
    setLoading(false);
  }, []);

  const reloadStats = useCallback(async () => {
    setLoading(true);
    apply(await readStats());
  }, [apply]);

  useEffect(() => {
    mounted.current = true;
    void readStats().then(apply);
    return () => {
      mounted.current = false;
    };
  }, [apply]);

  return { stats, loading, reloadStats };
}
