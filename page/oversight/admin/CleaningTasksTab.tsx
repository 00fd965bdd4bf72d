import { haccpStorage, type CleaningTask } from '@/storage';
import { Badge, SelectField, TextField } from '@/shell/ui';
import { blankTextError } from '@/shell/requiredText';
import { EmojiField } from './EmojiField';
import { ReferenceKindList } from './ReferenceList';
import { ReferenceFormDialog } from './ReferenceFormDialog';
import {
  useReferenceKind,
  type ReferenceOperations,
  type ReferenceTabProps,
} from './useReferenceKind';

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
  nameMissing: '❌ Veuillez saisir le nom de la tâche',
  deleteQuestion: 'Êtes-vous sûr de vouloir supprimer cette tâche ?',
};

export function CleaningTasksTab({ items, setItems }: ReferenceTabProps<CleaningTask>) {
  const kind = useReferenceKind({ setItems, operations, texts: TEXTS, defaults: DEFAULT_FORM });
  const { form, setForm } = kind;

  return (
    <>
      <ReferenceKindList
        title="Nettoyage"
        subtitle="Gérez vos tâches de nettoyage"
        addLabel="Ajouter une tâche"
        emptyText="Aucune tâche de nettoyage"
        items={items}
        onAdd={kind.openNew}
        nameHeader="Tâche"
        columns={[
          { header: 'Zone', cell: (t) => t.zone },
          { header: 'Fréquence', cell: (t) => frequencyLabel(t.frequency) },
          { header: 'Priorité', cell: (t) => <PriorityBadge priority={t.priority} /> },
        ]}
        cardLine={(t) => `Zone: ${t.zone} • Fréquence: ${t.frequency}`}
        actionsFor={kind.actionsFor}
      />
      <ReferenceFormDialog
        {...kind.dialog}
        title={kind.editing ? 'Modifier la tâche' : 'Nouvelle tâche'}
        description="Configurez les paramètres de la tâche de nettoyage"
      >
        <TextField
          id="task-name"
          label="Nom"
          placeholder="Ex: Nettoyage plan de travail"
          value={form.name}
          error={blankTextError(form.name)}
          onValueChange={(name) => setForm({ ...form, name })}
        />
        <TextField
          id="task-zone"
          label="Zone"
          placeholder="Ex: Cuisine"
          value={form.zone}
          onValueChange={(zone) => setForm({ ...form, zone })}
        />
        <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
          <SelectField
            id="task-frequency"
            label="Fréquence"
            value={form.frequency}
            onValueChange={(frequency) => setForm({ ...form, frequency })}
            options={FREQUENCY_OPTIONS}
          />
          <SelectField
            id="task-priority"
            label="Priorité"
            value={form.priority}
            onValueChange={(priority) => setForm({ ...form, priority })}
            options={PRIORITY_OPTIONS}
          />
        </div>
        <EmojiField
          id="task-emoji"
          placeholder="🧽"
          value={form.emoji}
          onChange={(emoji) => setForm({ ...form, emoji })}
        />
      </ReferenceFormDialog>
    </>
  );
}
