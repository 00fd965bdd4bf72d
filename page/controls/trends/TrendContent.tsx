import { useCallback, useMemo, useState } from 'react';
import { Select } from '@/shell/ui';
import { useStoredList } from '../useStoredList';
import { TrendChart } from './TrendChart';
import type { TrendChartProps } from './trendChartOptions';
import { PeriodChoice } from './TrendPanel';
import {
  TREND_PERIODS,
  trendSummary,
  trendWindow,
  type SummaryWords,
  type TimeSpan,
  type TrendPeriod,
  type TrendPoint,
} from './trendSeries';

/** What a chart follows: a piece of equipment, a fryer. */
interface Subject {
  id: string;
  name: string;
}

/** The longest period offered: no record older than its start is ever drawn. */
const LONGEST_PERIOD = Math.max(...TREND_PERIODS);

export interface TrendContentProps<S extends Subject, R> {
  /** the selectable subjects, in the order of the form */
  subjects: readonly S[];
  /** the subject chosen in the form, followed by the chart */
  chosenId: string;
  /** the records dated from `since` (epoch ms) on */
  read: (since: number) => Promise<R[]>;
  /** change events after which the records are read again */
  events: readonly string[];
  logTag: string;
  firstPeriod: TrendPeriod;
  /** label of the subject's choice, e.g. "Équipement du graphique" */
  choiceLabel: string;
  loadingText: string;
  words: SummaryWords;
  series: (records: readonly R[], subject: S, span: TimeSpan) => TrendPoint[];
  chart: (subject: S) => Pick<TrendChartProps, 'seriesLabel' | 'unit' | 'band' | 'thresholds'>;
}

/** One subject's readings over the chosen period: its choice, the period choice, the chart. */
export function TrendContent<S extends Subject, R>(props: TrendContentProps<S, R>) {
  const { subjects, chosenId, read, events, logTag, words, series, chart } = props;
  const readLongest = useCallback(
    () => read(trendWindow(LONGEST_PERIOD, new Date()).start),
    [read],
  );
  const records = useStoredList<R>(readLongest, logTag, events);
  const [days, setDays] = useState<TrendPeriod>(props.firstPeriod);
  const [shownId, setShownId] = useState(chosenId);
  // The chart follows a new choice in the form; an emptied form leaves it where it is.
  const [followed, setFollowed] = useState(chosenId);
  if (chosenId !== followed) {
    setFollowed(chosenId);
    if (chosenId) setShownId(chosenId);
  }
  const shown = subjects.find((s) => s.id === shownId) ?? subjects[0];

  const span = useMemo(() => trendWindow(days, new Date()), [days]);
  const points = useMemo(
    () => series(records.records, shown, span),
    [series, records.records, shown, span],
  );
  const drawn = useMemo(() => chart(shown), [chart, shown]);

  return (
    <>
      <div className="flex flex-col gap-3 sm:flex-row sm:items-center">
        <Select
          aria-label={props.choiceLabel}
          className="sm:w-72"
          value={shown.id}
          onValueChange={setShownId}
          options={subjects.map((s) => ({ value: s.id, label: s.name }))}
        />
        <PeriodChoice value={days} onChange={setDays} />
      </div>
      {records.loaded ? (
        <TrendChart
          points={points}
          span={span}
          {...drawn}
          summary={`${shown.name} – ${trendSummary(days, points, words)}`}
        />
      ) : (
        <p className="text-sm text-slate-500">{props.loadingText}</p>
      )}
    </>
  );
}
