import { haccpStorage, type Fryer } from '@/storage';
import { blankTextError } from '@/shell/requiredText';
import { temperatureRangeError } from '@/shell/temperatureRange';
import { TextField } from '@/shell/ui';
import { EmojiField } from './EmojiField';
import { ReferenceKindList } from './ReferenceList';
import { ReferenceFormDialog } from './ReferenceFormDialog';
import {
  useReferenceKind,
  type ReferenceOperations,
  type ReferenceTabProps,
} from './useReferenceKind';

/** An emptied number field gives no number, and the record keeps it empty. */
type FryerForm = Omit<Fryer, 'id' | 'oilCapacity' | 'maxOilTemp'> & {
  oilCapacity: number | undefined;
  maxOilTemp: number | undefined;
};

const DEFAULT_FORM: FryerForm = {
  name: '',
  zone: '',
  oilCapacity: 15,
  maxOilTemp: 185,
  emoji: '🍟',
  isActive: true,
};

// The store keeps an emptied number as it is: the record type does not say so.
const asStored = (form: FryerForm) => form as Omit<Fryer, 'id'>;

const operations: ReferenceOperations<Fryer, FryerForm> = {
  list: () => haccpStorage.getAllFryers(),
  create: (form) => haccpStorage.saveFryer(asStored(form)),
  update: (id, changes) => haccpStorage.updateFryer(id, changes as Partial<Fryer>),
  remove: (id) => haccpStorage.deleteFryer(id),
};

const TEXTS = {
  saveError: '❌ Erreur lors de la sauvegarde de la friteuse',
  nameMissing: '❌ Veuillez saisir le nom de la friteuse',
  deleteQuestion: 'Êtes-vous sûr de vouloir supprimer cette friteuse ?',
};

const readNumber = (text: string) => {
  const value = Number.parseFloat(text);
  return Number.isFinite(value) ? value : undefined;
};

const shown = (value: number | undefined) => (value === undefined || value === null ? '' : value);

export function FryersTab({ items, setItems }: ReferenceTabProps<Fryer>) {
  const kind = useReferenceKind({
    setItems,
    operations,
    texts: TEXTS,
    defaults: DEFAULT_FORM,
    refusal: (form) => {
      const error = temperatureRangeError(form.maxOilTemp);
      return error && `❌ Température max : ${error}`;
    },
  });
  const { form, setForm } = kind;

  return (
    <>
      <ReferenceKindList
        title="Friteuses"
        subtitle="Gérez vos friteuses"
        addLabel="Ajouter une friteuse"
        emptyText="Aucune friteuse"
        items={items}
        onAdd={kind.openNew}
        nameHeader="Friteuse"
        columns={[
          { header: 'Zone', cell: (f) => f.zone },
          { header: 'Capacité (L)', cell: (f) => `${shown(f.oilCapacity)}L` },
          { header: 'Temp. Max (°C)', cell: (f) => `${shown(f.maxOilTemp)}°C` },
        ]}
        cardLine={(f) => `Zone: ${f.zone} • Capacité: ${shown(f.oilCapacity)}L`}
        actionsFor={kind.actionsFor}
      />
      <ReferenceFormDialog
        {...kind.dialog}
        title={kind.editing ? 'Modifier la friteuse' : 'Nouvelle friteuse'}
        description="Configurez les paramètres de la friteuse"
      >
        <TextField
          id="fryer-name"
          label="Nom"
          placeholder="Ex: Friteuse 1"
          value={form.name}
          error={blankTextError(form.name)}
          onValueChange={(name) => setForm({ ...form, name })}
        />
        <TextField
          id="fryer-zone"
          label="Zone"
          placeholder="Ex: Cuisine"
          value={form.zone}
          onValueChange={(zone) => setForm({ ...form, zone })}
        />
        <TextField
          id="fryer-capacity"
          label="Capacité d'huile (L)"
          type="number"
          step="any"
          placeholder="15"
          value={shown(form.oilCapacity)}
          onValueChange={(value) => setForm({ ...form, oilCapacity: readNumber(value) })}
        />
        <TextField
          id="fryer-max-temp"
          label="Température max (°C)"
          type="number"
          step="any"
          placeholder="185"
          value={shown(form.maxOilTemp)}
          error={temperatureRangeError(form.maxOilTemp)}
          onValueChange={(value) => setForm({ ...form, maxOilTemp: readNumber(value) })}
        />
        <EmojiField
          id="fryer-emoji"
          placeholder="🍟"
          value={form.emoji}
          onChange={(emoji) => setForm({ ...form, emoji })}
        />
      </ReferenceFormDialog>
    </>
  );
}
