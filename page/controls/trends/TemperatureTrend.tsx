import { useMemo, useState } from 'react';
import { haccpStorage } from '@/storage';
import type { Equipment, TemperatureRecord } from '@/storage/types';
import { Select } from '@/shell/ui';
import { useStoredList } from '../useStoredList';
import { TrendChart, type TrendBand } from './TrendChart';
import { PeriodChoice, TrendPanel } from './TrendPanel';
import { temperatureTrend, trendSummary, trendWindow, type TrendPeriod } from './trendSeries';

const RECORD_EVENTS = ['haccp-temperature-records-changed'] as const;
const WORDS = { reading: ['relevé', 'relevés'], unit: '°C' } as const;
const readRecords = () => haccpStorage.getTemperatureRecords();

interface TemperatureTrendProps {
  /** the selectable equipment, in the order of the form */
  equipment: readonly Equipment[];
  /** the equipment chosen in the form, followed by the chart */
  chosenId: string;
}

/** The temperatures of one piece of equipment over 7, 30 or 90 days. */
export function TemperatureTrend(props: TemperatureTrendProps) {
  if (props.equipment.length === 0) return null;
  return <TrendPanel>{() => <TemperatureTrendContent {...props} />}</TrendPanel>;
}

function TemperatureTrendContent({ equipment, chosenId }: TemperatureTrendProps) {
  const records = useStoredList<TemperatureRecord>(readRecords, 'EquipmentControls', RECORD_EVENTS);
  const [days, setDays] = useState<TrendPeriod>(7);
  const [shownId, setShownId] = useState(chosenId);
  // The chart follows a new choice in the form; an emptied form leaves it where it is.
  const [followed, setFollowed] = useState(chosenId);
  if (chosenId !== followed) {
    setFollowed(chosenId);
    if (chosenId) setShownId(chosenId);
  }
  const shown = equipment.find((e) => e.id === shownId) ?? equipment[0];

  const span = useMemo(() => trendWindow(days, new Date()), [days]);
  const points = useMemo(
    () => temperatureTrend(records.records, shown, span),
    [records.records, shown, span],
  );
  const band = useMemo<TrendBand>(
    () =>
      shown.type === 'cold' || shown.type === 'freezer'
        ? { low: shown.minTemp, high: shown.maxTemp }
        : { low: shown.minTemp },
    [shown],
  );

  return (
    <>
      <div className="flex flex-col gap-3 sm:flex-row sm:items-center">
        <Select
          aria-label="Équipement du graphique"
          className="sm:w-72"
          value={shown.id}
          onValueChange={setShownId}
          options={equipment.map((e) => ({ value: e.id, label: e.name }))}
        />
        <PeriodChoice value={days} onChange={setDays} />
      </div>
      {records.loaded ? (
        <TrendChart
          points={points}
          span={span}
          seriesLabel="Température"
          unit="°C"
          band={band}
          summary={`${shown.name} – ${trendSummary(days, points, WORDS)}`}
        />
      ) : (
        <p className="text-sm text-slate-500">Chargement des relevés…</p>
      )}
    </>
  );
}
