import { useEffect, useState } from 'react';

export interface LiveRecords<T> {
  /** null until the first read answered */
  records: T | null;
  loading: boolean;
}

/**
 * Records read once when the view opens and again on each of the change
 * events, never on typing. Events that arrive during a read lead to one more
 * read after it, so the last change is always seen and an older answer never
 * replaces a newer one. A failed read is handed to `onError` and leaves the
 * records as they were. `read` and `onError` must keep their identity.
 */
export function useLiveRecords<T>(
  read: () => Promise<T>,
  events: readonly string[],
  onError: (error: unknown) => void,
): LiveRecords<T> {
  const [state, setState] = useState<LiveRecords<T>>({ records: null, loading: true });
  const eventKey = events.join('\n');

  useEffect(() => {
    let live = true;
    let reading = false;
    let again = false;
    const reload = async () => {
      if (reading) {
        again = true;
        return;
      }
      reading = true;
      do {
        again = false;
        try {
          const records = await read();
          if (live && !again) setState({ records, loading: false });
        } catch (error) {
          if (live) onError(error);
        }
      } while (live && again);
      reading = false;
      if (live) setState((current) => (current.loading ? { ...current, loading: false } : current));
    };
    void reload();
    const names = eventKey.split('\n');
    const onChange = () => void reload();
    for (const name of names) window.addEventListener(name, onChange);
    return () => {
      live = false;
      for (const name of names) window.removeEventListener(name, onChange);
    };
  }, [read, eventKey, onError]);

  return state;
}
