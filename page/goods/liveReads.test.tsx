import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ProductionRecord, Reception, SalesRecord } from '@/storage/types';
import { ExitsView } from './exits/ExitsView';
import { TraceabilityView } from './traceability/TraceabilityView';

const storage = vi.hoisted(() => ({
  getReceptions: vi.fn(),
  getProductionRecords: vi.fn(),
  getSalesRecords: vi.fn(),
  invalidateCache: vi.fn(),
}));
vi.mock('@/storage', async (original) => ({
  ...(await original<typeof import('@/storage')>()),
  haccpStorage: storage,
}));

const reception = (id: string, lot: string, name: string, remainingPieces: number): Reception => ({
  id,
  timestamp: '2026-05-15T08:00:00.000Z',
  supplierId: 's',
  supplierName: 'Boucherie Martin',
  status: 'conforme',
  products: [{ id: lot, name, lotNumber: lot, quantity: 10, totalPieces: 10, remainingPieces }],
});

let receptions: Reception[];
const productions: ProductionRecord[] = [];
const exits: SalesRecord[] = [];

beforeEach(() => {
  receptions = [
    reception('reception-1', 'ST-1', 'Steak haché', 4),
    reception('reception-2', 'ST-2', 'Steak haché', 0),
  ];
  storage.getReceptions.mockImplementation(async () => receptions);
  storage.getProductionRecords.mockImplementation(async () => productions);
  storage.getSalesRecords.mockImplementation(async () => exits);
});
afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

const reads = () =>
  storage.getReceptions.mock.calls.length + storage.getProductionRecords.mock.calls.length;

/** A write elsewhere in the app: a new stocked lot, then its change event. */
function receiveElsewhere(lot: string) {
  receptions = [...receptions, reception(`reception-${lot}`, lot, 'Steak de boeuf', 6)];
  act(() => {
    window.dispatchEvent(new CustomEvent('haccp-receptions-changed'));
  });
}

describe('reads follow changes, not keystrokes', () => {
  it('exits: typing filters what was read; a change event brings a new lot; choosing reads afresh', async () => {
    const user = userEvent.setup();
    render(<ExitsView />);
    const field = await screen.findByLabelText('Numéro de lot ou nom du produit');
    const opened = reads();

    await user.type(field, 'steak');
    const list = screen.getByRole('list', { name: 'Lots en stock' });
    expect(
      within(list)
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual([expect.stringContaining('Lot : ST-1 • Stock : 4 pièces')]);
    expect(reads()).toBe(opened);
    expect(storage.invalidateCache).not.toHaveBeenCalled();

    receiveElsewhere('ST-3');
    await waitFor(() =>
      expect(screen.getByText('Lot : ST-3 • Stock : 6 pièces')).toBeInTheDocument(),
    );

    await user.click(screen.getByText('Lot : ST-1 • Stock : 4 pièces'));
    expect(await screen.findByText('Maximum disponible : 4 pièces')).toBeInTheDocument();
    expect(storage.invalidateCache).toHaveBeenCalledWith('receptions');
  });

  it('traceability: typing filters what was read; a search reads afresh past the cache; a change event renews the suggestions', async () => {
    const user = userEvent.setup();
    render(<TraceabilityView />);
    await waitFor(() => expect(storage.getSalesRecords).toHaveBeenCalledTimes(1));
    // The suggestions come from the facade's lists, kept in step with this page's writes.
    expect(storage.invalidateCache).not.toHaveBeenCalled();
    const field = screen.getByLabelText('Recherche');

    await user.type(field, 'st-');
    const suggestions = screen.getByRole('list', { name: 'Suggestions' });
    expect(within(suggestions).getAllByRole('button')).toHaveLength(2);
    expect(storage.getSalesRecords).toHaveBeenCalledTimes(1);

    // Stored behind this view's back (another window): the search still finds it.
    receptions = [...receptions, reception('reception-ST-1B', 'ST-1B', 'Steak de veau', 2)];
    storage.invalidateCache.mockClear();
    await user.type(field, '1b{Enter}');
    expect(await screen.findByText('Traçabilité Boucherie Martin - Réception')).toBeInTheDocument();
    expect(screen.getAllByText('Steak de veau').length).toBeGreaterThan(0);
    expect(storage.getSalesRecords).toHaveBeenCalledTimes(2);
    expect(storage.invalidateCache.mock.calls.flat()).toEqual([
      'receptions',
      'production_records',
      'sales_records',
    ]);

    receiveElsewhere('ST-3');
    await waitFor(() => expect(storage.getSalesRecords).toHaveBeenCalledTimes(3));
    expect(storage.invalidateCache).toHaveBeenCalledTimes(3);
    await user.clear(field);
    await user.type(field, 'st-3');
    expect(
      within(screen.getByRole('list', { name: 'Suggestions' })).getByText(/ST-3/),
    ).toBeInTheDocument();
  });
});
