import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { Fryer } from '@/storage/types';
import { toastStore } from '@/shell/toast';
import { OilControl } from './OilControl';

const storage = vi.hoisted(() => ({
  getFryers: vi.fn(),
  getRecentRecords: vi.fn(),
  saveOilRecord: vi.fn(),
  deleteOilRecord: vi.fn(),
}));
vi.mock('@/storage', () => ({ haccpStorage: storage }));

const fryer: Fryer = {
  id: 'fryer-1',
  name: 'Friteuse A',
  zone: 'Cuisine',
  oilCapacity: 15,
  maxOilTemp: 185,
  emoji: '🍟',
  isActive: true,
};

const banner = () => screen.queryByText('Modifications non sauvegardées');

/** Whether closing the window now would be asked about. */
function leaveIsGuarded(): boolean {
  const event = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(event);
  return event.defaultPrevented;
}

describe('OilControl unsaved input', () => {
  beforeEach(() => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    vi.clearAllMocks();
    storage.getFryers.mockResolvedValue([fryer]);
    storage.getRecentRecords.mockResolvedValue([]);
    storage.saveOilRecord.mockImplementation((record: unknown) => Promise.resolve(record));
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    toastStore.dismiss();
  });

  it('stays flagged, and guards the leave, until the reading is stored', async () => {
    render(<OilControl />);
    const operator = await screen.findByLabelText('Opérateur *');
    fireEvent.change(operator, { target: { value: 'Lea' } });
    expect(banner()).toBeInTheDocument();

    act(() => vi.advanceTimersByTime(31_000));
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    act(() => void document.dispatchEvent(new Event('visibilitychange')));
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    expect(banner()).toBeInTheDocument();
    expect(leaveIsGuarded()).toBe(true);
    // a cancelled close leaves the input as unsaved as before
    expect(leaveIsGuarded()).toBe(true);
    expect(banner()).toBeInTheDocument();

    // emptied by hand: nothing left to lose
    fireEvent.change(operator, { target: { value: '' } });
    expect(banner()).toBeNull();
    expect(leaveIsGuarded()).toBe(false);
  });

  it('clears the flag once the reading is stored', async () => {
    render(<OilControl />);
    fireEvent.change(await screen.findByLabelText('Opérateur *'), { target: { value: 'Lea' } });
    fireEvent.change(screen.getByLabelText('Friteuse *'), { target: { value: 'fryer-1' } });
    expect(banner()).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Enregistrer le contrôle' }));
    await waitFor(() => expect(storage.saveOilRecord).toHaveBeenCalledTimes(1));
    await waitFor(() => expect(banner()).toBeNull());
    expect(leaveIsGuarded()).toBe(false);
  });
});

describe('OilControl opened for a fryer', () => {
  beforeEach(() => {
    vi.clearAllMocks();
    storage.getFryers.mockResolvedValue([fryer, { ...fryer, id: 'fryer-2', name: 'Friteuse B' }]);
    storage.getRecentRecords.mockResolvedValue([]);
  });
  afterEach(cleanup);

  it.each([
    ['the fryer chosen, nothing flagged as unsaved', { fryerId: 'fryer-2' }, 'fryer-2'],
    ['nothing chosen on a plain visit', undefined, ''],
    ['nothing chosen for a fryer no longer active', { fryerId: 'fryer-9' }, ''],
  ])('shows %s', async (_case, initialSelection, chosen) => {
    render(<OilControl initialSelection={initialSelection} />);
    const select = await screen.findByLabelText('Friteuse *');
    await waitFor(() => expect(select).toHaveValue(chosen));
    expect(banner()).toBeNull();
  });
});
