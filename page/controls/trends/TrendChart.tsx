import { useEffect, useId, useRef, useState } from 'react';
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
type Drawn = Omit<TrendChartProps, 'summary'>;

const CHART_HEIGHT = 220;
const LINE_COLOR = '#2563eb';
const OUT_COLOR = '#dc2626';
const BAND_COLOR = 'rgba(22, 163, 74, 0.14)';

// uPlot is fetched the first time a chart is drawn, so opening a view never waits for it.
let uPlotLoading: Promise<typeof uPlot> | undefined;
function loadUPlot(): Promise<typeof uPlot> {
  uPlotLoading ??= Promise.all([import('uplot'), import('uplot/dist/uPlot.min.css')]).then(
    ([module]) => module.default,
  );
  return uPlotLoading;
}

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

function chartOptions(props: Drawn, width: number): uPlot.Options {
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

function chartData(points: readonly TrendPoint[]): uPlot.AlignedData {
  return [
    points.map((p) => p.time / 1000),
    points.map((p) => p.value),
    points.map((p) => (p.out ? p.value : null)),
  ];
}

/**
 * A line of readings over a period, drawn on a canvas whose width follows its
 * container, with the allowed range shaded, the limits as dashed lines, the
 * non-conforming readings as red dots and the same facts in a summary line.
 */
export function TrendChart(props: TrendChartProps) {
  const box = useRef<HTMLDivElement>(null);
  const [failed, setFailed] = useState(false);
  const summaryId = useId();
  const { points, span, seriesLabel, unit, band, thresholds } = props;
  const empty = points.length === 0;

  useEffect(() => {
    const container = box.current;
    if (empty || !container) return;
    let chart: uPlot | undefined;
    let observer: ResizeObserver | undefined;
    let closed = false;
    loadUPlot().then(
      (UPlot) => {
        if (closed) return;
        const drawn = { points, span, seriesLabel, unit, band, thresholds };
        chart = new UPlot(
          chartOptions(drawn, container.clientWidth || 320),
          chartData(points),
          container,
        );
        if (typeof ResizeObserver !== 'undefined') {
          observer = new ResizeObserver(() => {
            const width = container.clientWidth;
            if (chart && width > 0) chart.setSize({ width, height: CHART_HEIGHT });
          });
          observer.observe(container);
        }
      },
      (error: unknown) => {
        console.error('TrendChart', error);
        if (!closed) setFailed(true);
      },
    );
    return () => {
      closed = true;
      observer?.disconnect();
      chart?.destroy();
    };
  }, [empty, points, span, seriesLabel, unit, band, thresholds]);

  return (
    <figure className="flex flex-col gap-2">
      <figcaption id={summaryId} className="text-sm font-medium text-slate-700" role="status">
        {props.summary}
      </figcaption>
      {!empty && !failed && (
        <>
          <div
            ref={box}
            className="w-full min-w-0 overflow-hidden"
            role="img"
            aria-describedby={summaryId}
            data-testid="trend-canvas"
          />
          <TrendLegend {...props} />
        </>
      )}
      {failed && <p className="text-sm text-red-700">❌ Le graphique n'a pas pu être affiché.</p>}
    </figure>
  );
}

function TrendLegend({ seriesLabel, band, thresholds }: TrendChartProps) {
  return (
    <ul className="flex flex-wrap gap-x-4 gap-y-1 text-xs text-slate-600" aria-hidden="true">
      <li className="flex items-center gap-1">
        <span className="inline-block h-0.5 w-4" style={{ background: LINE_COLOR }} />
        {seriesLabel}
      </li>
      <li className="flex items-center gap-1">
        <span className="inline-block size-2.5 rounded-full" style={{ background: OUT_COLOR }} />
        Hors limites
      </li>
      {band && (
        <li className="flex items-center gap-1">
          <span
            className="inline-block h-2.5 w-4 border border-green-300"
            style={{ background: BAND_COLOR }}
          />
          Plage autorisée
        </li>
      )}
      {thresholds?.map((threshold) => (
        <li key={threshold.label} className="flex items-center gap-1">
          <span
            className="inline-block w-4 border-t-2 border-dashed"
            style={{ borderColor: threshold.color }}
          />
          {threshold.label}
        </li>
      ))}
    </ul>
  );
}
