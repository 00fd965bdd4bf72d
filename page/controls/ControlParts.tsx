// Layout pieces shared by the daily control views, so every view reads alike.
import type { ReactNode } from 'react';
import { Trash2 } from 'lucide-react';
import { Button, Card, CardContent, Label, cn } from '@/shell/ui';

export function ViewHeader({ title, subtitle }: { title: string; subtitle: string }) {
  return (
    <header>
      <h2 className="text-2xl font-bold text-slate-900">{title}</h2>
      <p className="text-slate-600">{subtitle}</p>
    </header>
  );
}

/** A label above its control; `id` ties them together. */
export function Field({
  id,
  label,
  children,
  className,
}: {
  id: string;
  label: string;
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
