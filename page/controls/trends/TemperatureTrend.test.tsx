import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { Equipment, TemperatureRecord } from '@/storage/types';
import { TemperatureTrend } from './TemperatureTrend';

const storage = vi.hoisted(() => ({ getRecordsSince: vi.fn() }));
vi.mock('@/storage', () => ({ haccpStorage: storage }));

// jsdom has no canvas: the chart library is replaced by a recorder of what it is given.
const drawn = vi.hoisted(() => ({ charts: [] as { data: unknown[][]; destroyed: boolean }[] }));
vi.mock('uplot', () => ({
  default: class {
    entry: { data: unknown[][]; destroyed: boolean };
    constructor(_options: unknown, data: unknown[][]) {
      this.entry = { data, destroyed: false };
      drawn.charts.push(this.entry);
    }
    destroy() {
      this.entry.destroyed = true;
    }
    setSize() {}
  },
}));

const fridge = (id: string, name: string): Equipment => ({
  id,
  name,
  type: 'cold',
  zone: 'Cuisine',
  minTemp: 0,
  maxTemp: 4,
  isActive: true,
});
const EQUIPMENT = [fridge('equip-1', 'Frigo A'), fridge('equip-2', 'Frigo B')];
const hoursAgo = (hours: number) => new Date(Date.now() - hours * 3_600_000).toISOString();
const reading = (equipmentId: string, temperature: number, hours: number): TemperatureRecord => ({
  id: `temp-${equipmentId}-${hours}`,
  timestamp: hoursAgo(hours),
  equipmentId,
  temperature,
  operator: 'Léa',
  status: temperature > 4 ? 'alert' : 'ok',
});

describe('TemperatureTrend', () => {
  beforeEach(() => {
    drawn.charts = [];
    storage.getRecordsSince.mockResolvedValue([
      reading('equip-1', 3.5, 1),
      reading('equip-1', 6.2, 26),
      reading('equip-2', 2, 2),
      reading('equip-1', 1.5, 24 * 20),
    ]);
  });
  afterEach(cleanup);

  it('reads nothing until opened, then draws the chosen equipment with its summary', async () => {
    const { rerender } = render(<TemperatureTrend equipment={EQUIPMENT} chosenId="" />);
    expect(storage.getRecordsSince).not.toHaveBeenCalled();

    fireEvent.click(screen.getByText('Tendance'));
    expect(
      await screen.findByText(
        'Frigo A – 7 jours : 2 relevés, min 3,5 °C, max 6,2 °C, 1 hors limites',
      ),
    ).toBeInTheDocument();
    // Only the longest period's records are read, from the midnight starting it.
    const [kind, since] = storage.getRecordsSince.mock.calls[0] as [string, number];
    const today = new Date();
    expect([kind, since]).toEqual([
      'temperatures',
      new Date(today.getFullYear(), today.getMonth(), today.getDate() - 89).getTime(),
    ]);
    await waitFor(() => expect(drawn.charts).toHaveLength(1));
    expect(drawn.charts[0].data[1]).toEqual([6.2, 3.5]);
    expect(drawn.charts[0].data[2]).toEqual([6.2, null]);

    fireEvent.click(screen.getByRole('button', { name: '30 jours' }));
    expect(
      await screen.findByText(/Frigo A – 30 jours : 3 relevés, min 1,5 °C/),
    ).toBeInTheDocument();

    // a choice in the form moves the chart along
    rerender(<TemperatureTrend equipment={EQUIPMENT} chosenId="equip-2" />);
    expect(await screen.findByText(/Frigo B – 30 jours : 1 relevé,/)).toBeInTheDocument();
    await waitFor(() => expect(drawn.charts.at(-1)?.data[1]).toEqual([2]));
    expect(drawn.charts.slice(0, -1).every((chart) => chart.destroyed)).toBe(true);
  });

  it('draws no canvas for a period without readings', async () => {
    storage.getRecordsSince.mockResolvedValue([]);
    render(<TemperatureTrend equipment={EQUIPMENT} chosenId="equip-2" />);
    fireEvent.click(screen.getByText('Tendance'));
    expect(await screen.findByText('Frigo B – 7 jours : aucun relevé')).toBeInTheDocument();
    expect(screen.queryByTestId('trend-canvas')).toBeNull();
  });
});
