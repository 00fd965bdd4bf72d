import { CheckCircle2 } from 'lucide-react';
import { formatDateTimeSeconds } from '@/shell/formatters';
import { Badge, Button } from '@/shell/ui';
import { canResolve, hasCorrectiveActions, type FollowUpFields } from './followUp';

export function FollowUpBadge({ record }: { record: FollowUpFields }) {
  return record.actionResolved === true ? (
    <Badge tone="green">Résolu</Badge>
  ) : (
    <Badge tone="amber">En attente</Badge>
  );
}

/** One chip per corrective action, in the order they were ticked. */
export function ActionChips({ actions }: { actions: readonly string[] }) {
  return (
    <ul className="flex flex-wrap gap-1.5">
      {actions.map((action) => (
        <li
          key={action}
          className="rounded-md border border-orange-200 bg-orange-50 px-2 py-0.5 text-xs text-orange-800"
        >
          {action}
        </li>
      ))}
    </ul>
  );
}

/** "Actions correctives:" above the chips; nothing when the record has none. */
export function CorrectiveActionsLine({ actions }: { actions: readonly string[] }) {
  if (actions.length === 0) return null;
  return (
    <div className="flex flex-col gap-1 text-sm">
      <span className="font-medium text-slate-700">Actions correctives:</span>
      <ActionChips actions={actions} />
    </div>
  );
}

interface FollowUpBlockProps {
  record: FollowUpFields;
  resolveLabel: string;
  onResolve: () => void;
  busy?: boolean;
}

/**
 * Corrective actions of a record with their follow-up: the badge, the chips,
 * then who resolved them and when, or the button that marks them resolved.
 */
export function FollowUpBlock({ record, resolveLabel, onResolve, busy }: FollowUpBlockProps) {
  if (!hasCorrectiveActions(record)) return null;
  return (
    <div className="flex flex-col gap-2 rounded-lg border border-slate-200 bg-slate-50 p-3">
      <div className="flex flex-wrap items-center gap-2">
        <span className="text-sm font-medium text-slate-700">Actions correctives:</span>
        <FollowUpBadge record={record} />
      </div>
      <ActionChips actions={record.correctiveActions ?? []} />
      {canResolve(record) ? (
        <Button
          size="sm"
          variant="success"
          className="self-start"
          disabled={busy}
          onClick={onResolve}
        >
          <CheckCircle2 aria-hidden="true" />
          {resolveLabel}
        </Button>
      ) : (
        <p className="text-xs text-green-700">
          ✅ Résolu le {formatDateTimeSeconds(record.resolvedAt)}
          {record.resolvedBy ? ` par ${record.resolvedBy}` : ''}
        </p>
      )}
    </div>
  );
}
