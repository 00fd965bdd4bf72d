// Layout pieces shared by the daily control views, so every view reads alike.
import type { ReactNode } from 'react';
import { Trash2 } from 'lucide-react';
import { blankTextError } from '@/shell/requiredText';
import {
  Badge,
  Button,
  ClampedText,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  cn,
  TextareaField,
  TextField,
} from '@/shell/ui';

interface HeaderTexts {
  title: string;
  subtitle: string;
}

/** The view's title; with `short`, narrow screens show the shorter texts instead. */
export function ViewHeader({ title, subtitle, short }: HeaderTexts & { short?: HeaderTexts }) {
  const header = (
    <header>
      <h2 className="text-2xl font-bold text-slate-900">{title}</h2>
      <p className="text-slate-600">{subtitle}</p>
    </header>
  );
  if (!short) return header;
  return (
    <>
      <div className="hidden md:block">{header}</div>
      <div className="md:hidden">
        <ViewHeader {...short} />
      </div>
    </>
  );
}

interface FormCardProps {
  title: string;
  description: string;
  onSubmit: () => void;
  submitLabel: string;
  canSubmit: boolean;
  /** The fields, above the submit button. */
  children: ReactNode;
}

/** The card holding a view's entry form; Enter in a field submits it like the button. */
export function FormCard({
  title,
  description,
  onSubmit,
  submitLabel,
  canSubmit,
  children,
}: FormCardProps) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>{title}</CardTitle>
        <CardDescription>{description}</CardDescription>
      </CardHeader>
      <CardContent>
        <form
          className="flex flex-col gap-4"
          onSubmit={(event) => {
            event.preventDefault();
            onSubmit();
          }}
        >
          {children}
          <Button type="submit" disabled={!canSubmit} className="w-full sm:w-auto sm:self-start">
            {submitLabel}
          </Button>
        </form>
      </CardContent>
    </Card>
  );
}

interface TextFieldProps {
  id: string;
  value: string;
  onChange: (value: string) => void;
  className?: string;
}

export function OperatorField({ id, value, onChange, className }: TextFieldProps) {
  return (
    <TextField
      id={id}
      label="Opérateur *"
      className={className}
      value={value}
      error={blankTextError(value)}
      placeholder="Nom de l'opérateur"
      onValueChange={onChange}
    />
  );
}

export function ObservationsField({ id, value, onChange }: TextFieldProps) {
  return (
    <TextareaField
      id={id}
      label="Observations (optionnel)"
      rows={2}
      value={value}
      placeholder="Observations particulières..."
      onValueChange={onChange}
    />
  );
}

/** The blue box of rules under a form. */
export function RulesNote({ title, children }: { title: string; children: ReactNode }) {
  return (
    <div className="rounded-lg border border-blue-200 bg-blue-50 p-3 text-sm text-blue-900">
      <p className="mb-1 font-semibold">{title}</p>
      {children}
    </div>
  );
}

interface ListCardProps {
  title: ReactNode;
  description?: string;
  /** Beside the title, e.g. an export button; `false` keeps the row layout while it is hidden. */
  headerAction?: ReactNode;
  /** When true, the empty state stands instead of the children. */
  isEmpty: boolean;
  emptyTitle: string;
  emptyHint: ReactNode;
  children: ReactNode;
}

/** A card listing records or reference items, with its empty state. */
export function ListCard({
  title,
  description,
  headerAction,
  isEmpty,
  emptyTitle,
  emptyHint,
  children,
}: ListCardProps) {
  const heading = (
    <>
      <CardTitle>{title}</CardTitle>
      {description && <CardDescription>{description}</CardDescription>}
    </>
  );
  return (
    <Card>
      {headerAction !== undefined ? (
        <CardHeader className="flex-row items-start justify-between gap-3">
          <div className="flex flex-col gap-1">{heading}</div>
          {headerAction}
        </CardHeader>
      ) : (
        <CardHeader>{heading}</CardHeader>
      )}
      <CardContent>
        {isEmpty ? <EmptyState title={emptyTitle} hint={emptyHint} /> : children}
      </CardContent>
    </Card>
  );
}

interface RecordCardProps {
  title: ReactNode;
  /** Under the title: the date or the kind of control, then the status badge. */
  subtitle: ReactNode;
  badge: ReactNode;
  /** Buttons at the top right. */
  actions: ReactNode;
  /** Narrower spacing between the card's blocks. */
  dense?: boolean;
  children: ReactNode;
}

/** One stored record in a history list. */
export function RecordCard({ title, subtitle, badge, actions, dense, children }: RecordCardProps) {
  return (
    <li
      className={`flex flex-col ${dense ? 'gap-2' : 'gap-3'} rounded-lg border border-slate-200 p-4`}
    >
      <div className="flex items-start justify-between gap-3">
        <div className="flex min-w-0 flex-col gap-1">
          <p className="font-semibold text-slate-900">
            {typeof title === 'string' ? (
              <ClampedText text={title} />
            ) : (
              <span className="[overflow-wrap:anywhere]">{title}</span>
            )}
          </p>
          <div className="flex flex-wrap items-center gap-2 text-sm text-slate-600">
            <span>{subtitle}</span>
            {badge}
          </div>
        </div>
        {actions}
      </div>
      {children}
    </li>
  );
}

/** The "Term: value" lines of a record card, two columns on wider screens. */
export function DetailGrid({ children }: { children: ReactNode }) {
  return <dl className="grid grid-cols-1 gap-x-4 gap-y-1 text-sm sm:grid-cols-2">{children}</dl>;
}

/** The observations under a record card's details. */
export function ObservationsNote({
  label = '📝 Observations:',
  text,
}: {
  label?: string;
  text: string;
}) {
  return (
    <div className="rounded-md bg-slate-50 p-2 text-sm text-slate-700">
      <span className="font-medium">{label}</span> {text}
    </div>
  );
}

/** An active reference item (equipment, fryer, task) offered by the form. */
export function ActiveItemCard({
  name,
  fullName,
  children,
}: {
  name: ReactNode;
  /** The name as text, shown whole on hover when the card cuts it. */
  fullName: string;
  children: ReactNode;
}) {
  return (
    <li className="flex min-w-0 flex-col gap-1 rounded-lg border border-slate-200 p-4 [overflow-wrap:anywhere]">
      <div className="flex items-start justify-between gap-2">
        <p className="min-w-0 font-semibold text-slate-900">
          <ClampedText text={fullName}>{name}</ClampedText>
        </p>
        <Badge tone="green">Actif</Badge>
      </div>
      {children}
    </li>
  );
}

export function ConformityBadge({ status }: { status: string }) {
  return status === 'conforme' ? (
    <Badge tone="green">Conforme</Badge>
  ) : (
    <Badge tone="red">Non-conforme</Badge>
  );
}

/** "Term: value" line of a record card. */
export function DetailItem({
  term,
  children,
  wide,
}: {
  term: string;
  children: ReactNode;
  wide?: boolean;
}) {
  return (
    <div className={cn('flex gap-1', wide && 'sm:col-span-2')}>
      <dt className="shrink-0 text-slate-500">{term}</dt>
      <dd className="min-w-0 break-words text-slate-900">{children}</dd>
    </div>
  );
}

export function LoadingCard({
  title = 'Chargement...',
  detail,
}: {
  title?: string;
  detail?: string;
}) {
  return (
    <Card>
      <CardContent className="flex flex-col items-center gap-1 p-6 text-center sm:p-8">
        <p className="font-medium text-slate-700">{title}</p>
        {detail && <p className="text-sm text-slate-500">{detail}</p>}
      </CardContent>
    </Card>
  );
}

export function EmptyState({ title, hint }: { title: string; hint: ReactNode }) {
  return (
    <div className="py-8 text-center text-slate-500">
      <p className="font-medium text-slate-700">{title}</p>
      <p className="text-sm">{hint}</p>
    </div>
  );
}

export function DeleteButton({ onClick, disabled }: { onClick: () => void; disabled?: boolean }) {
  return (
    <Button
      variant="ghost"
      size="icon"
      aria-label="Supprimer"
      title="Supprimer"
      className="text-red-600 hover:bg-red-50 hover:text-red-700"
      disabled={disabled}
      onClick={onClick}
    >
      <Trash2 aria-hidden="true" />
    </Button>
  );
}
