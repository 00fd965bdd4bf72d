import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TOAST_DEFAULT_DURATION, TOAST_REMOVE_DELAY, ToastStore } from './toast';

describe('ToastStore', () => {
  let store: ToastStore;
  beforeEach(() => {
    vi.useFakeTimers();
    store = new ToastStore();
  });
  afterEach(() => vi.useRealTimers());

  it('gives string ids from a counter and keeps only the newest notification', () => {
    const first = store.toast({ title: '✅ Premier' });
    const second = store.toast({ title: '✅ Second' });
    expect([first.id, second.id]).toEqual(['1', '2']);
    expect(store.getToasts()).toEqual([{ id: '2', title: '✅ Second', open: true }]);
  });

  it.each([
    ['the default duration', undefined, TOAST_DEFAULT_DURATION],
    ['its own duration', 1200, 1200],
  ])('closes after %s, then removes it 1,000,000 ms later', (_name, duration, closesAfter) => {
    store.toast({ title: 'x', duration });
    vi.advanceTimersByTime(closesAfter - 1);
    expect(store.getToasts()[0].open).toBe(true);
    vi.advanceTimersByTime(1);
    expect(store.getToasts()[0].open).toBe(false);
    vi.advanceTimersByTime(TOAST_REMOVE_DELAY - 1);
    expect(store.getToasts()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(store.getToasts()).toHaveLength(0);
  });

  it('keeps a notification with an endless duration open', () => {
    store.toast({ title: 'x', duration: Infinity });
    vi.advanceTimersByTime(10 * TOAST_REMOVE_DELAY);
    expect(store.getToasts()[0].open).toBe(true);
  });

  it('merges updates, dismisses one or all, and tells every listener', () => {
    const listener = vi.fn();
    store.subscribe(listener);
    const handle = store.toast({ title: 'Envoi…', variant: 'default' });
    handle.update({ title: '❌ Échec', variant: 'destructive' });
    expect(store.getToasts()[0]).toMatchObject({ id: handle.id, title: '❌ Échec', open: true });
    store.dismiss('unknown');
    expect(store.getToasts()[0].open).toBe(true);
    store.dismiss();
    expect(store.getToasts()[0].open).toBe(false);
    expect(listener).toHaveBeenCalledTimes(3);
  });

  it('drops a closed notification at once when a new one arrives', () => {
    store.toast({ title: 'a' }).dismiss();
    store.toast({ title: 'b' });
    expect(store.getToasts().map((t) => t.title)).toEqual(['b']);
  });
});
