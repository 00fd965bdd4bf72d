import { haccpStorage } from '@/storage';
import type { Equipment, TemperatureRecord } from '@/storage/types';
import type { TrendChartProps } from './trendChartOptions';
import { TrendContent } from './TrendContent';
import { TrendPanel } from './TrendPanel';
import { temperatureTrend } from './trendSeries';

const RECORD_EVENTS = ['haccp-temperature-records-changed'] as const;
const WORDS = { reading: ['relevé', 'relevés'], unit: '°C' } as const;
const readSince = (since: number) => haccpStorage.getRecordsSince('temperatures', since);
const chartOf = (shown: Equipment): Omit<TrendChartProps, 'points' | 'span' | 'summary'> => ({
  seriesLabel: 'Température',
  unit: '°C',
  band:
    shown.type === 'cold' || shown.type === 'freezer'
      ? { low: shown.minTemp, high: shown.maxTemp }
      : { low: shown.minTemp },
});

interface TemperatureTrendProps {
  /** the selectable equipment, in the order of the form */
  equipment: readonly Equipment[];
  /** the equipment chosen in the form, followed by the chart */
  chosenId: string;
}

/** The temperatures of one piece of equipment over 7, 30 or 90 days. */
export function TemperatureTrend({ equipment, chosenId }: TemperatureTrendProps) {
  if (equipment.length === 0) return null;
  return (
    <TrendPanel>
      {() => (
        <TrendContent<Equipment, TemperatureRecord>
          subjects={equipment}
          chosenId={chosenId}
          read={readSince}
          events={RECORD_EVENTS}
          logTag="EquipmentControls"
          firstPeriod={7}
          choiceLabel="Équipement du graphique"
          loadingText="Chargement des relevés…"
          words={WORDS}
          series={temperatureTrend}
          chart={chartOf}
        />
      )}
    </TrendPanel>
  );
}
