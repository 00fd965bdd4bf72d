import { cleanup, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { haccpStorage } from '@/storage';
import { Dashboard } from './Dashboard';

vi.mock('@/storage', () => ({
  haccpStorage: {
    getRecordsSince: vi.fn(async () => []),
    getSettings: vi.fn(async () => ({ companyName: '' })),
  },
}));

// The to-do card reads the same lists on its own; it is tested by itself.
vi.mock('./TodayTodoCard', () => ({ TodayTodoCard: () => null }));

/** The temperature reads: one per load of the day's activity. */
const reads = () =>
  vi.mocked(haccpStorage.getRecordsSince).mock.calls.filter(([kind]) => kind === 'temperatures')
    .length;

describe('Dashboard', () => {
  afterEach(() => {
    cleanup();
    vi.clearAllMocks();
  });

  it('reloads when refreshTrigger changes to a non-zero value, not when it returns to 0', async () => {
    const props = { setActiveTab: () => {}, notifyDirty: () => {} };
    const { rerender } = render(<Dashboard {...props} refreshTrigger={0} />);
    await waitFor(() => expect(reads()).toBe(1));

    rerender(<Dashboard {...props} refreshTrigger={1} />);
    await waitFor(() => expect(reads()).toBe(2));
    rerender(<Dashboard {...props} refreshTrigger={0} />);
    rerender(<Dashboard {...props} refreshTrigger={0} />);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(reads()).toBe(2);

    window.dispatchEvent(new Event('haccp-oil_fryers-changed'));
    await waitFor(() => expect(reads()).toBe(3));
  });
});
