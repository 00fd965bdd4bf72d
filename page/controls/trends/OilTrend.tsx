import { useMemo, useState } from 'react';
import { haccpStorage } from '@/storage';
import type { Fryer, OilRecord } from '@/storage/types';
import { Select } from '@/shell/ui';
import { useStoredList } from '../useStoredList';
import { TrendChart, type TrendThreshold } from './TrendChart';
import { PeriodChoice, TrendPanel } from './TrendPanel';
import { oilTrend, trendSummary, trendWindow, type TrendPeriod } from './trendSeries';

const RECORD_EVENTS = ['haccp-oil-records-changed'] as const;
const WORDS = { reading: ['mesure', 'mesures'], unit: '%' } as const;
const THRESHOLDS: readonly TrendThreshold[] = [
  { value: 20, label: '20 %', color: '#d97706' },
  { value: 25, label: '25 %', color: '#dc2626' },
];
const readRecords = () => haccpStorage.getOilRecords();

interface OilTrendProps {
  /** the active fryers, in the order of the form */
  fryers: readonly Fryer[];
  /** the fryer chosen in the form, followed by the chart */
  chosenId: string;
}

/** The polar-compound readings (tester and strips) of one fryer over 7, 30 or 90 days. */
export function OilTrend(props: OilTrendProps) {
  if (props.fryers.length === 0) return null;
  return <TrendPanel>{() => <OilTrendContent {...props} />}</TrendPanel>;
}

function OilTrendContent({ fryers, chosenId }: OilTrendProps) {
  const records = useStoredList<OilRecord>(readRecords, 'OilControl', RECORD_EVENTS);
  const [days, setDays] = useState<TrendPeriod>(30);
  const [shownId, setShownId] = useState(chosenId);
  // The chart follows a new choice in the form; an emptied form leaves it where it is.
  const [followed, setFollowed] = useState(chosenId);
  if (chosenId !== followed) {
    setFollowed(chosenId);
    if (chosenId) setShownId(chosenId);
  }
  const shown = fryers.find((f) => f.id === shownId) ?? fryers[0];

  const span = useMemo(() => trendWindow(days, new Date()), [days]);
  const points = useMemo(
    () => oilTrend(records.records, shown.id, span),
    [records.records, shown, span],
  );

  return (
    <>
      <div className="flex flex-col gap-3 sm:flex-row sm:items-center">
        <Select
          aria-label="Friteuse du graphique"
          className="sm:w-72"
          value={shown.id}
          onValueChange={setShownId}
          options={fryers.map((f) => ({ value: f.id, label: f.name }))}
        />
        <PeriodChoice value={days} onChange={setDays} />
      </div>
      {records.loaded ? (
        <TrendChart
          points={points}
          span={span}
          seriesLabel="Composés polaires"
          unit="%"
          thresholds={THRESHOLDS}
          summary={`${shown.name} – ${trendSummary(days, points, WORDS)}`}
        />
      ) : (
        <p className="text-sm text-slate-500">Chargement des mesures…</p>
      )}
    </>
  );
}
