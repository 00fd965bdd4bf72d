import type { SelectHTMLAttributes } from 'react';
import { ChevronDown } from 'lucide-react';
import { cn } from './cn';

export interface SelectOption {
  value: string;
  label: string;
  /** Shown but not choosable, e.g. "Aucun équipement configuré". */
  disabled?: boolean;
}

export interface SelectProps extends Omit<SelectHTMLAttributes<HTMLSelectElement>, 'onChange'> {
  value: string;
  onValueChange: (value: string) => void;
  options: readonly SelectOption[];
  /** First entry with an empty value, e.g. "Sélectionner...". */
  placeholder?: string;
}

/**
 * A choice list built on the native select: it accepts an empty entry, works
 * the same in both web views and opens the system picker on touch screens.
 */
export function Select({
  value,
  onValueChange,
  options,
  placeholder,
  className,
  ...props
}: SelectProps) {
  return (
    <div className={cn('relative', className)}>
      <select
        value={value}
        onChange={(event) => onValueChange(event.target.value)}
        className="h-10 w-full cursor-pointer appearance-none rounded-md border border-slate-300 bg-white pr-9 pl-3 text-base text-slate-900 focus-visible:border-blue-500 focus-visible:ring-2 focus-visible:ring-blue-200 focus-visible:outline-none disabled:cursor-not-allowed disabled:opacity-50 sm:text-sm"
        {...props}
      >
        {placeholder !== undefined && <option value="">{placeholder}</option>}
        {options.map((option) => (
          <option key={option.value} value={option.value} disabled={option.disabled}>
            {option.label}
          </option>
        ))}
      </select>
      <ChevronDown
        aria-hidden="true"
        className="pointer-events-none absolute top-1/2 right-3 size-4 -translate-y-1/2 text-slate-500"
      />
    </div>
  );
}
