import { useState } from 'react';
import { haccpStorage, type Equipment } from '@/storage';
import { FormField, Input, Select } from '@/shell/ui';
import {
  isAcceptedTemperatureText,
  readTemperature,
  resolveTemperatureLimits,
  temperatureTextOnBlur,
} from './equipmentTemperature';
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

type EquipmentForm = Omit<Equipment, 'id'>;

const DEFAULT_FORM: EquipmentForm = {
  name: '',
  type: 'cold',
  zone: '',
  minTemp: 0,
  maxTemp: 4,
  emoji: '🧊',
  isActive: true,
};

const TYPE_OPTIONS = [
  { value: 'cold', label: 'Froid positif' },
  { value: 'freezer', label: 'Congélation' },
  { value: 'hot', label: 'Chaud' },
];

const typeLabel = (type: string) =>
  type === 'cold' ? 'Froid' : type === 'freezer' ? 'Congélation' : 'Chaud';

const operations: ReferenceOperations<Equipment, EquipmentForm> = {
  list: () => haccpStorage.getAllEquipments(),
  create: (form) => haccpStorage.saveEquipment(form),
  update: (id, changes) => haccpStorage.updateEquipment(id, changes),
  remove: (id) => haccpStorage.deleteEquipment(id),
};

const TEXTS = {
  saveError: "❌ Erreur lors de la sauvegarde de l'équipement",
  deleteQuestion: 'Êtes-vous sûr de vouloir supprimer cet équipement ?',
};

interface TemperatureFieldProps {
  id: string;
  label: string;
  placeholder: string;
  text: string;
  lastValid: number;
  onText: (text: string) => void;
  onValue: (value: number) => void;
}

/** Takes "-3,5" or "-3.5"; other keystrokes are refused; an emptied field shows its number again on leaving. */
function TemperatureField({
  id,
  label,
  placeholder,
  text,
  lastValid,
  onText,
  onValue,
}: TemperatureFieldProps) {
  return (
    <FormField id={id} label={label}>
      <Input
        id={id}
        inputMode="decimal"
        placeholder={placeholder}
        value={text}
        onChange={(event) => {
          const next = event.target.value;
          if (!isAcceptedTemperatureText(next)) return;
          onText(next);
          const value = readTemperature(next);
          if (value !== null) onValue(value);
        }}
        onBlur={() => onText(temperatureTextOnBlur(text, lastValid))}
      />
    </FormField>
  );
}

export function EquipmentTab({
  items,
  setItems,
}: {
  items: Equipment[];
  setItems: (update: Equipment[] | ((items: Equipment[]) => Equipment[])) => void;
}) {
  const kind = useReferenceKind(setItems, operations, TEXTS, DEFAULT_FORM);
  const { form, setForm } = kind;
  const [minText, setMinText] = useState(String(DEFAULT_FORM.minTemp));
  const [maxText, setMaxText] = useState(String(DEFAULT_FORM.maxTemp));

  const openNew = () => {
    setMinText(String(DEFAULT_FORM.minTemp));
    setMaxText(String(DEFAULT_FORM.maxTemp));
    kind.openNew();
  };
  const openEdit = (equipment: Equipment) => {
    setMinText(String(equipment.minTemp));
    setMaxText(String(equipment.maxTemp));
    kind.openEdit(equipment, { ...DEFAULT_FORM, ...withoutId(equipment) });
  };
  const save = () => {
    const limits = resolveTemperatureLimits(form.type, minText, maxText, form);
    void kind.save({ ...form, ...limits });
  };

  const columns: ReferenceColumn<Equipment>[] = [
    { header: 'Équipement', cell: (e: Equipment) => <NameCell emoji={e.emoji} name={e.name} /> },
    { header: 'Zone', cell: (e: Equipment) => e.zone },
    { header: 'Type', cell: (e: Equipment) => typeLabel(e.type) },
    { header: 'Températures', cell: (e: Equipment) => `${e.minTemp}°C à ${e.maxTemp}°C` },
    { header: 'Statut', cell: (e: Equipment) => <ActiveBadge active={e.isActive} /> },
    {
      header: 'Actions',
      cell: (e: Equipment) => (
        <RowActions
          name={e.name}
          active={e.isActive}
          onEdit={() => openEdit(e)}
          onDelete={() => void kind.remove(e)}
          onToggle={(active) => void kind.toggle(e, active)}
        />
      ),
    },
  ];

  return (
    <>
      <ReferenceList
        title="Équipements"
        subtitle="Gérez vos équipements"
        addLabel="Ajouter un équipement"
        emptyText="Aucun équipement"
        items={items}
        onAdd={openNew}
        columns={columns}
        renderCard={(e) => (
          <ReferenceCard
            emoji={e.emoji}
            name={e.name}
            line={`Zone: ${e.zone} • Type: ${e.type}`}
            active={e.isActive}
            onEdit={() => openEdit(e)}
            onDelete={() => void kind.remove(e)}
            onToggle={(active) => void kind.toggle(e, active)}
          />
        )}
      />
      <ReferenceFormDialog
        open={kind.dialogOpen}
        onOpenChange={kind.setDialogOpen}
        title={kind.editing ? "Modifier l'équipement" : 'Nouvel équipement'}
        description="Configurez les paramètres de l'équipement"
        active={form.isActive}
        onActiveChange={(isActive) => setForm({ ...form, isActive })}
        onSave={save}
        saving={kind.saving}
      >
        <FormField id="equipment-name" label="Nom">
          <Input
            id="equipment-name"
            placeholder="Ex: Chambre froide 1"
            value={form.name}
            onChange={(event) => setForm({ ...form, name: event.target.value })}
          />
        </FormField>
        <FormField id="equipment-type" label="Type">
          <Select
            id="equipment-type"
            value={form.type}
            onValueChange={(type) => setForm({ ...form, type })}
            options={TYPE_OPTIONS}
          />
        </FormField>
        <FormField id="equipment-zone" label="Zone">
          <Input
            id="equipment-zone"
            placeholder="Ex: Cuisine"
            value={form.zone}
            onChange={(event) => setForm({ ...form, zone: event.target.value })}
          />
        </FormField>
        <div className="grid grid-cols-2 gap-3">
          <TemperatureField
            id="equipment-min"
            label="Temp. Min (°C)"
            placeholder="-18"
            text={minText}
            lastValid={form.minTemp}
            onText={setMinText}
            onValue={(minTemp) => setForm((f) => ({ ...f, minTemp }))}
          />
          <TemperatureField
            id="equipment-max"
            label="Temp. Max (°C)"
            placeholder="4"
            text={maxText}
            lastValid={form.maxTemp}
            onText={setMaxText}
            onValue={(maxTemp) => setForm((f) => ({ ...f, maxTemp }))}
          />
        </div>
        <FormField id="equipment-emoji" label="Emoji">
          <Input
            id="equipment-emoji"
            placeholder="🧊"
            maxLength={2}
            value={form.emoji ?? ''}
            onChange={(event) => setForm({ ...form, emoji: event.target.value })}
          />
        </FormField>
      </ReferenceFormDialog>
    </>
  );
}
