// What uPlot is given to draw a trend: its options (axes in French, the
// allowed range shaded, the limits dashed, out-of-limit readings in red) and
// its data columns.
import type uPlot from 'uplot';
import { formatDateTime, formatDayMonth } from '@/shell/formatters';
import { frenchNumber, type TimeSpan, type TrendPoint } from './trendSeries';

/** The allowed range, shaded; no `high` shades from `low` to the top (hot-holding units). */
export interface TrendBand {
  low: number;
  high?: number;
}

/** A limit drawn across the chart as a dashed line. */
export interface TrendThreshold {
  value: number;
  label: string;
  color: string;
}

export interface TrendChartProps {
  points: readonly TrendPoint[];
  span: TimeSpan;
  /** what the line is, e.g. "Température" */
  seriesLabel: string;
  unit: string;
  band?: TrendBand;
  thresholds?: readonly TrendThreshold[];
  /** the same facts in words, shown beside the chart */
  summary: string;
}

/** What the canvas draws: everything but the words. */
export type Drawn = Omit<TrendChartProps, 'summary'>;

export const CHART_HEIGHT = 220;
export const LINE_COLOR = '#2563eb';
export const OUT_COLOR = '#dc2626';
export const BAND_COLOR = 'rgba(22, 163, 74, 0.14)';

/** Value range of the y axis: the readings, the band and the limits, with some air. */
function valueRange(props: Drawn): [number, number] {
  const values = [
    ...props.points.map((p) => p.value),
    ...(props.band ? [props.band.low, props.band.high ?? props.band.low] : []),
    ...(props.thresholds ?? []).map((t) => t.value),
  ];
  const min = Math.min(...values);
  const max = Math.max(...values);
  const air = Math.max((max - min) * 0.1, 1);
  return [Math.floor(min - air), Math.ceil(max + air)];
}

function drawBand(chart: uPlot, band: TrendBand) {
  const { left, top, width, height } = chart.bbox;
  const bottom = top + height;
  const clamp = (y: number) => Math.min(bottom, Math.max(top, y));
  const upper = band.high === undefined ? top : clamp(chart.valToPos(band.high, 'y', true));
  const lower = clamp(chart.valToPos(band.low, 'y', true));
  chart.ctx.save();
  chart.ctx.fillStyle = BAND_COLOR;
  chart.ctx.fillRect(left, upper, width, lower - upper);
  chart.ctx.restore();
}

function drawThresholds(chart: uPlot, thresholds: readonly TrendThreshold[]) {
  const { ctx } = chart;
  const { left, width } = chart.bbox;
  const ratio = window.devicePixelRatio || 1;
  ctx.save();
  ctx.lineWidth = 1.5 * ratio;
  ctx.setLineDash([6 * ratio, 4 * ratio]);
  ctx.font = `${11 * ratio}px sans-serif`;
  ctx.textAlign = 'right';
  ctx.textBaseline = 'bottom';
  for (const threshold of thresholds) {
    const y = chart.valToPos(threshold.value, 'y', true);
    ctx.strokeStyle = threshold.color;
    ctx.fillStyle = threshold.color;
    ctx.beginPath();
    ctx.moveTo(left, y);
    ctx.lineTo(left + width, y);
    ctx.stroke();
    ctx.fillText(threshold.label, left + width - 4 * ratio, y - 2 * ratio);
  }
  ctx.restore();
}

export function chartOptions(props: Drawn, width: number): uPlot.Options {
  const shown = (value: number | null) =>
    value === null ? '–' : `${frenchNumber(value)} ${props.unit}`;
  const range = valueRange(props);
  return {
    width,
    height: CHART_HEIGHT,
    legend: { show: false },
    scales: {
      x: { time: true, range: [props.span.start / 1000, props.span.end / 1000] },
      y: { range: () => range },
    },
    axes: [
      {
        values: (_chart, splits) => splits.map((s) => formatDayMonth(s * 1000)),
        space: 50,
      },
      {
        label: `${props.seriesLabel} (${props.unit})`,
        values: (_chart, splits) => splits.map((s) => frenchNumber(s)),
        size: 44,
      },
    ],
    series: [
      { value: (_chart, v) => (v === null ? '–' : formatDateTime(v * 1000)) },
      {
        label: props.seriesLabel,
        stroke: LINE_COLOR,
        width: 2,
        points: { show: true, size: 5, fill: LINE_COLOR },
        value: (_chart, v) => shown(v),
      },
      {
        label: 'Hors limites',
        stroke: OUT_COLOR,
        width: 0,
        paths: () => null,
        points: { show: true, size: 10, fill: OUT_COLOR, stroke: OUT_COLOR },
        value: (_chart, v) => shown(v),
      },
    ],
    hooks: {
      drawClear: props.band ? [(chart) => drawBand(chart, props.band as TrendBand)] : [],
      draw: props.thresholds?.length
        ? [(chart) => drawThresholds(chart, props.thresholds ?? [])]
        : [],
    },
  };
}

export function chartData(points: readonly TrendPoint[]): uPlot.AlignedData {
  return [
    points.map((p) => p.time / 1000),
    points.map((p) => p.value),
    points.map((p) => (p.out ? p.value : null)),
  ];
}
