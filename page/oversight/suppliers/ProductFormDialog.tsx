import { blankTextError } from '@/shell/requiredText';
import { Badge, Button, Checkbox, Dialog, Label, SelectField, TextField } from '@/shell/ui';
import {
  ALLERGENS,
  CONTAINER_TYPES,
  MEASUREMENT_UNITS,
  PRODUCT_CATEGORIES,
  toggleAllergen,
  type CatalogueProduct,
} from './catalogue';

/** The product being typed; the quantity stays text until it is saved. */
export interface ProductForm extends Omit<CatalogueProduct, 'quantityPerContainer'> {
  quantityText: string;
}

export const EMPTY_PRODUCT_FORM: ProductForm = {
  name: '',
  category: '',
  containerType: '',
  measurementUnit: '',
  quantityText: '',
  allergens: [],
};

interface ProductFormDialogProps {
  open: boolean;
  editing: boolean;
  form: ProductForm;
  onChange: (form: ProductForm) => void;
  onCancel: () => void;
  onSave: () => void;
  saving: boolean;
}

export function ProductFormDialog({
  open,
  editing,
  form,
  onChange,
  onCancel,
  onSave,
  saving,
}: ProductFormDialogProps) {
  return (
    <Dialog
      open={open}
      onOpenChange={(isOpen) => !isOpen && onCancel()}
      title={editing ? 'Modifier le produit' : 'Ajouter un produit'}
      description="Remplissez les informations du produit"
      size="lg"
      footer={
        <>
          <Button variant="outline" onClick={onCancel}>
            Annuler
          </Button>
          <Button onClick={onSave} disabled={saving}>
            {editing ? 'Modifier' : 'Ajouter'}
          </Button>
        </>
      }
    >
      {/* noValidate: Enter saves what was typed, as the button does, without the browser's checks. */}
      <form
        noValidate
        className="flex flex-col gap-4"
        onSubmit={(event) => {
          event.preventDefault();
          onSave();
        }}
      >
        <TextField
          id="product-name"
          label="Nom du produit *"
          placeholder="Ex: Poulet frais"
          value={form.name}
          error={blankTextError(form.name)}
          onValueChange={(name) => onChange({ ...form, name })}
        />
        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
          <SelectField
            id="product-category"
            label="Catégorie"
            placeholder="Sélectionner..."
            options={PRODUCT_CATEGORIES}
            value={form.category}
            onValueChange={(category) => onChange({ ...form, category })}
          />
          <SelectField
            id="product-container"
            label="Type de contenant"
            placeholder="Sélectionner..."
            options={CONTAINER_TYPES}
            value={form.containerType}
            onValueChange={(containerType) => onChange({ ...form, containerType })}
          />
          <SelectField
            id="product-unit"
            label="Unité de mesure"
            placeholder="Sélectionner..."
            options={MEASUREMENT_UNITS}
            value={form.measurementUnit}
            onValueChange={(measurementUnit) => onChange({ ...form, measurementUnit })}
          />
          <TextField
            id="product-quantity"
            label="Quantité par contenant"
            type="number"
            min={0}
            step={0.01}
            placeholder="Ex: 10"
            value={form.quantityText}
            onValueChange={(quantityText) => onChange({ ...form, quantityText })}
          />
        </div>
        <fieldset className="flex flex-col gap-2">
          <legend className="mb-2 text-sm font-medium text-slate-700">Allergènes présents</legend>
          <div className="grid grid-cols-1 gap-2 min-[420px]:grid-cols-2 sm:grid-cols-3">
            {ALLERGENS.map((allergen, index) => (
              <div key={allergen} className="flex items-center gap-2">
                <Checkbox
                  id={`allergen-${index}`}
                  checked={form.allergens.includes(allergen)}
                  onCheckedChange={(ticked) =>
                    onChange({
                      ...form,
                      allergens: toggleAllergen(form.allergens, allergen, ticked),
                    })
                  }
                />
                <Label htmlFor={`allergen-${index}`} className="cursor-pointer font-normal">
                  {allergen}
                </Label>
              </div>
            ))}
          </div>
          {form.allergens.length > 0 && (
            <div className="flex flex-wrap gap-1.5 pt-1" aria-label="Allergènes cochés">
              {form.allergens.map((allergen) => (
                <Badge key={allergen} tone="red">
                  {allergen}
                </Badge>
              ))}
            </div>
          )}
        </fieldset>
        <button type="submit" hidden />
      </form>
    </Dialog>
  );
}
