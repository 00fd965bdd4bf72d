import { useState, type ReactNode } from 'react';
import { Camera, Plus, X } from 'lucide-react';
import {
  Badge,
  Button,
  Checkbox,
  Input,
  Label,
  SelectField,
  TextareaField,
  TextField,
} from '@/shell/ui';
import { PhotoThumbnail } from '@/oversight/photos';
import {
  addCustomAllergen,
  CATEGORIES,
  CONTAINER_TYPES,
  MEASUREMENT_UNITS,
  RECEPTION_ALLERGENS,
  totalHint,
  withQuantities,
  type ProductEntry,
} from './receptionRules';

/** A red asterisk after a required field's label. */
export function Required({ children }: { children: ReactNode }) {
  return (
    <>
      {children} <span className="text-red-600">*</span>
    </>
  );
}

/** A form list that keeps a value it does not offer (taken from a supplier's catalogue). */
function withCurrent(options: readonly { value: string; label: string }[], value: string) {
  return value && !options.some((o) => o.value === value)
    ? [...options, { value, label: value }]
    : options;
}

interface ProductFieldsProps {
  /** Prefix of the fields' ids: the add and edit cards may both be on screen. */
  idPrefix: string;
  entry: ProductEntry;
  onChange: (next: (current: ProductEntry) => ProductEntry) => void;
  /** Placeholder of the per-container field. */
  perContainerPlaceholder: string;
  labelMode: boolean;
  onLabelModeChange: (labelMode: boolean) => void;
  onTakePhoto: () => void;
}

/** The fields of a product line: the entry card and the edit card show the same ones. */
export function ProductFields({
  idPrefix,
  entry,
  onChange,
  perContainerPlaceholder,
  labelMode,
  onLabelModeChange,
  onTakePhoto,
}: ProductFieldsProps) {
  const [customAllergen, setCustomAllergen] = useState('');
  const set = (field: keyof ProductEntry) => (value: string) =>
    onChange((current) => ({ ...current, [field]: value }));
  const setQuantity = (field: 'quantity' | 'quantityPerContainer') => (value: string) =>
    onChange((current) => withQuantities(current, { [field]: value }));
  const setContainer = (value: string) =>
    onChange((current) => ({ ...current, containerType: value, unit: value }));
  const toggleAllergen = (allergen: string, ticked: boolean) =>
    onChange((current) => ({
      ...current,
      allergens: ticked
        ? [...current.allergens.filter((a) => a !== allergen), allergen]
        : current.allergens.filter((a) => a !== allergen),
    }));
  const addCustom = () => {
    onChange((current) => ({
      ...current,
      allergens: addCustomAllergen(current.allergens, customAllergen),
    }));
    setCustomAllergen('');
  };
  const removePhoto = (index: number) =>
    onChange((current) => ({ ...current, photos: current.photos.filter((_, i) => i !== index) }));
  const hint = totalHint(entry);
  const id = (name: string) => `${idPrefix}-${name}`;

  return (
    <div className="flex flex-col gap-4">
      <div className="grid gap-4 md:grid-cols-2">
        <TextField
          id={id('name')}
          label={<Required>Nom du produit</Required>}
          value={entry.name}
          placeholder="Ex: Steaks hachés"
          onValueChange={set('name')}
        />
        <SelectField
          id={id('category')}
          label={<Required>Catégorie</Required>}
          value={entry.category}
          placeholder="Choisir une catégorie"
          options={withCurrent(CATEGORIES, entry.category)}
          onValueChange={set('category')}
        />
        <TextField
          id={id('lot')}
          label={<Required>N° de lot</Required>}
          value={entry.lotNumber}
          placeholder="Ex: LOT240115"
          onValueChange={set('lotNumber')}
        />
        <div className="grid grid-cols-2 gap-3">
          <TextField
            id={id('dlc')}
            label="DLC"
            type="date"
            value={entry.dlc}
            onValueChange={set('dlc')}
          />
          <TextField
            id={id('ddm')}
            label="DDM"
            type="date"
            value={entry.ddm}
            onValueChange={set('ddm')}
          />
        </div>
        <TextField
          id={id('temperature')}
          label={<Required>Température (°C)</Required>}
          type="number"
          step="0.1"
          inputMode="decimal"
          value={entry.temperature}
          placeholder="Ex: 2.5"
          onValueChange={set('temperature')}
        />
        <TextField
          id={id('quantity')}
          label={<Required>Quantité</Required>}
          type="number"
          step="0.01"
          inputMode="decimal"
          value={entry.quantity}
          placeholder="Ex: 10.5"
          onValueChange={setQuantity('quantity')}
        />
        <SelectField
          id={id('container')}
          label={<Required>Type de contenant</Required>}
          value={entry.containerType}
          placeholder="Choisir un type"
          options={withCurrent(CONTAINER_TYPES, entry.containerType)}
          onValueChange={setContainer}
        />
        <SelectField
          id={id('unit')}
          label={<Required>Unité de mesure</Required>}
          value={entry.measurementUnit}
          placeholder="Choisir une unité"
          options={withCurrent(MEASUREMENT_UNITS, entry.measurementUnit)}
          onValueChange={set('measurementUnit')}
        />
        <TextField
          id={id('per-container')}
          label={
            <>
              Quantité par contenant <span className="text-slate-500">(optionnel)</span>
            </>
          }
          type="number"
          step="0.01"
          inputMode="decimal"
          value={entry.quantityPerContainer}
          placeholder={perContainerPlaceholder}
          onValueChange={setQuantity('quantityPerContainer')}
          className="md:col-span-2"
        >
          {hint && <p className="text-sm font-medium text-blue-700">{hint}</p>}
          <p className="text-xs text-slate-500">
            Exemple: 1 meule = 35 kg, 1 carton = 30 pièces, 1 bouteille = 5 L
          </p>
        </TextField>
      </div>
      <TextareaField
        id={id('observations')}
        label="Observations"
        rows={2}
        value={entry.observations}
        placeholder="Observations sur le produit..."
        onValueChange={set('observations')}
      />

      <section className="flex flex-col gap-3 rounded-lg border border-slate-200 p-3">
        <Label>Photos du produit ({entry.photos.length})</Label>
        <div className="flex flex-wrap items-center gap-3">
          <Button size="lg" onClick={onTakePhoto} disabled={!entry.name.trim()}>
            <Camera /> Prendre une photo
          </Button>
          <label className="flex min-h-12 cursor-pointer items-center gap-2 text-sm">
            <Checkbox
              checked={labelMode}
              onCheckedChange={onLabelModeChange}
              aria-label="Étiquette (texte)"
            />
            Étiquette (texte)
          </label>
        </div>
        {entry.photos.length > 0 && (
          <div className="flex flex-wrap gap-3" data-testid="entry-photos">
            {entry.photos.map((photo, index) => (
              <div key={`${photo}-${index}`} className="relative">
                <PhotoThumbnail photoPath={photo} alt={`Photo ${index + 1}`} className="size-24" />
                <button
                  type="button"
                  aria-label={`Retirer la photo ${index + 1}`}
                  onClick={() => removePhoto(index)}
                  className="absolute -top-2 -right-2 flex size-8 cursor-pointer items-center justify-center rounded-full bg-red-600 text-white shadow"
                >
                  <X className="size-4" aria-hidden="true" />
                </button>
              </div>
            ))}
          </div>
        )}
      </section>

      <section className="flex flex-col gap-3 rounded-lg border border-amber-200 bg-amber-50/50 p-3">
        <Label>Allergènes présents dans le produit</Label>
        <div className="grid grid-cols-1 gap-1 sm:grid-cols-2 lg:grid-cols-3">
          {RECEPTION_ALLERGENS.map((allergen) => (
            <label
              key={allergen}
              className="flex min-h-11 cursor-pointer items-center gap-3 text-sm"
            >
              <Checkbox
                checked={entry.allergens.includes(allergen)}
                onCheckedChange={(ticked) => toggleAllergen(allergen, ticked)}
                className="size-6"
              />
              {allergen}
            </label>
          ))}
        </div>
        <Label htmlFor={id('custom-allergen')}>Autre allergène (non listé)</Label>
        <div className="flex gap-2">
          <Input
            id={id('custom-allergen')}
            value={customAllergen}
            placeholder="Ex: Pignons de pin, Graines de pavot..."
            onChange={(event) => setCustomAllergen(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') {
                event.preventDefault();
                addCustom();
              }
            }}
            className="h-12"
          />
          <Button size="lg" variant="outline" onClick={addCustom} aria-label="Ajouter l'allergène">
            <Plus />
          </Button>
        </div>
        <p className="text-xs text-slate-500">
          Appuyez sur Entrée ou cliquez sur + pour ajouter un allergène personnalisé
        </p>
        {entry.allergens.length > 0 && (
          <div className="flex flex-col gap-2">
            <p className="text-sm font-medium">Allergènes sélectionnés:</p>
            <div className="flex flex-wrap gap-2">
              {entry.allergens.map((allergen) => (
                <button
                  key={allergen}
                  type="button"
                  className="cursor-pointer"
                  onClick={() => toggleAllergen(allergen, false)}
                >
                  <Badge tone="red" className="px-3 py-1.5 text-sm">
                    ⚠️ {allergen}
                  </Badge>
                </button>
              ))}
            </div>
            <p className="text-xs text-slate-500">Cliquez sur un allergène pour le retirer</p>
          </div>
        )}
        <p className="text-xs text-amber-800">
          ⚠️ Obligation réglementaire: Tous les allergènes doivent être identifiés et documentés
          pour la traçabilité HACCP.
        </p>
      </section>
    </div>
  );
}
