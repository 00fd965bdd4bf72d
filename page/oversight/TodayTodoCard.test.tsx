import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { haccpStorage } from '@/storage';
import { TodayTodoCard } from './TodayTodoCard';

vi.mock('@/storage', () => ({
  haccpStorage: {
    getAllEquipments: vi.fn(async () => []),
    getRecordsSince: vi.fn(async () => []),
    getAllFryers: vi.fn(async () => []),
    getAllCleaningTasks: vi.fn(async () => []),
    getCoolingRecords: vi.fn(async () => []),
    getReceptions: vi.fn(async () => []),
    getHazardRecords: vi.fn(async () => []),
    getThermometerCalibrations: vi.fn(async () => []),
  },
}));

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
});
