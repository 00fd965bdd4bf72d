import { useEffect, useRef, useState } from 'react';

/** Items rendered at once: enough to fill a screen. */
export const FIRST_SCREENFUL = 25;
/** Time one further chunk may take, from its render to its frame painted: well under a long task. */
const CHUNK_BUDGET_MS = 40;
// A frame of a long document costs time of its own: a chunk never shrinks below this.
const MIN_CHUNK = 20;
const MAX_CHUNK = 200;

interface Shown<T> {
  items: readonly T[];
  count: number;
  /** when the last chunk was asked for; 0 for the first screenful */
  askedAt: number;
}

/**
 * How many of `items` a long list renders now: the first screenful at once,
 * then more in chunks, one per frame, until every item is there. Each chunk
 * is sized from how long the previous one took (its render and the frame that
 * laid it out), so it stays short on a slow or busy machine. A new `items` array (a new search, a reload) starts again from
 * the first screenful.
 */
export function useProgressiveCount<T>(items: readonly T[], first = FIRST_SCREENFUL): number {
  const [shown, setShown] = useState<Shown<T>>(() => ({
    items,
    count: Math.min(first, items.length),
    askedAt: 0,
  }));
  const chunk = useRef(first);

  let current = shown;
  if (shown.items !== items) {
    // Restarted during render, so a new list never shows more than a screenful first.
    current = { items, count: Math.min(first, items.length), askedAt: 0 };
    setShown(current);
  }

  useEffect(() => {
    if (current.count >= current.items.length) return;
    // React's own work for the last chunk; the browser's style, layout and paint come in the next frame.
    const renderMs = current.askedAt > 0 ? performance.now() - current.askedAt : 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      const frameStart = performance.now();
      timer = setTimeout(() => {
        if (current.askedAt > 0) {
          const took = Math.max(1, renderMs + performance.now() - frameStart);
          const scaled = Math.round((chunk.current * CHUNK_BUDGET_MS) / took);
          chunk.current = Math.min(MAX_CHUNK, chunk.current * 2, Math.max(MIN_CHUNK, scaled));
        }
        const askedAt = performance.now();
        setShown((now) =>
          now.items === current.items
            ? {
                items: now.items,
                count: Math.min(now.items.length, now.count + chunk.current),
                askedAt,
              }
            : now,
        );
      }, 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [current]);

  return current.count;
}
