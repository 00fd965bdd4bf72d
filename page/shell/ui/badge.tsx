import type { HTMLAttributes } from 'react';
import { cn } from './cn';

/** Colour names used across the views (green = conforming, red = non-conforming, …). */
export type BadgeTone =
  | 'green'
  | 'darkGreen'
  | 'red'
  | 'amber'
  | 'yellow'
  | 'orange'
  | 'blue'
  | 'cyan'
  | 'purple'
  | 'gray';

const toneClasses: Record<BadgeTone, string> = {
  green: 'bg-green-100 text-green-800 border-green-200',
  darkGreen: 'bg-green-700 text-white border-green-700',
  red: 'bg-red-100 text-red-800 border-red-200',
  amber: 'bg-amber-100 text-amber-800 border-amber-200',
  yellow: 'bg-yellow-100 text-yellow-800 border-yellow-300',
  orange: 'bg-orange-100 text-orange-800 border-orange-300',
  blue: 'bg-blue-100 text-blue-800 border-blue-200',
  cyan: 'bg-cyan-100 text-cyan-800 border-cyan-200',
  purple: 'bg-purple-100 text-purple-800 border-purple-200',
  gray: 'bg-slate-100 text-slate-700 border-slate-200',
};

export interface BadgeProps extends HTMLAttributes<HTMLSpanElement> {
  tone?: BadgeTone;
}

export function Badge({ tone = 'gray', className, ...props }: BadgeProps) {
  return (
    <span
      className={cn(
        'inline-flex shrink-0 items-center rounded-full border px-2.5 py-0.5 text-xs font-semibold whitespace-nowrap',
        toneClasses[tone],
        className,
      )}
      {...props}
    />
  );
}
