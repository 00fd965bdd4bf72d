import { useEffect, useId, useRef, useState } from 'react';
import type uPlot from 'uplot';
import {
  BAND_COLOR,
  CHART_HEIGHT,
  chartData,
  chartOptions,
  LINE_COLOR,
  OUT_COLOR,
  type TrendChartProps,
} from './trendChartOptions';

export type { TrendBand, TrendThreshold } from './trendChartOptions';

// uPlot is fetched the first time a chart is drawn, so opening a view never waits for it.
let uPlotLoading: Promise<typeof uPlot> | undefined;
function loadUPlot(): Promise<typeof uPlot> {
  uPlotLoading ??= Promise.all([import('uplot'), import('uplot/dist/uPlot.min.css')]).then(
    ([module]) => module.default,
  );
  return uPlotLoading;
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
