import { useState } from 'react';
import { CheckCircle2 } from 'lucide-react';
import { haccpStorage } from '@/storage';
import type { CleaningRecord, CleaningTask } from '@/storage/types';
import { formatDateTime } from '@/shell/formatters';
import type { SectionViewProps } from '@/shell/sections';
import { toast } from '@/shell/toast';
import { Badge, SelectField, type SelectOption } from '@/shell/ui';
import {
  activeTasks,
  buildCleaningRecord,
  EMPTY_CLEANING_FORM,
  frequencyLabel,
  isCleaningDone,
  isCleaningFormComplete,
  type CleaningForm,
} from './cleaningRules';
import {
  ActiveItemCard,
  DeleteButton,
  DetailItem,
  FormCard,
  ListCard,
  LoadingCard,
  ObservationsField,
  OperatorField,
  RecordCard,
  ViewHeader,
} from './ControlParts';
import { deleteAfterAsking, failureToast, useRecordSave } from './useRecordSave';
import { usePreselection } from './usePreselection';
import { useStoredList } from './useStoredList';

const LOG_TAG = 'CleaningSchedule';
const TASK_EVENTS = ['haccp-cleaning-tasks-changed'] as const;
const SHOWN_RECORDS = 8;
const TOAST_DURATION = 3000;
const FAILURE = failureToast(LOG_TAG, '❌ Erreur', TOAST_DURATION);

const readTasks = () => haccpStorage.getCleaningTasks();
const readRecords = () => haccpStorage.getRecentRecords('cleanings', SHOWN_RECORDS);

function AdminHint({ lead, tail }: { lead: string; tail: string }) {
  return (
    <>
      {lead} <strong>Admin → Tâches</strong> {tail}
    </>
  );
}

export function CleaningSchedule({ initialSelection }: Partial<SectionViewProps> = {}) {
  const tasks = useStoredList<CleaningTask>(readTasks, LOG_TAG, TASK_EVENTS);
  const executions = useStoredList<CleaningRecord>(readRecords, LOG_TAG);
  const [form, setForm] = useState<CleaningForm>(EMPTY_CLEANING_FORM);
  const { busy, save } = useRecordSave(FAILURE);

  const active = activeTasks(tasks.records);
  usePreselection(
    initialSelection && 'taskId' in initialSelection ? initialSelection.taskId : undefined,
    active,
    tasks.loaded && executions.loaded,
    (taskId) => setForm((current) => ({ ...current, taskId })),
  );
  const taskOptions: SelectOption[] =
    active.length > 0
      ? active.map((task) => ({
          value: task.id,
          label: `🧽 ${task.name} (${frequencyLabel(task.frequency)})`,
        }))
      : [{ value: 'none', label: 'Aucune tâche de nettoyage configurée', disabled: true }];

  const setField = (field: keyof CleaningForm) => (value: string) =>
    setForm((current) => ({ ...current, [field]: value }));

  const handleSubmit = async () => {
    if (busy || !isCleaningFormComplete(form, tasks.records)) return;
    const record = buildCleaningRecord(form, tasks.records, new Date());
    if (!record) return;
    const stored = await save(
      () => haccpStorage.saveCleaningRecord(record),
      'Erreur lors de la sauvegarde',
    );
    if (!stored) return;
    void executions.reload();
    setForm(EMPTY_CLEANING_FORM);
    toast({
      title: '✅ Contrôle effectué',
      description: `${record.taskName} - Terminée`,
      duration: TOAST_DURATION,
    });
  };

  const handleDelete = async (id: string) => {
    if (await deleteAfterAsking(FAILURE, () => haccpStorage.deleteCleaningRecord(id)))
      void executions.reload();
  };

  if (!tasks.loaded || !executions.loaded) {
    return (
      <LoadingCard
        title="Chargement des tâches..."
        detail="Initialisation du système de stockage..."
      />
    );
  }

  const canSave = isCleaningFormComplete(form, tasks.records) && !busy;

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-6">
      <ViewHeader
        title="Planning de Nettoyage"
        subtitle="Gestion et suivi des tâches de nettoyage et désinfection"
      />

      <FormCard
        title="Nouvelle Tâche de Nettoyage"
        description="Enregistrer l'exécution d'une tâche de nettoyage"
        onSubmit={() => void handleSubmit()}
        submitLabel="Enregistrer la tâche"
        canSubmit={canSave}
      >
        <div className="grid gap-4 md:grid-cols-2">
          <SelectField
            id="cleaning-task"
            label="Tâche de nettoyage *"
            value={form.taskId}
            onValueChange={setField('taskId')}
            options={taskOptions}
            placeholder="Sélectionner une tâche"
          >
            {active.length === 0 && (
              <p className="text-sm text-amber-700">
                <AdminHint
                  lead="Aucune tâche de nettoyage configurée. Allez dans"
                  tail="pour ajouter des tâches."
                />
              </p>
            )}
          </SelectField>
          <OperatorField
            id="cleaning-operator"
            value={form.operator}
            onChange={setField('operator')}
          />
        </div>
        <ObservationsField
          id="cleaning-observations"
          value={form.observations}
          onChange={setField('observations')}
        />
      </FormCard>

      <ListCard
        title="Dernières Tâches de Nettoyage"
        description="Dernières tâches de nettoyage effectuées"
        isEmpty={executions.records.length === 0}
        emptyTitle="Aucune tâche enregistrée"
        emptyHint="Ajoutez votre première tâche de nettoyage ci-dessus."
      >
        <ul className="flex flex-col gap-3">
          {executions.records.slice(0, SHOWN_RECORDS).map((record) => (
            <RecordCard
              key={record.id}
              dense
              title={record.taskName}
              subtitle={formatDateTime(record.timestamp)}
              badge={<CleaningStatusBadge status={record.status} />}
              actions={<DeleteButton onClick={() => void handleDelete(record.id)} />}
            >
              <dl className="flex flex-col gap-1 text-sm">
                <DetailItem term="Opérateur:">{record.operator}</DetailItem>
                {record.observations && (
                  <DetailItem term="Observations:">{record.observations}</DetailItem>
                )}
              </dl>
            </RecordCard>
          ))}
        </ul>
      </ListCard>

      <ListCard
        title={`Tâches de Nettoyage Configurées (${active.length})`}
        isEmpty={active.length === 0}
        emptyTitle="Aucune tâche de nettoyage configurée."
        emptyHint={
          <AdminHint lead="Allez dans l'onglet" tail="pour ajouter des tâches de nettoyage." />
        }
      >
        <ul className="grid gap-3 md:grid-cols-2">
          {active.map((task) => (
            <ActiveItemCard key={task.id} name={<>🧽 {task.name}</>} fullName={task.name}>
              <p className="text-sm text-slate-600">Zone: {task.zone}</p>
              <p className="text-sm text-slate-600">Fréquence: {frequencyLabel(task.frequency)}</p>
              {task.description && <p className="text-sm text-slate-500">{task.description}</p>}
            </ActiveItemCard>
          ))}
        </ul>
      </ListCard>
    </div>
  );
}

function CleaningStatusBadge({ status }: { status: string }) {
  return isCleaningDone(status) ? (
    <Badge tone="green" className="gap-1">
      <CheckCircle2 className="size-3.5" aria-hidden="true" />
      Terminée
    </Badge>
  ) : (
    <Badge tone="amber">⏳ En attente</Badge>
  );
}
