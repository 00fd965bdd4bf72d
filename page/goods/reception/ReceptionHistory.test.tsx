import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { Reception } from '@/storage/types';
import { FIRST_SCREENFUL } from '@/shell/ui';
import { ReceptionHistory } from './ReceptionHistory';

const photos = vi.hoisted(() => ({ load: vi.fn(async (_path: string) => '') }));
vi.mock('@/oversight/photos/photoStore', async (original) => ({
  ...(await original<typeof import('@/oversight/photos/photoStore')>()),
  loadPhotoForDisplay: photos.load,
}));
vi.mock('@/storage', () => ({ haccpStorage: { deleteReception: vi.fn() } }));

const DAY = 86_400_000;
// The list grows between frames; jsdom renders slowly.
const LONG = { timeout: 15_000 };
const START = Date.parse('2022-01-01T08:00:00.000Z');

/** Reception `n` is `n` days after the start; its single line carries lot LOT-n and two photos. */
const reception = (n: number): Reception => ({
  id: `reception-${n}`,
  timestamp: new Date(START + n * DAY).toISOString(),
  supplierId: 'supplier-1',
  supplierName: n % 2 ? 'Boucherie Martin' : 'Primeurs Leroy',
  deliveryNumber: `BL-${n}`,
  status: 'conforme',
  products: [
    {
      id: `${n}`,
      name: n % 2 ? 'Steak haché' : 'Pommes de terre',
      lotNumber: `LOT-${n}`,
      photos: [`haccp_photos/${n}-a.jpeg`, `haccp_photos/${n}-b.jpeg`],
    },
  ],
});

const receptions = (count: number) => Array.from({ length: count }, (_, i) => reception(i));
const heads = () => screen.queryAllByTestId('history-reception');
const view = (list: Reception[]) =>
  render(<ReceptionHistory receptions={list} onEdit={() => {}} onDeleted={async () => {}} />);

afterEach(() => {
  cleanup();
  photos.load.mockClear();
});

describe('reception history over many receptions', { timeout: 40_000 }, () => {
  it('shows a screenful at once, then every reception, newest first', async () => {
    view(receptions(80));
    expect(heads()).toHaveLength(FIRST_SCREENFUL);
    await waitFor(() => expect(heads()).toHaveLength(80), LONG);
    const numbers = heads().map((li) => within(li).getByText(/^N° BL-/).textContent);
    expect(numbers.slice(0, 2)).toEqual(['N° BL-79', 'N° BL-78']);
    expect(numbers.at(-1)).toBe('N° BL-0');
  });

  it('filters by lot and by supplier, case ignored', async () => {
    const user = userEvent.setup();
    view(receptions(80));
    await waitFor(() => expect(heads()).toHaveLength(80), LONG);
    const field = screen.getByLabelText('Rechercher');

    await user.type(field, 'lot-2');
    // LOT-2 and LOT-20 to LOT-29, newest first
    await waitFor(() => expect(heads()).toHaveLength(11));
    expect(within(heads()[0]).getByText('N° BL-29')).toBeInTheDocument();
    expect(within(heads()[10]).getByText('N° BL-2')).toBeInTheDocument();

    await user.clear(field);
    await user.type(field, 'BOUCHERIE');
    await waitFor(() => expect(heads()).toHaveLength(40), LONG);
  });

  it('loads the photos of an opened panel only', async () => {
    const user = userEvent.setup();
    view(receptions(40));
    await waitFor(() => expect(heads()).toHaveLength(40), LONG);
    expect(photos.load).not.toHaveBeenCalled();

    await user.click(within(heads()[0]).getByRole('button', { expanded: false }));
    await waitFor(() => expect(photos.load).toHaveBeenCalledTimes(2));
    expect(photos.load.mock.calls.map(([path]) => path)).toEqual([
      'haccp_photos/39-a.jpeg',
      'haccp_photos/39-b.jpeg',
    ]);
  });
});
