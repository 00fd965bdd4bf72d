import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { FIRST_SCREENFUL, useProgressiveCount } from './progressive-list';

const list = (length: number) => Array.from({ length }, (_, i) => i);

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

/** Lets the chunks run until the count stops growing; returns every count seen. */
function progress(result: { current: number }): number[] {
  const seen = [result.current];
  for (let step = 0; step < 1000; step++) {
    act(() => {
      vi.advanceTimersByTime(20);
    });
    if (result.current === seen.at(-1)) break;
    seen.push(result.current);
  }
  return seen;
}

describe('progressive count', () => {
  it.each([0, 1, FIRST_SCREENFUL, FIRST_SCREENFUL + 1, 2000])(
    'shows at most a screenful first, then all %i items in growing steps',
    (length) => {
      const items = list(length);
      const { result } = renderHook(() => useProgressiveCount(items));
      const first = result.current;
      expect(first).toBe(Math.min(length, FIRST_SCREENFUL));
      const seen = progress(result);
      expect(seen.at(-1)).toBe(length);
      for (let i = 1; i < seen.length; i++) expect(seen[i]).toBeGreaterThan(seen[i - 1]);
    },
  );

  it('starts again from a screenful when the list changes, and stops for the old one', () => {
    const long = list(500);
    const { result, rerender } = renderHook(({ items }) => useProgressiveCount(items), {
      initialProps: { items: long },
    });
    expect(progress(result).at(-1)).toBe(500);

    const searched = list(300);
    rerender({ items: searched });
    expect(result.current).toBe(FIRST_SCREENFUL);
    rerender({ items: searched });
    expect(result.current).toBe(FIRST_SCREENFUL);
    expect(progress(result).at(-1)).toBe(300);
  });
});
