import { cleanup, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { haccpStorage } from '@/storage';
import { Dashboard } from './Dashboard';

vi.mock('@/storage', () => ({
  haccpStorage: {
    getTemperatureRecords: vi.fn(async () => []),
    getOilRecords: vi.fn(async () => []),
    getCleaningRecords: vi.fn(async () => []),
    getReceptions: vi.fn(async () => []),
    getHazardRecords: vi.fn(async () => []),
    getSettings: vi.fn(async () => ({ companyName: '' })),
  },
}));

// The to-do card reads the same lists on its own; it is tested by itself.
vi.mock('./TodayTodoCard', () => ({ TodayTodoCard: () => null }));

const reads = vi.mocked(haccpStorage.getTemperatureRecords);

describe('Dashboard', () => {
  afterEach(() => {
    cleanup();
    vi.clearAllMocks();
  });

  it('reloads when refreshTrigger changes to a non-zero value, not when it returns to 0', async () => {
    const props = { setActiveTab: () => {}, notifyDirty: () => {} };
    const { rerender } = render(<Dashboard {...props} refreshTrigger={0} />);
    await waitFor(() => expect(reads).toHaveBeenCalledTimes(1));

    rerender(<Dashboard {...props} refreshTrigger={1} />);
    await waitFor(() => expect(reads).toHaveBeenCalledTimes(2));
    rerender(<Dashboard {...props} refreshTrigger={0} />);
    rerender(<Dashboard {...props} refreshTrigger={0} />);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(reads).toHaveBeenCalledTimes(2);

    window.dispatchEvent(new Event('haccp-oil_fryers-changed'));
    await waitFor(() => expect(reads).toHaveBeenCalledTimes(3));
  });
});
