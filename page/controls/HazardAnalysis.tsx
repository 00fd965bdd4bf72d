import { useState } from 'react';
import { haccpStorage } from '@/storage';
import type { HazardRecord } from '@/storage/types';
import { formatDateTime } from '@/shell/formatters';
import { blankTextError } from '@/shell/requiredText';
import { toast } from '@/shell/toast';
import {
  Badge,
  type BadgeTone,
  Button,
  Card,
  CardContent,
  cn,
  SelectField,
  Table,
  TableBody,
  TableCell,
  TableHead,
  TableHeader,
  TableRow,
  TextareaField,
} from '@/shell/ui';
import {
  DeleteButton,
  FormCard,
  ListCard,
  LoadingCard,
  OperatorField,
  ViewHeader,
} from './ControlParts';
import {
  buildHazardDraft,
  EMPTY_HAZARD_FORM,
  findHazardType,
  findSeverity,
  HAZARD_TYPES,
  hazardActionText,
  hazardCounters,
  hazardSavedDescription,
  isHazardFormComplete,
  SEVERITIES,
  type HazardForm,
  type SeverityColour,
} from './hazardRules';
import { attemptStorage, deleteAfterAsking, failureToast, useRecordSave } from './useRecordSave';
import { useStoredList } from './useStoredList';

const LOG_TAG = 'HazardAnalysis';
const SHOWN_RECORDS = 20;
const TOAST_DURATION = 3000;
const FAILURE = failureToast(LOG_TAG, '❌ Erreur', TOAST_DURATION);

const readHazards = () => haccpStorage.getHazardRecords();

const TYPE_OPTIONS = HAZARD_TYPES.map((t) => ({
  value: t.value,
  label: `${t.sign} ${t.label} — ${t.hint}`,
}));
const SEVERITY_OPTIONS = SEVERITIES.map((s) => ({ value: s.value, label: `${s.dot} ${s.label}` }));

const severityCard: Record<SeverityColour | 'none', string> = {
  green: 'border-green-200 bg-green-50',
  yellow: 'border-yellow-200 bg-yellow-50',
  orange: 'border-orange-200 bg-orange-50',
  red: 'border-red-200 bg-red-50',
  none: 'border-slate-200 bg-slate-50',
};

const severityTone: Record<SeverityColour | 'none', BadgeTone> = {
  green: 'green',
  yellow: 'yellow',
  orange: 'orange',
  red: 'red',
  none: 'gray',
};

export function HazardAnalysis() {
  const { records, setRecords, loaded, reload } = useStoredList<HazardRecord>(readHazards, LOG_TAG);
  const [form, setForm] = useState<HazardForm>(EMPTY_HAZARD_FORM);
  const { busy, save } = useRecordSave(FAILURE);
  /** Records with a status change or delete waiting for the store. */
  const [working, setWorking] = useState<ReadonlySet<string>>(new Set());

  const setField = (field: keyof HazardForm) => (value: string) =>
    setForm((current) => ({ ...current, [field]: value }));

  const markWorking = (id: string, on: boolean) =>
    setWorking((current) => {
      const next = new Set(current);
      if (on) next.add(id);
      else next.delete(id);
      return next;
    });

  /** Runs a status change or delete of one record, holding its buttons meanwhile. */
  const whileWorking = async <T,>(id: string, work: () => Promise<T>): Promise<T> => {
    markWorking(id, true);
    try {
      return await work();
    } finally {
      markWorking(id, false);
    }
  };

  const handleSubmit = async () => {
    const draft = buildHazardDraft(form);
    if (!draft || busy) return;
    const stored = await save(
      () => haccpStorage.saveHazardRecord(draft),
      'Erreur lors de la sauvegarde',
    );
    if (!stored) return;
    const saved = stored.value;
    void reload();
    setForm(EMPTY_HAZARD_FORM);
    toast({
      title: '✅ Danger enregistré',
      description: hazardSavedDescription(
        saved?.hazardType ?? draft.hazardType,
        saved?.severity ?? draft.severity,
      ),
      duration: TOAST_DURATION,
    });
  };

  const handleToggle = async (id: string) => {
    const record = records.find((r) => r.id === id);
    if (!record || working.has(id)) return;
    const resolved = !record.resolved;
    const updated = await attemptStorage(
      FAILURE,
      () => whileWorking(id, () => haccpStorage.updateHazardRecord(id, { resolved })),
      'Erreur lors de la mise à jour',
    );
    if (!updated) return;
    setRecords((current) => current.map((r) => (r.id === id ? { ...r, resolved } : r)));
    toast({
      title: '✅ Statut mis à jour',
      description: resolved ? 'résolu' : 'en cours',
      duration: TOAST_DURATION,
    });
  };

  // The entry leaves the screen only once the store has removed it, so the
  // register never shows a deletion that did not happen.
  const handleDelete = async (id: string) => {
    if (working.has(id)) return;
    const removed = await deleteAfterAsking(FAILURE, () =>
      whileWorking(id, () => haccpStorage.deleteHazardRecord(id)),
    );
    if (removed) setRecords((current) => current.filter((r) => r.id !== id));
  };

  if (!loaded) return <LoadingCard detail="Initialisation du système de stockage..." />;

  const counters = hazardCounters(records);
  const shown = records.slice(0, SHOWN_RECORDS);
  const canSave = isHazardFormComplete(form) && !busy;

  return (
    <div className="mx-auto flex max-w-7xl flex-col gap-6">
      <ViewHeader
        title="Analyse des Dangers"
        subtitle="Identification, évaluation et gestion des dangers HACCP"
      />

      <FormCard
        title="Nouveau Danger Identifié"
        description="Enregistrer un nouveau danger ou non-conformité"
        onSubmit={() => void handleSubmit()}
        submitLabel="Enregistrer le danger"
        canSubmit={canSave}
      >
        <div className="grid gap-4 md:grid-cols-2">
          <SelectField
            id="hazard-type"
            label="Type de danger *"
            value={form.hazardType}
            onValueChange={setField('hazardType')}
            options={TYPE_OPTIONS}
            placeholder="Sélectionner le type de danger"
          />
          <SelectField
            id="hazard-severity"
            label="Gravité *"
            value={form.severity}
            onValueChange={setField('severity')}
            options={SEVERITY_OPTIONS}
            placeholder="Évaluer la gravité"
          />
        </div>
        <TextareaField
          id="hazard-description"
          label="Description du danger *"
          rows={3}
          value={form.description}
          error={blankTextError(form.description)}
          placeholder="Décrivez précisément le danger identifié..."
          onValueChange={setField('description')}
        />
        <TextareaField
          id="hazard-actions"
          label="Actions correctives mises en place"
          rows={3}
          value={form.correctiveActions}
          placeholder="Décrivez les actions correctives appliquées..."
          onValueChange={setField('correctiveActions')}
        />
        <OperatorField
          id="hazard-operator"
          value={form.operator}
          onChange={setField('operator')}
          className="md:max-w-md"
        />
      </FormCard>

      <ListCard
        title={`Historique des Dangers (${counters.total})`}
        description="Dangers identifiés et actions correctives"
        isEmpty={records.length === 0}
        emptyTitle="Aucun danger enregistré"
        emptyHint="Ajoutez votre premier danger identifié ci-dessus."
      >
        <ul className="flex flex-col gap-3 xl:hidden">
          {shown.map((record) => (
            <HazardCard
              key={record.id}
              record={record}
              busy={working.has(record.id)}
              onToggle={() => void handleToggle(record.id)}
              onDelete={() => void handleDelete(record.id)}
            />
          ))}
        </ul>
        <div className="hidden xl:block">
          <HazardTable
            records={shown}
            working={working}
            onToggle={(id) => void handleToggle(id)}
            onDelete={(id) => void handleDelete(id)}
          />
        </div>
      </ListCard>

      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <Counter caption="Total des dangers" value={counters.total} className="text-blue-700" />
        <Counter caption="En cours" value={counters.open} className="text-red-700" />
        <Counter caption="Résolus" value={counters.resolved} className="text-green-700" />
        <Counter
          caption="Critiques/Élevés"
          value={counters.criticalOrHigh}
          className="text-orange-700"
        />
      </div>
    </div>
  );
}

function Counter({
  caption,
  value,
  className,
}: {
  caption: string;
  value: number;
  className: string;
}) {
  return (
    <Card>
      <CardContent className="flex flex-col items-center gap-1 p-4 text-center sm:p-4">
        <span className={cn('text-3xl font-bold', className)}>{value}</span>
        <span data-counter className="text-sm text-slate-600">
          {caption}
        </span>
      </CardContent>
    </Card>
  );
}

function TypeBadge({ hazardType }: { hazardType: string }) {
  const type = findHazardType(hazardType);
  return <Badge tone="blue">{type ? `${type.sign} ${type.label}` : 'Inconnu'}</Badge>;
}

function SeverityBadge({ severity }: { severity: string }) {
  const grade = findSeverity(severity);
  return <Badge tone={severityTone[grade?.colour ?? 'none']}>{grade?.label ?? 'Inconnue'}</Badge>;
}

function StatusBadge({ resolved }: { resolved: boolean }) {
  return resolved ? <Badge tone="green">Résolu</Badge> : <Badge tone="red">En cours</Badge>;
}

function ToggleButton({
  resolved,
  busy,
  onClick,
}: {
  resolved: boolean;
  busy: boolean;
  onClick: () => void;
}) {
  return resolved ? (
    <Button size="sm" variant="warning" disabled={busy} onClick={onClick}>
      Rouvrir
    </Button>
  ) : (
    <Button size="sm" variant="success" disabled={busy} onClick={onClick}>
      Résoudre
    </Button>
  );
}

interface HazardCardProps {
  record: HazardRecord;
  busy: boolean;
  onToggle: () => void;
  onDelete: () => void;
}

function HazardCard({ record, busy, onToggle, onDelete }: HazardCardProps) {
  const colour = findSeverity(record.severity)?.colour ?? 'none';
  const action = hazardActionText(record);
  return (
    <li className={cn('flex flex-col gap-2 rounded-lg border p-4', severityCard[colour])}>
      <div className="flex flex-wrap items-center gap-2">
        <TypeBadge hazardType={record.hazardType} />
        <SeverityBadge severity={record.severity} />
        <StatusBadge resolved={record.resolved === true} />
      </div>
      <p className="text-sm text-slate-600">{formatDateTime(record.timestamp)}</p>
      <div className="text-sm">
        <p className="font-medium text-slate-700">Description:</p>
        <p className="break-words whitespace-pre-line text-slate-900">{record.description}</p>
      </div>
      {action && (
        <div className="text-sm">
          <p className="font-medium text-slate-700">Actions correctives:</p>
          <p className="break-words whitespace-pre-line text-slate-900">{action}</p>
        </div>
      )}
      <p className="text-sm">
        <span className="text-slate-500">Opérateur:</span> {record.operator}
      </p>
      <div className="flex items-center justify-between gap-2">
        <ToggleButton resolved={record.resolved === true} busy={busy} onClick={onToggle} />
        <DeleteButton onClick={onDelete} disabled={busy} />
      </div>
    </li>
  );
}

interface HazardTableProps {
  records: readonly HazardRecord[];
  working: ReadonlySet<string>;
  onToggle: (id: string) => void;
  onDelete: (id: string) => void;
}

function HazardTable({ records, working, onToggle, onDelete }: HazardTableProps) {
  return (
    <Table>
      <TableHeader>
        <TableRow>
          <TableHead>Date/Heure</TableHead>
          <TableHead>Type</TableHead>
          <TableHead>Gravité</TableHead>
          <TableHead>Description</TableHead>
          <TableHead>Actions Correctives</TableHead>
          <TableHead>Statut</TableHead>
          <TableHead>Opérateur</TableHead>
          <TableHead>Actions</TableHead>
        </TableRow>
      </TableHeader>
      <TableBody>
        {records.map((record) => {
          const action = hazardActionText(record);
          return (
            <TableRow key={record.id}>
              <TableCell className="whitespace-nowrap">
                {formatDateTime(record.timestamp)}
              </TableCell>
              <TableCell>
                <TypeBadge hazardType={record.hazardType} />
              </TableCell>
              <TableCell>
                <SeverityBadge severity={record.severity} />
              </TableCell>
              <TableCell className="max-w-64">
                <p className="line-clamp-2 break-words" title={record.description}>
                  {record.description}
                </p>
              </TableCell>
              <TableCell className="max-w-64">
                <p className="line-clamp-2 break-words" title={action || undefined}>
                  {action || '-'}
                </p>
              </TableCell>
              <TableCell>
                <StatusBadge resolved={record.resolved === true} />
              </TableCell>
              <TableCell>{record.operator}</TableCell>
              <TableCell>
                <div className="flex items-center gap-1">
                  <ToggleButton
                    resolved={record.resolved === true}
                    busy={working.has(record.id)}
                    onClick={() => onToggle(record.id)}
                  />
                  <DeleteButton
                    onClick={() => onDelete(record.id)}
                    disabled={working.has(record.id)}
                  />
                </div>
              </TableCell>
            </TableRow>
          );
        })}
      </TableBody>
    </Table>
  );
}
