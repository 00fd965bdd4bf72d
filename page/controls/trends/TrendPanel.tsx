import { useState, type ReactNode } from 'react';
import { ChevronDown, TrendingUp } from 'lucide-react';
import { Card, cn } from '@/shell/ui';
import { TREND_PERIODS, type TrendPeriod } from './trendSeries';

/**
 * The "Tendance" part of a control view: closed at first, so it never stands
 * in the way of recording; its content is only built, and its data only read,
 * once opened.
 */
export function TrendPanel({ children }: { children: () => ReactNode }) {
  const [open, setOpen] = useState(false);
  return (
    <Card>
      <details open={open} onToggle={(event) => setOpen(event.currentTarget.open)}>
        <summary className="flex cursor-pointer list-none items-center gap-2 p-4 font-semibold select-none sm:px-6 [&::-webkit-details-marker]:hidden">
          <TrendingUp aria-hidden="true" className="size-5 text-blue-600" />
          <span className="flex-1">Tendance</span>
          <ChevronDown
            aria-hidden="true"
            className={cn('size-5 text-slate-500 transition-transform', open && 'rotate-180')}
          />
        </summary>
        {open && <div className="flex flex-col gap-4 px-4 pb-4 sm:px-6 sm:pb-6">{children()}</div>}
      </details>
    </Card>
  );
}

/** The 7 / 30 / 90 days choice. */
export function PeriodChoice({
  value,
  onChange,
}: {
  value: TrendPeriod;
  onChange: (days: TrendPeriod) => void;
}) {
  return (
    <div
      role="group"
      aria-label="Période"
      className="inline-flex rounded-md border border-slate-300 p-0.5"
    >
      {TREND_PERIODS.map((days) => (
        <button
          key={days}
          type="button"
          aria-pressed={days === value}
          onClick={() => onChange(days)}
          className={cn(
            'min-h-9 rounded px-3 text-sm font-medium',
            days === value ? 'bg-blue-600 text-white' : 'text-slate-700 hover:bg-slate-100',
          )}
        >
          {days} jours
        </button>
      ))}
    </div>
  );
}
