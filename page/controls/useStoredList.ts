import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type Dispatch,
  type SetStateAction,
} from 'react';

export interface StoredList<T> {
  records: T[];
  setRecords: Dispatch<SetStateAction<T[]>>;
  /** False until the first read has answered, whatever the answer. */
  loaded: boolean;
  /** Reads the list again; a failed read is logged and leaves the list as it was. */
  reload: () => Promise<void>;
}

/**
 * A list read from the storage when the view opens and again on the given
 * change events while it is shown. Only the newest read is applied, so a slow
 * answer never overwrites a newer one.
 */
export function useStoredList<T>(
  read: () => Promise<T[]>,
  logTag: string,
  reloadEvents: readonly string[] = [],
): StoredList<T> {
  const [records, setRecords] = useState<T[]>([]);
  const [loaded, setLoaded] = useState(false);
  const readRef = useRef(read);
  const lastRead = useRef(0);
  const mounted = useRef(true);

  useEffect(() => {
    readRef.current = read;
  });

  const reload = useCallback(async () => {
    const ticket = ++lastRead.current;
    try {
      const list = await readRef.current();
      if (mounted.current && ticket === lastRead.current) setRecords(list);
    } catch (error) {
      console.error(logTag, 'Erreur lors du chargement', error);
    } finally {
      if (mounted.current) setLoaded(true);
    }
  }, [logTag]);

  const eventKey = reloadEvents.join('|');
  useEffect(() => {
    mounted.current = true;
    void reload();
    const names = eventKey ? eventKey.split('|') : [];
    const onChange = () => void reload();
    for (const name of names) window.addEventListener(name, onChange);
    return () => {
      mounted.current = false;
      for (const name of names) window.removeEventListener(name, onChange);
    };
  }, [reload, eventKey]);

  return { records, setRecords, loaded, reload };
}
