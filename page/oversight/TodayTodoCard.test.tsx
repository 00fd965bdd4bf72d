import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { haccpStorage } from '@/storage';
import type { Reception } from '@/storage/types';
import { TodayTodoCard } from './TodayTodoCard';

vi.mock('@/storage', () => import('./todoStorageMock'));

const storage = vi.mocked(haccpStorage);
const fryer = {
  id: 'fryer-1',
  name: 'Friteuse A',
  zone: 'Cuisine',
  oilCapacity: 10,
  maxOilTemp: 180,
  isActive: true,
};
const hazard = {
  id: 'hazard-1',
  timestamp: new Date().toISOString(),
  hazardType: 'physical',
  severity: 'high',
  description: 'Verre cassé',
  correctiveActions: [],
  operator: 'Léa',
  resolved: false,
};
/** A lot whose use-by date is today, with stock left. */
const dueLot: Reception = {
  id: 'reception-1',
  timestamp: new Date().toISOString(),
  supplierId: 'supplier-1',
  status: 'conforme',
  products: [
    {
      id: 'p-1',
      name: 'Steak haché',
      lotNumber: 'L42',
      dlc: [
        new Date().getFullYear(),
        String(new Date().getMonth() + 1).padStart(2, '0'),
        String(new Date().getDate()).padStart(2, '0'),
      ].join('-'),
      measurementUnit: 'kg',
      quantity: 5,
    },
  ],
};

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((ok) => (resolve = ok));
  return { promise, resolve };
}

const card = () => within(screen.getByTestId('today-todo'));
/** Lets every read already answered reach the card. */
const settle = () => act(() => new Promise((done) => setTimeout(done, 0)));

describe('TodayTodoCard', () => {
  afterEach(() => {
    cleanup();
    vi.resetAllMocks();
  });

  it('lists what is due and opens its section, with the item chosen, on a click', async () => {
    storage.getAllFryers.mockResolvedValue([fryer]);
    storage.getHazardRecords.mockResolvedValue([hazard]);
    const setActiveTab = vi.fn();
    render(<TodayTodoCard setActiveTab={setActiveTab} />);

    const oil = await screen.findByRole('button', { name: /Friteuse A/ });
    expect(oil).toHaveTextContent("Contrôle de l'huile pas encore fait aujourd'hui");
    expect(screen.getByText("À faire aujourd'hui (2)")).toBeInTheDocument();

    fireEvent.click(oil);
    expect(setActiveTab).toHaveBeenLastCalledWith('oil', { fryerId: 'fryer-1' });
    fireEvent.click(screen.getByRole('button', { name: /Danger Physique : Verre cassé/ }));
    expect(setActiveTab).toHaveBeenLastCalledWith('hazards', undefined);
  });

  it('shows the reassuring line when nothing is due, and drops an item once its record arrives', async () => {
    storage.getAllFryers.mockResolvedValue([fryer]);
    render(<TodayTodoCard setActiveTab={() => {}} />);
    await screen.findByRole('button', { name: /Friteuse A/ });

    const oils = [
      {
        id: 'oil-1',
        timestamp: new Date().toISOString(),
        fryerId: 'fryer-1',
        method: 'visual',
        operator: 'Léa',
        status: 'visual-ok',
      },
    ];
    storage.getRecordsSince.mockImplementation((async (kind: string) =>
      kind === 'oils' ? oils : []) as never);
    window.dispatchEvent(new Event('haccp-oil-records-changed'));
    expect(await screen.findByText('✅ Tout est à jour pour le moment.')).toBeInTheDocument();
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('shows the first twelve lines, the rest on demand', async () => {
    storage.getAllFryers.mockResolvedValue(
      Array.from({ length: 14 }, (_, i) => ({ ...fryer, id: `fryer-${i}`, name: `Friteuse ${i}` })),
    );
    render(<TodayTodoCard setActiveTab={() => {}} />);
    fireEvent.click(await screen.findByText('Tout afficher (2 de plus)'));
    expect(screen.getAllByText(/^Friteuse \d+$/)).toHaveLength(14);
    expect(screen.queryByText(/Tout afficher/)).toBeNull();
  });

  it('says so when the records cannot be read, rather than claiming all is done', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    storage.getReceptions.mockRejectedValueOnce(new Error('store closed'));
    render(<TodayTodoCard setActiveTab={() => {}} />);
    expect(await screen.findByText(/n'a pas pu être lue/)).toBeInTheDocument();
    expect(screen.queryByText(/Tout est à jour/)).toBeNull();
  });

  describe('while the receptions are read', () => {
    it("shows the day's checks at once, then adds the lots due and the count", async () => {
      storage.getAllFryers.mockResolvedValue([fryer]);
      const receptions = deferred<Reception[]>();
      storage.getReceptions.mockReturnValue(receptions.promise);
      render(<TodayTodoCard setActiveTab={() => {}} />);

      await screen.findByRole('button', { name: /Friteuse A/ });
      expect(card().getByText('Vérification des DLC en cours…')).toBeInTheDocument();
      expect(card().getByText("À faire aujourd'hui")).toBeInTheDocument();
      expect(card().queryByText('Vérification en cours…')).toBeNull();

      receptions.resolve([dueLot]);
      const lot = await screen.findByRole('button', { name: /Steak haché \(lot L42\)/ });
      expect(lot).toHaveTextContent("DLC aujourd'hui, 5 kg en stock");
      expect(card().getByText("À faire aujourd'hui (2)")).toBeInTheDocument();
      expect(card().queryByText('Vérification des DLC en cours…')).toBeNull();
    });

    it('never says all is done before the lots are known', async () => {
      const receptions = deferred<Reception[]>();
      storage.getReceptions.mockReturnValue(receptions.promise);
      render(<TodayTodoCard setActiveTab={() => {}} />);

      expect(await card().findByText('Vérification des DLC en cours…')).toBeInTheDocument();
      await settle();
      expect(card().queryByText(/Tout est à jour/)).toBeNull();
      expect(card().getByText("À faire aujourd'hui")).toBeInTheDocument();

      receptions.resolve([dueLot]);
      expect(await card().findByText("À faire aujourd'hui (1)")).toBeInTheDocument();
      expect(card().queryByText(/Tout est à jour/)).toBeNull();
    });

    it('keeps the shown list on a reload until the new one is whole', async () => {
      storage.getAllFryers.mockResolvedValue([fryer]);
      storage.getReceptions.mockResolvedValue([dueLot]);
      render(<TodayTodoCard setActiveTab={() => {}} />);
      await card().findByText("À faire aujourd'hui (2)");

      // The fryer goes and the lot is sold; the receptions take their time.
      storage.getAllFryers.mockResolvedValue([]);
      const receptions = deferred<Reception[]>();
      storage.getReceptions.mockReturnValue(receptions.promise);
      window.dispatchEvent(new Event('haccp-oil_fryers-changed'));
      await settle();
      expect(storage.getReceptions).toHaveBeenCalledTimes(2);
      expect(card().getByRole('button', { name: /Friteuse A/ })).toBeInTheDocument();
      expect(card().getByRole('button', { name: /Steak haché/ })).toBeInTheDocument();
      expect(card().getByText("À faire aujourd'hui (2)")).toBeInTheDocument();
      expect(card().queryByText(/Vérification/)).toBeNull();

      receptions.resolve([]);
      expect(await card().findByText('✅ Tout est à jour pour le moment.')).toBeInTheDocument();
      expect(card().queryByRole('button')).toBeNull();
    });
  });
});
