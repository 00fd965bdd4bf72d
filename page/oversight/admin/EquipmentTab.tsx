import { useState } from 'react';
import { haccpStorage, type Equipment } from '@/storage';
import { blankTextError } from '@/shell/requiredText';
import { SelectField, TextField } from '@/shell/ui';
import {
  limitTextError,
  readTemperature,
  resolveTemperatureLimits,
  temperatureTextOnBlur,
} from './equipmentTemperature';
import { EmojiField } from './EmojiField';
import { ReferenceKindList } from './ReferenceList';
import { ReferenceFormDialog } from './ReferenceFormDialog';
import {
  useReferenceKind,
  type ReferenceOperations,
  type ReferenceTabProps,
} from './useReferenceKind';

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
  nameMissing: "❌ Veuillez saisir le nom de l'équipement",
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

/**
 * Takes the text as typed ("-3,5" or "-3.5"); a text that is no plausible
 * temperature is pointed out here and refused on saving. An emptied field
 * shows its number again on leaving.
 */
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
    <TextField
      id={id}
      label={label}
      inputMode="decimal"
      placeholder={placeholder}
      value={text}
      error={limitTextError(text)}
      onValueChange={(next) => {
        onText(next);
        const value = readTemperature(next);
        if (value !== null && limitTextError(next) === undefined) onValue(value);
      }}
      onBlur={() => onText(temperatureTextOnBlur(text, lastValid))}
    />
  );
}

export function EquipmentTab({ items, setItems }: ReferenceTabProps<Equipment>) {
  const [minText, setMinText] = useState(String(DEFAULT_FORM.minTemp));
  const [maxText, setMaxText] = useState(String(DEFAULT_FORM.maxTemp));
  const kind = useReferenceKind({
    setItems,
    operations,
    texts: TEXTS,
    defaults: DEFAULT_FORM,
    onOpen: (equipment) => {
      const shown = equipment ?? DEFAULT_FORM;
      setMinText(String(shown.minTemp));
      setMaxText(String(shown.maxTemp));
    },
    refusal: (form) => {
      const limits = resolveTemperatureLimits(form.type, minText, maxText, form);
      return 'error' in limits ? `❌ ${limits.error}` : undefined;
    },
    prepare: (form) => {
      const limits = resolveTemperatureLimits(form.type, minText, maxText, form);
      return 'error' in limits ? form : { ...form, ...limits };
    },
  });
  const { form, setForm } = kind;

  return (
    <>
      <ReferenceKindList
        title="Équipements"
        subtitle="Gérez vos équipements"
        addLabel="Ajouter un équipement"
        emptyText="Aucun équipement"
        items={items}
        onAdd={kind.openNew}
        nameHeader="Équipement"
        columns={[
          { header: 'Zone', cell: (e) => e.zone },
          { header: 'Type', cell: (e) => typeLabel(e.type) },
          { header: 'Températures', cell: (e) => `${e.minTemp}°C à ${e.maxTemp}°C` },
        ]}
        cardLine={(e) => `Zone: ${e.zone} • Type: ${e.type}`}
        actionsFor={kind.actionsFor}
      />
      <ReferenceFormDialog
        {...kind.dialog}
        title={kind.editing ? "Modifier l'équipement" : 'Nouvel équipement'}
        description="Configurez les paramètres de l'équipement"
      >
        <TextField
          id="equipment-name"
          label="Nom"
          placeholder="Ex: Chambre froide 1"
          value={form.name}
          error={blankTextError(form.name)}
          onValueChange={(name) => setForm({ ...form, name })}
        />
        <SelectField
          id="equipment-type"
          label="Type"
          value={form.type}
          onValueChange={(type) => setForm({ ...form, type })}
          options={TYPE_OPTIONS}
        />
        <TextField
          id="equipment-zone"
          label="Zone"
          placeholder="Ex: Cuisine"
          value={form.zone}
          onValueChange={(zone) => setForm({ ...form, zone })}
        />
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
        <EmojiField
          id="equipment-emoji"
          placeholder="🧊"
          value={form.emoji}
          onChange={(emoji) => setForm({ ...form, emoji })}
        />
      </ReferenceFormDialog>
    </>
  );
}
