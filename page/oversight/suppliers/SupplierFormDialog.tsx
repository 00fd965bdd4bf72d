import { blankTextError } from '@/shell/requiredText';
import { Button, Dialog, Label, Switch, TextField } from '@/shell/ui';
import type { Supplier, SupplierContact } from '@/storage';

/** The supplier as the form edits it; `products` is kept exactly as stored, even as text. */
export interface SupplierForm {
  name: string;
  category: string;
  contact: SupplierContact;
  isActive: boolean;
  products: Supplier['products'];
}

export const EMPTY_SUPPLIER_FORM: SupplierForm = {
  name: '',
  category: '',
  contact: { phone: '', email: '', address: '' },
  isActive: true,
  products: [],
};

interface SupplierFormDialogProps {
  open: boolean;
  editing: boolean;
  form: SupplierForm;
  onChange: (form: SupplierForm) => void;
  onCancel: () => void;
  onSave: () => void;
  saving: boolean;
}

export function SupplierFormDialog({
  open,
  editing,
  form,
  onChange,
  onCancel,
  onSave,
  saving,
}: SupplierFormDialogProps) {
  const setContact = (changes: Partial<SupplierContact>) =>
    onChange({ ...form, contact: { ...form.contact, ...changes } });

  return (
    <Dialog
      open={open}
      onOpenChange={(isOpen) => !isOpen && onCancel()}
      title={editing ? 'Modifier le fournisseur' : 'Nouveau fournisseur'}
      description="Saisissez les informations de base du fournisseur"
      footer={
        <>
          <Button variant="outline" onClick={onCancel}>
            Annuler
          </Button>
          <Button onClick={onSave} disabled={saving}>
            Enregistrer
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
          id="supplier-name"
          label="Nom *"
          placeholder="Ex: Fournisseur ABC"
          value={form.name}
          error={blankTextError(form.name)}
          onValueChange={(name) => onChange({ ...form, name })}
        />
        <TextField
          id="supplier-category"
          label="Catégorie"
          placeholder="Ex: Viandes, Légumes, Produits laitiers"
          value={form.category}
          onValueChange={(category) => onChange({ ...form, category })}
        />
        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
          <TextField
            id="supplier-phone"
            label="Téléphone"
            type="tel"
            placeholder="Ex: 01 23 45 67 89"
            value={form.contact.phone}
            onValueChange={(phone) => setContact({ phone })}
          />
          <TextField
            id="supplier-email"
            label="Email"
            type="email"
            placeholder="contact@fournisseur.fr"
            value={form.contact.email}
            onValueChange={(email) => setContact({ email })}
          />
        </div>
        <TextField
          id="supplier-address"
          label="Adresse"
          placeholder="Ex: 123 Rue Example, 75001 Paris"
          value={form.contact.address}
          onValueChange={(address) => setContact({ address })}
        />
        <div className="flex items-center gap-3">
          <Switch
            id="supplier-active"
            checked={form.isActive}
            onCheckedChange={(isActive) => onChange({ ...form, isActive })}
          />
          <Label htmlFor="supplier-active">Fournisseur actif</Label>
        </div>
        <button type="submit" hidden />
      </form>
    </Dialog>
  );
}
