import { Check } from 'lucide-react';
import { cn } from '@/shell/ui';

interface StepIndicatorProps {
  steps: readonly string[];
  /** 1-based current step */
  current: number;
  /** Every step shows as done (after a save). */
  allDone?: boolean;
  /** When given, a passed step can be clicked to go back to it. */
  onStepClick?: (step: number) => void;
}

/** Numbered circles joined by lines: passed steps green with a check, the current one highlighted. */
export function StepIndicator({
  steps,
  current,
  allDone = false,
  onStepClick,
}: StepIndicatorProps) {
  return (
    <ol className="flex items-start" aria-label="Étapes">
      {steps.map((label, index) => {
        const step = index + 1;
        const done = allDone || step < current;
        const active = !allDone && step === current;
        const circle = (
          <span
            className={cn(
              'flex size-9 items-center justify-center rounded-full border-2 text-sm font-bold',
              done && 'border-green-600 bg-green-600 text-white',
              active && 'border-blue-600 bg-blue-600 text-white',
              !done && !active && 'border-slate-300 bg-white text-slate-500',
            )}
          >
            {done ? <Check className="size-5" aria-hidden="true" /> : step}
          </span>
        );
        return (
          <li
            key={label}
            className="flex flex-1 flex-col items-center gap-1 text-center"
            aria-current={active ? 'step' : undefined}
          >
            <div className="flex w-full items-center">
              <span
                className={cn(
                  'h-0.5 flex-1',
                  index > 0 && (done || active) ? 'bg-green-600' : index > 0 ? 'bg-slate-200' : '',
                )}
              />
              {onStepClick && done && !allDone ? (
                <button
                  type="button"
                  className="cursor-pointer rounded-full"
                  onClick={() => onStepClick(step)}
                  aria-label={`Revenir à l'étape ${label}`}
                >
                  {circle}
                </button>
              ) : (
                circle
              )}
              <span
                className={cn(
                  'h-0.5 flex-1',
                  index < steps.length - 1 ? (done ? 'bg-green-600' : 'bg-slate-200') : '',
                )}
              />
            </div>
            <span
              className={cn(
                'text-xs sm:text-sm',
                active ? 'font-semibold text-blue-700' : 'text-slate-600',
              )}
            >
              {label}
            </span>
          </li>
        );
      })}
    </ol>
  );
}

/** The title block of a goods view. */
export function GoodsHeader({ title, subtitle }: { title: string; subtitle: string }) {
  return (
    <header>
      <h2 className="text-2xl font-bold text-slate-900">{title}</h2>
      <p className="text-slate-600">{subtitle}</p>
    </header>
  );
}
