import { haccpStorage } from '@/storage';
import type { Fryer, OilRecord } from '@/storage/types';
import type { TrendThreshold } from './TrendChart';
import type { TrendChartProps } from './trendChartOptions';
import { TrendContent } from './TrendContent';
import { TrendPanel } from './TrendPanel';
import { oilTrend, type TimeSpan } from './trendSeries';

const RECORD_EVENTS = ['haccp-oil-records-changed'] as const;
const WORDS = { reading: ['mesure', 'mesures'], unit: '%' } as const;
const THRESHOLDS: readonly TrendThreshold[] = [
  { value: 20, label: '20 %', color: '#d97706' },
  { value: 25, label: '25 %', color: '#dc2626' },
];
const CHART: Omit<TrendChartProps, 'points' | 'span' | 'summary'> = {
  seriesLabel: 'Composés polaires',
  unit: '%',
  thresholds: THRESHOLDS,
};
const readSince = (since: number) => haccpStorage.getRecordsSince('oils', since);
const chartOf = () => CHART;
const seriesOf = (records: readonly OilRecord[], fryer: Fryer, span: TimeSpan) =>
  oilTrend(records, fryer.id, span);

interface OilTrendProps {
  /** the active fryers, in the order of the form */
  fryers: readonly Fryer[];
  /** the fryer chosen in the form, followed by the chart */
  chosenId: string;
}

/** The polar-compound readings (tester and strips) of one fryer over 7, 30 or 90 days. */
export function OilTrend({ fryers, chosenId }: OilTrendProps) {
  if (fryers.length === 0) return null;
  return (
    <TrendPanel>
      {() => (
        <TrendContent<Fryer, OilRecord>
          subjects={fryers}
          chosenId={chosenId}
          read={readSince}
          events={RECORD_EVENTS}
          logTag="OilControl"
          firstPeriod={30}
          choiceLabel="Friteuse du graphique"
          loadingText="Chargement des mesures…"
          words={WORDS}
          series={seriesOf}
          chart={chartOf}
        />
      )}
    </TrendPanel>
  );
}
