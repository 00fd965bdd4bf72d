import type {
  ComponentPropsWithRef,
  InputHTMLAttributes,
  LabelHTMLAttributes,
  ReactNode,
  TextareaHTMLAttributes,
} from 'react';
import { cn } from './cn';
import { Select, type SelectProps } from './select';

const fieldClasses =
  'w-full rounded-md border border-slate-300 bg-white px-3 text-base text-slate-900 placeholder:text-slate-400 focus-visible:border-blue-500 focus-visible:ring-2 focus-visible:ring-blue-200 focus-visible:outline-none disabled:cursor-not-allowed disabled:opacity-50 sm:text-sm';

/** A text field; `ref` reaches the input (views that move the focus themselves). */
export function Input({ className, type = 'text', ...props }: ComponentPropsWithRef<'input'>) {
  return <input type={type} className={cn(fieldClasses, 'h-10', className)} {...props} />;
}

export function Textarea({ className, ...props }: TextareaHTMLAttributes<HTMLTextAreaElement>) {
  return <textarea className={cn(fieldClasses, 'min-h-20 py-2', className)} {...props} />;
}

export function Label({ className, ...props }: LabelHTMLAttributes<HTMLLabelElement>) {
  return <label className={cn('text-sm font-medium text-slate-700', className)} {...props} />;
}

/** A label above its field; `id` is the field's id. */
export function FormField({
  id,
  label,
  children,
  className,
}: {
  id: string;
  label: ReactNode;
  children: ReactNode;
  className?: string;
}) {
  return (
    <div className={cn('flex flex-col gap-1.5', className)}>
      <Label htmlFor={id}>{label}</Label>
      {children}
    </div>
  );
}

/**
 * What the labelled fields share: `className` styles the label-and-field
 * block, `children` (hints) come under the field.
 */
interface LabelledFieldProps {
  id: string;
  label: ReactNode;
  value: string;
  onValueChange: (value: string) => void;
  className?: string;
  children?: ReactNode;
  /** Why the typed value is refused, shown under the field. */
  error?: string;
}

/** The refusal under a field, tied to it by `aria-describedby`. */
function FieldError({ id, error }: { id: string; error?: string }) {
  if (!error) return null;
  return (
    <p id={`${id}-error`} role="alert" className="text-sm font-medium text-red-600">
      {error}
    </p>
  );
}

function errorProps(id: string, error?: string) {
  return error ? { 'aria-invalid': true, 'aria-describedby': `${id}-error` } : {};
}

/** A number field may show its number as it is. */
type TextFieldProps = Omit<LabelledFieldProps, 'value'> & { value: string | number } & Omit<
    InputHTMLAttributes<HTMLInputElement>,
    keyof LabelledFieldProps | 'onChange'
  >;

/** `FormField` around an `Input` that reports its text. */
export function TextField({
  id,
  label,
  value,
  onValueChange,
  className,
  children,
  error,
  ...inputProps
}: TextFieldProps) {
  return (
    <FormField id={id} label={label} className={className}>
      <Input
        id={id}
        value={value}
        onChange={(event) => onValueChange(event.target.value)}
        {...errorProps(id, error)}
        {...inputProps}
      />
      <FieldError id={id} error={error} />
      {children}
    </FormField>
  );
}

type TextareaFieldProps = LabelledFieldProps &
  Omit<TextareaHTMLAttributes<HTMLTextAreaElement>, keyof LabelledFieldProps | 'onChange'>;

/** `FormField` around a `Textarea` that reports its text. */
export function TextareaField({
  id,
  label,
  value,
  onValueChange,
  className,
  children,
  error,
  ...textareaProps
}: TextareaFieldProps) {
  return (
    <FormField id={id} label={label} className={className}>
      <Textarea
        id={id}
        value={value}
        onChange={(event) => onValueChange(event.target.value)}
        {...errorProps(id, error)}
        {...textareaProps}
      />
      <FieldError id={id} error={error} />
      {children}
    </FormField>
  );
}

type SelectFieldProps = LabelledFieldProps & Omit<SelectProps, keyof LabelledFieldProps>;

/** `FormField` around a `Select`. */
export function SelectField({
  id,
  label,
  className,
  children,
  error,
  ...selectProps
}: SelectFieldProps) {
  return (
    <FormField id={id} label={label} className={className}>
      <Select id={id} {...errorProps(id, error)} {...selectProps} />
      <FieldError id={id} error={error} />
      {children}
    </FormField>
  );
}
