// Measures of the due list and of a 90-day trend chart over five years of
// records, run inside the browser. Exposes window.todoBench for bench/todo.bench.ts.
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';
import { haccpStorage } from '@/storage';
import { selectableEquipment } from '@/controls/temperatureRules';
import { chartData, chartOptions } from '@/controls/trends/trendChartOptions';
import { temperatureTrend, trendSummary, trendWindow } from '@/controls/trends/trendSeries';
import { TodayTodoCard } from '@/oversight/TodayTodoCard';
import { todayTodo } from '@/oversight/todayTodo';
import { loadTodoRecords } from '@/oversight/todoRecords';
import { loadDataset } from '../../scripts/dataset/loadDataset';

const median = (values: number[]) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** Resolves once `done()` holds, checked at every frame. */
function until(done: () => boolean): Promise<void> {
  return new Promise((resolve) => {
    const check = () => (done() ? resolve() : requestAnimationFrame(check));
    check();
  });
}

async function dueListOpen(): Promise<number> {
  const box = document.createElement('div');
  document.getElementById('root')!.append(box);
  const root = createRoot(box);
  const start = performance.now();
  root.render(createElement(TodayTodoCard, { setActiveTab: () => {} }));
  await until(() => box.querySelector('li, .text-green-700') !== null);
  const ms = performance.now() - start;
  root.unmount();
  box.remove();
  return ms;
}

async function chartDrawn(): Promise<{ ms: number; summary: string; points: number }> {
  const records = await haccpStorage.getTemperatureRecords();
  const equipment = selectableEquipment(await haccpStorage.getEquipments())[0];
  const box = document.createElement('div');
  document.getElementById('root')!.append(box);
  const start = performance.now();
  const span = trendWindow(90, new Date());
  const points = temperatureTrend(records, equipment, span);
  const summary = trendSummary(90, points, { reading: ['relevé', 'relevés'], unit: '°C' });
  const options = chartOptions(
    { points, span, seriesLabel: 'Température', unit: '°C', band: { low: 0, high: 4 } },
    900,
  );
  let drawn = false;
  options.hooks = {
    ...options.hooks,
    draw: [...(options.hooks?.draw ?? []), () => (drawn = true)],
  };
  const chart = new uPlot(options, chartData(points), box);
  await until(() => drawn);
  const ms = performance.now() - start;
  chart.destroy();
  box.remove();
  return { ms, summary, points: points.length };
}

window.todoBench = {
  async load(years: number) {
    const summary = await loadDataset({ years, end: new Date(), seed: 17, photoShare: 0 });
    return summary.records;
  },

  async measure(rounds: number) {
    await haccpStorage.initializationPromise;
    const firstOpenMs = await dueListOpen();
    const records = await loadTodoRecords(new Date());
    const computeMs: number[] = [];
    const openMs: number[] = [];
    const chartMs: number[] = [];
    let items: ReturnType<typeof todayTodo> = [];
    let chart = { summary: '', points: 0 };
    for (let round = 0; round < rounds; round++) {
      const start = performance.now();
      items = todayTodo(records, new Date());
      computeMs.push(performance.now() - start);
      openMs.push(await dueListOpen());
      const drawn = await chartDrawn();
      chartMs.push(drawn.ms);
      chart = drawn;
    }
    return {
      temperatures: records.temperatures.length,
      items: items.length,
      itemKinds: items.reduce<Record<string, number>>((kinds, item) => {
        kinds[item.kind] = (kinds[item.kind] ?? 0) + 1;
        return kinds;
      }, {}),
      dueFirstOpenMs: firstOpenMs,
      dueComputeMs: median(computeMs),
      dueOpenMs: median(openMs),
      chartMs: median(chartMs),
      chartPoints: chart.points,
      chartSummary: chart.summary,
    };
  },
};

declare global {
  interface Window {
    todoBench: {
      load(years: number): Promise<number>;
      measure(rounds: number): Promise<{
        temperatures: number;
        items: number;
        itemKinds: Record<string, number>;
        dueFirstOpenMs: number;
        dueComputeMs: number;
        dueOpenMs: number;
        chartMs: number;
        chartPoints: number;
        chartSummary: string;
      }>;
    };
  }
}
