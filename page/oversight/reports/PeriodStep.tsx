import { Button, Card, CardContent, CardDescription, CardHeader, CardTitle } from '@/shell/ui';
import { Tabs, TabsList, TabsTrigger, TextField } from '@/shell/ui';
import {
  dayFieldValue,
  endOfDay,
  parseDayField,
  periodText,
  startOfDay,
  type Period,
  type PeriodType,
} from './reportPeriod';

const PERIOD_TABS: readonly { type: PeriodType; label: string }[] = [
  { type: 'daily', label: 'Quotidien' },
  { type: 'weekly', label: 'Hebdo' },
  { type: 'monthly', label: 'Mensuel' },
  { type: 'custom', label: 'Personnalisé' },
];

interface PeriodStepProps {
  periodType: PeriodType;
  period: Period;
  onPeriodTypeChange: (type: PeriodType) => void;
  onPeriodChange: (period: Period) => void;
  onNext: () => void;
}

export function PeriodStep({
  periodType,
  period,
  onPeriodTypeChange,
  onPeriodChange,
  onNext,
}: PeriodStepProps) {
  // A cleared or half-typed field keeps the limit it had.
  const setStart = (value: string) => {
    const day = parseDayField(value);
    if (day) onPeriodChange({ ...period, start: startOfDay(day) });
  };
  const setEnd = (value: string) => {
    const day = parseDayField(value);
    if (day) onPeriodChange({ ...period, end: endOfDay(day) });
  };

  return (
    <Card>
      <CardHeader>
        <CardTitle>Sélection de la Période</CardTitle>
        <CardDescription>Choisissez la plage temporelle des données à analyser</CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        <Tabs value={periodType} onValueChange={(value) => onPeriodTypeChange(value as PeriodType)}>
          <TabsList>
            {PERIOD_TABS.map((tab) => (
              <TabsTrigger key={tab.type} value={tab.type}>
                {tab.label}
              </TabsTrigger>
            ))}
          </TabsList>
        </Tabs>
        {periodType === 'custom' && (
          <div className="grid gap-4 sm:grid-cols-2">
            <TextField
              id="report-start"
              label="Date de début"
              type="date"
              value={dayFieldValue(period.start)}
              onValueChange={setStart}
            />
            <TextField
              id="report-end"
              label="Date de fin"
              type="date"
              value={dayFieldValue(period.end)}
              onValueChange={setEnd}
            />
          </div>
        )}
        <div className="rounded-md border border-blue-200 bg-blue-50 p-3 text-sm text-blue-900">
          <p className="font-semibold">Période configurée</p>
          <p data-testid="report-period">{periodText(period)}</p>
        </div>
        <div className="flex justify-end">
          <Button onClick={onNext}>Suivant</Button>
        </div>
      </CardContent>
    </Card>
  );
}
