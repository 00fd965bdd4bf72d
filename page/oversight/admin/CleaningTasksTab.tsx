import { haccpStorage, type CleaningTask } from '@/storage';
import { Badge, FormField, Input, Select } from '@/shell/ui';
import {
  ActiveBadge,
  NameCell,
  ReferenceCard,
  ReferenceList,
  RowActions,
  type ReferenceColumn,
} from './ReferenceList';
import { ReferenceFormDialog } from './ReferenceFormDialog';
import { useReferenceKind, withoutId, type ReferenceOperations } from './useReferenceKind';

type CleaningTaskForm = Omit<CleaningTask, 'id'>;

const DEFAULT_FORM: CleaningTaskForm = {
  name: '',
  zone: '',
  frequency: 'daily',
  priority: 'medium',
  emoji: '🧽',
  isActive: true,
};

const FREQUENCY_OPTIONS = [
  { value: 'daily', label: 'Quotidien' },
  { value: 'weekly', label: 'Hebdomadaire' },
  { value: 'monthly', label: 'Mensuel' },
];

const PRIORITY_OPTIONS = [
  { value: 'low', label: 'Basse' },
  { value: 'medium', label: 'Moyenne' },
  { value: 'high', label: 'Haute' },
];

const frequencyLabel = (frequency: string) =>
  frequency === 'daily' ? 'Quotidien' : frequency === 'weekly' ? 'Hebdomadaire' : 'Mensuel';

function PriorityBadge({ priority }: { priority: string }) {
  if (priority === 'high') return <Badge tone="red">Haute</Badge>;
  if (priority === 'medium') return <Badge tone="amber">Moyenne</Badge>;
  return <Badge tone="blue">Basse</Badge>;
}

const operations: ReferenceOperations<CleaningTask, CleaningTaskForm> = {
  list: () => haccpStorage.getAllCleaningTasks(),
  create: (form) => haccpStorage.saveCleaningTask(form),
  update: (id, changes) => haccpStorage.updateCleaningTask(id, changes),
  remove: (id) => haccpStorage.deleteCleaningTask(id),
};

const TEXTS = {
  saveError: '❌ Erreur lors de la sauvegarde de la tâche',
  deleteQuestion: 'Êtes-vous sûr de vouloir supprimer cette tâche ?',
};

export function CleaningTasksTab({
  items,
  setItems,
}: {
  items: CleaningTask[];
  setItems: (update: CleaningTask[] | ((items: CleaningTask[]) => CleaningTask[])) => void;
}) {
  const kind = useReferenceKind(setItems, operations, TEXTS, DEFAULT_FORM);
  const { form, setForm } = kind;

  const openEdit = (task: CleaningTask) => {
    kind.openEdit(task, { ...DEFAULT_FORM, ...withoutId(task) });
  };

  const columns: ReferenceColumn<CleaningTask>[] = [
    { header: 'Tâche', cell: (t) => <NameCell emoji={t.emoji} name={t.name} /> },
    { header: 'Zone', cell: (t) => t.zone },
    { header: 'Fréquence', cell: (t) => frequencyLabel(t.frequency) },
    { header: 'Priorité', cell: (t) => <PriorityBadge priority={t.priority} /> },
    { header: 'Statut', cell: (t) => <ActiveBadge active={t.isActive} /> },
    {
      header: 'Actions',
      cell: (t) => (
        <RowActions
          name={t.name}
          active={t.isActive}
          onEdit={() => openEdit(t)}
          onDelete={() => void kind.remove(t)}
          onToggle={(active) => void kind.toggle(t, active)}
        />
      ),
    },
  ];

  return (
    <>
      <ReferenceList
        title="Nettoyage"
        subtitle="Gérez vos tâches de nettoyage"
        addLabel="Ajouter une tâche"
        emptyText="Aucune tâche de nettoyage"
        items={items}
        onAdd={kind.openNew}
        columns={columns}
        renderCard={(t) => (
          <ReferenceCard
            emoji={t.emoji}
            name={t.name}
            line={`Zone: ${t.zone} • Fréquence: ${t.frequency}`}
            active={t.isActive}
            onEdit={() => openEdit(t)}
            onDelete={() => void kind.remove(t)}
            onToggle={(active) => void kind.toggle(t, active)}
          />
        )}
      />
      <ReferenceFormDialog
        open={kind.dialogOpen}
        onOpenChange={kind.setDialogOpen}
        title={kind.editing ? 'Modifier la tâche' : 'Nouvelle tâche'}
        description="Configurez les paramètres de la tâche de nettoyage"
        active={form.isActive}
        onActiveChange={(isActive) => setForm({ ...form, isActive })}
        onSave={() => void kind.save(form)}
        saving={kind.saving}
      >
        <FormField id="task-name" label="Nom">
          <Input
            id="task-name"
            placeholder="Ex: Nettoyage plan de travail"
            value={form.name}
            onChange={(event) => setForm({ ...form, name: event.target.value })}
          />
        </FormField>
        <FormField id="task-zone" label="Zone">
          <Input
            id="task-zone"
            placeholder="Ex: Cuisine"
            value={form.zone}
            onChange={(event) => setForm({ ...form, zone: event.target.value })}
          />
        </FormField>
        <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
          <FormField id="task-frequency" label="Fréquence">
            <Select
              id="task-frequency"
              value={form.frequency}
              onValueChange={(frequency) => setForm({ ...form, frequency })}
              options={FREQUENCY_OPTIONS}
            />
          </FormField>
          <FormField id="task-priority" label="Priorité">
            <Select
              id="task-priority"
              value={form.priority}
              onValueChange={(priority) => setForm({ ...form, priority })}
              options={PRIORITY_OPTIONS}
            />
          </FormField>
        </div>
        <FormField id="task-emoji" label="Emoji">
          <Input
            id="task-emoji"
            placeholder="🧽"
            maxLength={2}
            value={form.emoji ?? ''}
            onChange={(event) => setForm({ ...form, emoji: event.target.value })}
          />
        </FormField>
      </ReferenceFormDialog>
    </>
  );
}
