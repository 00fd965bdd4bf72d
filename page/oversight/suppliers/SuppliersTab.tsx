import { useState } from 'react';
import { Package, Pencil, Trash2 } from 'lucide-react';
import { haccpStorage, type Supplier } from '@/storage';
import { isBlank } from '@/shell/requiredText';
import { Badge, Button, ClampedText, confirmAction, showMessage } from '@/shell/ui';
import {
  ActiveBadge,
  NameCell,
  ReferenceList,
  RowActions,
  type ReferenceColumn,
} from '../admin/ReferenceList';
import { reloadList } from '../admin/useReferenceKind';
import { countProducts, parseCatalogue, readQuantity, type CatalogueProduct } from './catalogue';
import { ProductCatalogDialog } from './ProductCatalogDialog';
import { EMPTY_PRODUCT_FORM, ProductFormDialog, type ProductForm } from './ProductFormDialog';
import { EMPTY_SUPPLIER_FORM, SupplierFormDialog, type SupplierForm } from './SupplierFormDialog';

type SetSuppliers = (update: Supplier[] | ((items: Supplier[]) => Supplier[])) => void;

function toSupplierForm(supplier: Supplier): SupplierForm {
  return {
    name: supplier.name ?? '',
    category: supplier.category ?? '',
    contact: { ...EMPTY_SUPPLIER_FORM.contact, ...supplier.contact },
    isActive: supplier.isActive,
    products: supplier.products,
  };
}

function toProductForm(product: CatalogueProduct): ProductForm {
  const { quantityPerContainer, ...fields } = product;
  return { ...fields, quantityText: quantityPerContainer ? String(quantityPerContainer) : '' };
}

function ContactLines({ supplier }: { supplier: Supplier }) {
  const { phone, email } = supplier.contact ?? {};
  return (
    <div className="flex flex-col text-sm">
      {phone && <span>📞 {phone}</span>}
      {email && <span className="break-all">✉️ {email}</span>}
    </div>
  );
}

/** Suppliers with their product catalogues, offered by the goods reception. */
export function SuppliersTab({ items, setItems }: { items: Supplier[]; setItems: SetSuppliers }) {
  const [supplierForm, setSupplierForm] = useState<SupplierForm>(EMPTY_SUPPLIER_FORM);
  const [editingSupplierId, setEditingSupplierId] = useState<string | null>(null);
  const [supplierDialogOpen, setSupplierDialogOpen] = useState(false);
  const [catalogueSupplierId, setCatalogueSupplierId] = useState<string | null>(null);
  const [productForm, setProductForm] = useState<ProductForm>(EMPTY_PRODUCT_FORM);
  const [editingProductIndex, setEditingProductIndex] = useState<number | null>(null);
  const [productDialogOpen, setProductDialogOpen] = useState(false);
  const [saving, setSaving] = useState(false);

  // The catalogue follows the reloaded list, so it always shows what is stored.
  const catalogueSupplier = items.find((s) => s.id === catalogueSupplierId) ?? null;
  const catalogue = catalogueSupplier ? parseCatalogue(catalogueSupplier.products) : [];

  const reload = () => reloadList(() => haccpStorage.getAllSuppliers(), setItems);

  const closeSupplierForm = () => {
    setSupplierDialogOpen(false);
    setSupplierForm(EMPTY_SUPPLIER_FORM);
    setEditingSupplierId(null);
  };

  const openNewSupplier = () => {
    setEditingSupplierId(null);
    setSupplierForm(EMPTY_SUPPLIER_FORM);
    setSupplierDialogOpen(true);
  };

  const openEditSupplier = (supplier: Supplier) => {
    setEditingSupplierId(supplier.id);
    setSupplierForm(toSupplierForm(supplier));
    setSupplierDialogOpen(true);
  };

  /** The save's own result is reported; a failed reload afterwards is only logged. */
  const saveSupplier = async () => {
    if (isBlank(supplierForm.name)) {
      showMessage('❌ Veuillez saisir le nom du fournisseur');
      return;
    }
    setSaving(true);
    try {
      if (editingSupplierId) await haccpStorage.updateSupplier(editingSupplierId, supplierForm);
      else await haccpStorage.saveSupplier({ ...supplierForm, products: [] });
    } catch (error) {
      console.error('AdminPanel', error);
      showMessage('❌ Erreur lors de la sauvegarde du fournisseur');
      setSaving(false);
      return;
    }
    closeSupplierForm();
    setSaving(false);
    await reload();
  };

  const toggleSupplier = async (supplier: Supplier, isActive: boolean) => {
    try {
      await haccpStorage.updateSupplier(supplier.id, { isActive });
      setItems((list) => list.map((s) => (s.id === supplier.id ? { ...s, isActive } : s)));
    } catch (error) {
      console.error('AdminPanel', error);
      await reload();
    }
  };

  const deleteSupplier = async (supplier: Supplier) => {
    if (!confirmAction('Êtes-vous sûr de vouloir supprimer ce fournisseur ?')) return;
    try {
      await haccpStorage.deleteSupplier(supplier.id);
      await reload();
    } catch (error) {
      console.error('AdminPanel', error);
    }
  };

  /** Writes the supplier back with a new catalogue: one update, nothing partial. */
  const storeCatalogue = async (supplier: Supplier, products: CatalogueProduct[]) => {
    await haccpStorage.updateSupplier(supplier.id, { ...supplier, products });
    await reload();
  };

  const closeProductForm = () => {
    setProductDialogOpen(false);
    setProductForm(EMPTY_PRODUCT_FORM);
    setEditingProductIndex(null);
  };

  const openProductForm = (index: number | null) => {
    setEditingProductIndex(index);
    setProductForm(index === null ? EMPTY_PRODUCT_FORM : toProductForm(catalogue[index]));
    setProductDialogOpen(true);
  };

  const saveProduct = async () => {
    if (!catalogueSupplier) return;
    if (isBlank(productForm.name)) {
      showMessage('❌ Veuillez saisir le nom du produit');
      return;
    }
    const { quantityText, ...fields } = productForm;
    const product: CatalogueProduct = {
      ...fields,
      quantityPerContainer: readQuantity(quantityText),
    };
    const products = [...catalogue];
    if (editingProductIndex === null) products.push(product);
    else products[editingProductIndex] = product;
    setSaving(true);
    try {
      await storeCatalogue(catalogueSupplier, products);
      closeProductForm();
    } catch (error) {
      console.error('AdminPanel', error);
      showMessage('❌ Erreur lors de la sauvegarde du produit');
    } finally {
      setSaving(false);
    }
  };

  const deleteProduct = async (index: number) => {
    if (!catalogueSupplier) return;
    if (!confirmAction('Êtes-vous sûr de vouloir supprimer ce produit ?')) return;
    try {
      await storeCatalogue(
        catalogueSupplier,
        catalogue.filter((_, i) => i !== index),
      );
    } catch (error) {
      console.error('AdminPanel', error);
      showMessage('❌ Erreur lors de la suppression du produit');
    }
  };

  const columns: ReferenceColumn<Supplier>[] = [
    { header: 'Fournisseur', cell: (s) => <NameCell name={s.name} /> },
    { header: 'Catégorie', cell: (s) => s.category },
    { header: 'Contact', cell: (s) => <ContactLines supplier={s} /> },
    { header: 'Produits', cell: (s) => countProducts(s.products) },
    { header: 'Statut', cell: (s) => <ActiveBadge active={s.isActive} /> },
    {
      header: 'Actions',
      cell: (s) => (
        <RowActions
          name={s.name}
          active={s.isActive}
          onEdit={() => openEditSupplier(s)}
          onDelete={() => void deleteSupplier(s)}
          onToggle={(active) => void toggleSupplier(s, active)}
        >
          <Button
            variant="ghost"
            size="icon"
            aria-label={`Gérer les produits de ${s.name}`}
            title="Gérer les produits"
            onClick={() => setCatalogueSupplierId(s.id)}
          >
            <Package aria-hidden="true" />
          </Button>
        </RowActions>
      ),
    },
  ];

  return (
    <>
      <ReferenceList
        title="Fournisseurs"
        subtitle="Gérez vos fournisseurs"
        addLabel="Ajouter un fournisseur"
        emptyText="Aucun fournisseur"
        items={items}
        onAdd={openNewSupplier}
        columns={columns}
        renderCard={(s) => (
          <div className="flex flex-col gap-2 rounded-lg border border-slate-200 p-3">
            <div className="flex items-start justify-between gap-2">
              <p className="min-w-0 font-medium">
                <ClampedText text={s.name} />
              </p>
              {!s.isActive && <Badge tone="gray">Inactif</Badge>}
            </div>
            {s.category && <p className="text-sm text-slate-600">{s.category}</p>}
            <ContactLines supplier={s} />
            <p className="text-sm text-slate-600">{countProducts(s.products)} produit(s)</p>
            <div className="flex gap-2">
              <Button
                variant="outline"
                size="sm"
                className="flex-1"
                aria-label={`Éditer ${s.name}`}
                onClick={() => openEditSupplier(s)}
              >
                <Pencil aria-hidden="true" />
              </Button>
              <Button
                variant="outline"
                size="sm"
                className="flex-1"
                aria-label={`Gérer les produits de ${s.name}`}
                onClick={() => setCatalogueSupplierId(s.id)}
              >
                <Package aria-hidden="true" />
                Produits
              </Button>
              <Button
                variant="destructive"
                size="sm"
                className="flex-1"
                aria-label={`Supprimer ${s.name}`}
                onClick={() => void deleteSupplier(s)}
              >
                <Trash2 aria-hidden="true" />
              </Button>
            </div>
          </div>
        )}
      />
      <SupplierFormDialog
        open={supplierDialogOpen}
        editing={editingSupplierId !== null}
        form={supplierForm}
        onChange={setSupplierForm}
        onCancel={closeSupplierForm}
        onSave={() => void saveSupplier()}
        saving={saving}
      />
      <ProductCatalogDialog
        open={catalogueSupplier !== null}
        supplierName={catalogueSupplier?.name ?? ''}
        products={catalogue}
        onAdd={() => openProductForm(null)}
        onEdit={openProductForm}
        onDelete={(index) => void deleteProduct(index)}
        onClose={() => setCatalogueSupplierId(null)}
      />
      <ProductFormDialog
        open={productDialogOpen}
        editing={editingProductIndex !== null}
        form={productForm}
        onChange={setProductForm}
        onCancel={closeProductForm}
        onSave={() => void saveProduct()}
        saving={saving}
      />
    </>
  );
}
