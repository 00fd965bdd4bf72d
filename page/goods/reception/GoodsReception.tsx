import { useEffect, useRef, useState } from 'react';
import { Package, Pencil, Plus, Save, ShieldCheck, Trash2 } from 'lucide-react';
import { haccpStorage } from '@/storage';
import type { Reception, Supplier } from '@/storage/types';
import type { SectionViewProps } from '@/shell/sections';
import { UNSAVED_RECEPTION_MESSAGE } from '@/shell/navigation';
import { toast } from '@/shell/toast';
import {
  Button,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  confirmAction,
  SelectField,
  showMessage,
  Tabs,
  TabsContent,
  TabsList,
  TabsTrigger,
} from '@/shell/ui';
import { DraftDialog } from './DraftDialog';
import { GeneralInformation } from './GeneralInformation';
import { PhotoIntakeDialog } from './PhotoIntakeDialog';
import { ProductFields } from './ProductFields';
import { ReceptionHistory } from './ReceptionHistory';
import { ReceptionLines } from './ReceptionLines';
import {
  draftToOffer,
  readStoredDraft,
  removeDraft,
  restoredMessage,
  storedDraftDeleted,
  type ReceptionDraft,
} from './receptionDraft';
import {
  addedProductDescription,
  applyCatalogueProduct,
  applyLineEdit,
  buildLine,
  buildReceptionRecord,
  catalogueLabel,
  EMPTY_PRODUCT_ENTRY,
  ENTRY_IN_PROGRESS_QUESTION,
  entryInProgress,
  lineToEntry,
  photoCount,
  productEntryError,
  receptionSaveError,
  supplierCatalogue,
} from './receptionRules';
import { useReceptionForm } from './useReceptionForm';

const LOG_TAG = 'GoodsReception';
type Tab = 'new-reception' | 'history';

/** Notices of several lines keep their line breaks. */
const lines = (text: string) => <span className="whitespace-pre-line">{text}</span>;

const errorToast = (description: string) =>
  toast({ title: 'Erreur', description: lines(description), variant: 'destructive' });

const CANCEL_EDIT_QUESTION = [
  '⚠️ Attention !',
  '',
  'Vous avez des modifications non enregistrées.',
  '',
  "Êtes-vous sûr de vouloir annuler l'édition ?",
].join('\n');

async function readOrEmpty<T>(read: () => Promise<T[]>, what: string): Promise<T[]> {
  try {
    return await read();
  } catch (error) {
    console.error(LOG_TAG, `${what} could not be loaded`, error);
    return [];
  }
}

/** Deliveries of goods: the entry form with its draft, and the history of stored receptions. */
export function GoodsReception({ notifyDirty }: SectionViewProps) {
  const [suppliers, setSuppliers] = useState<Supplier[]>([]);
  const [receptions, setReceptions] = useState<Reception[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [tab, setTab] = useState<Tab>('new-reception');
  const [offeredDraft, setOfferedDraft] = useState<ReceptionDraft | null>(null);
  const [photoTarget, setPhotoTarget] = useState<'entry' | 'edit' | null>(null);
  const [saving, setSaving] = useState(false);
  const state = useReceptionForm(loaded, notifyDirty);
  const { form, entry, lineEdit } = state;
  const editCardRef = useRef<HTMLDivElement>(null);

  const reloadReceptions = async () =>
    setReceptions(await readOrEmpty(() => haccpStorage.getReceptions(), 'receptions'));

  useEffect(() => {
    let live = true;
    const loadSuppliers = async () => {
      const list = await readOrEmpty(() => haccpStorage.getSuppliers(), 'suppliers');
      if (live) setSuppliers(list.map((s) => ({ ...s, products: supplierCatalogue(s.products) })));
    };
    const loadReceptions = async () => {
      const list = await readOrEmpty(() => haccpStorage.getReceptions(), 'receptions');
      if (live) setReceptions(list);
    };
    void (async () => {
      await loadSuppliers();
      await loadReceptions();
      if (!live) return;
      setLoaded(true);
      if (storedDraftDeleted()) return;
      const draft = draftToOffer(readStoredDraft(), Date.now());
      if (draft) setOfferedDraft(draft);
      else removeDraft();
    })();
    const onReceptions = () => void loadReceptions();
    const onSuppliers = () => void loadSuppliers();
    window.addEventListener('haccp-receptions-changed', onReceptions);
    window.addEventListener('haccp-suppliers-changed', onSuppliers);
    return () => {
      live = false;
      window.removeEventListener('haccp-receptions-changed', onReceptions);
      window.removeEventListener('haccp-suppliers-changed', onSuppliers);
    };
  }, []);

  const chosenSupplier = suppliers.find((s) => s.id === form.supplierName);
  const catalogue = chosenSupplier ? supplierCatalogue(chosenSupplier.products) : [];
  const editing = state.editingId !== null;

  /** Wiping a form with unsaved changes asks first. */
  const mayDiscard = () => !state.dirty || confirmAction(UNSAVED_RECEPTION_MESSAGE);

  const chooseSupplier = (id: string) => {
    state.updateForm({ supplierName: id });
    state.setCatalogueChoice('');
    state.setEntry((current) => ({ ...current, category: '' }));
  };

  const chooseCatalogueProduct = (index: string) => {
    state.setCatalogueChoice(index);
    const product = catalogue[Number(index)];
    if (product?.name) state.updateEntry((current) => applyCatalogueProduct(current, product));
  };

  const addProduct = () => {
    state.setDraftDeleted(false);
    const error = productEntryError(entry);
    if (error) return errorToast(error);
    const line = buildLine(entry);
    state.updateForm({ products: [...form.products, line] });
    state.setEntry(EMPTY_PRODUCT_ENTRY);
    state.setCatalogueChoice('');
    toast({ title: 'Produit ajouté', description: lines(addedProductDescription(line)) });
  };

  const startLineEdit = (id: string) => {
    const line = form.products.find((p) => p.id === id);
    if (!line) return;
    state.setLineEdit({ id, card: lineToEntry(line) });
    setTimeout(() => editCardRef.current?.scrollIntoView({ behavior: 'smooth', block: 'start' }));
    toast({ title: 'Produit chargé', description: `✏️ "${line.name}" chargé pour modification` });
  };

  const saveLineEdit = () => {
    if (!lineEdit) return;
    const line = form.products.find((p) => p.id === lineEdit.id);
    if (!line) return errorToast('Impossible de trouver le produit à mettre à jour.');
    const error = productEntryError(lineEdit.card);
    if (error) return errorToast(error);
    state.updateForm({
      products: form.products.map((p) => (p.id === line.id ? applyLineEdit(p, lineEdit.card) : p)),
    });
    state.setLineEdit(null);
    toast({
      title: 'Produit mis à jour',
      description: `"${lineEdit.card.name}" a été mis à jour dans la réception.`,
    });
  };

  const deleteLine = (id: string) => {
    state.updateForm({ products: form.products.filter((p) => p.id !== id) });
    if (lineEdit?.id === id) state.setLineEdit(null);
  };

  const saveReception = async () => {
    if (saving) return;
    const error = receptionSaveError(form);
    if (error) return errorToast(error);
    if (entryInProgress(entry)) {
      if (!confirmAction(ENTRY_IN_PROGRESS_QUESTION)) return;
      state.setEntry(EMPTY_PRODUCT_ENTRY);
    }
    const supplier = suppliers.find((s) => s.id === form.supplierName);
    if (!supplier) return errorToast('Fournisseur sélectionné introuvable.');
    const record = buildReceptionRecord(form, supplier);
    setSaving(true);
    try {
      if (state.editingId !== null) {
        await haccpStorage.updateReception(state.editingId, record);
        toast({
          title: 'Réception mise à jour',
          description: lines(
            `✅ Réception mise à jour !\n📦 ${record.products.length} produit(s)\n📸 ${countPhotos(record)} photo(s)`,
          ),
        });
      } else {
        const stored = await haccpStorage.saveReception(record);
        toast({
          title: 'Réception enregistrée',
          description: lines(
            `✅ Réception enregistrée !\n📦 ${stored.products.length} produit(s)\n📸 ${countPhotos(stored)} photo(s)`,
          ),
        });
      }
    } catch (failure) {
      console.error(LOG_TAG, 'the reception could not be saved', failure);
      errorToast('❌ Erreur lors de la sauvegarde de la réception');
      return;
    } finally {
      setSaving(false);
    }
    await reloadReceptions();
    state.reset();
    setTab('history');
  };

  const newReception = () => {
    if (!mayDiscard()) return;
    state.reset();
    state.setDraftDeleted(false);
  };

  const cancelEditing = () => {
    if (state.dirty && !confirmAction(CANCEL_EDIT_QUESTION)) return;
    state.reset();
  };

  const deleteDraft = () => {
    if (!confirmAction('⚠️ Êtes-vous sûr de vouloir supprimer le brouillon en cours ?')) return;
    removeDraft();
    state.setDraftDeleted(true);
  };

  const restoreDraft = (draft: ReceptionDraft) => {
    state.restoreDraft(draft);
    setOfferedDraft(null);
    showMessage(
      restoredMessage(
        draft.newReception.products.length,
        photoCount(draft.newReception, draft.newProduct),
      ),
    );
  };

  const loadForEditing = (record: Reception) => {
    if (!mayDiscard()) return;
    state.loadForEditing(record);
    setTab('new-reception');
    toast({
      title: 'Réception chargée',
      description: `✏️ Réception chargée pour édition ! ${record.products?.length ?? 0} produit(s) chargé(s)`,
    });
  };

  const addPhoto = (reference: string) => {
    if (photoTarget === 'edit') {
      state.updateLineEdit((card) => ({ ...card, photos: [...card.photos, reference] }));
    } else {
      state.updateEntry((current) => ({ ...current, photos: [...current.photos, reference] }));
    }
  };

  if (!loaded) {
    return (
      <div className="flex justify-center p-10" role="status" aria-label="Chargement">
        <div className="size-10 animate-spin rounded-full border-4 border-blue-200 border-t-blue-600" />
      </div>
    );
  }

  const showsDraftButton = form.products.length > 0 || entry.name !== '';
  const autosaveActive = showsDraftButton || lineEdit !== null;
  const entryPhotos = entry.photos.length;
  const photoProduct =
    photoTarget === 'edit'
      ? (lineEdit?.card.name ?? null)
      : photoTarget === 'entry'
        ? entry.name
        : null;

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-6">
      <header className="flex flex-col gap-3 sm:flex-row sm:items-start sm:justify-between">
        <div>
          <h2 className="text-2xl font-bold text-slate-900">Gestion des Réceptions</h2>
          <p className="text-slate-600">Contrôle qualité et traçabilité HACCP</p>
        </div>
        <div className="flex flex-wrap gap-2">
          {showsDraftButton && (
            <Button size="lg" variant="outline" onClick={deleteDraft}>
              <Trash2 /> Supprimer brouillon
            </Button>
          )}
          <Button size="lg" onClick={newReception}>
            <Plus /> Nouvelle Réception
          </Button>
        </div>
      </header>

      <Tabs value={tab} onValueChange={(value) => setTab(value as Tab)}>
        <TabsList>
          <TabsTrigger value="new-reception" className="min-h-11">
            {editing ? <Pencil /> : <Package />} {editing ? 'Modifier' : 'Nouvelle'}
          </TabsTrigger>
          <TabsTrigger value="history" className="min-h-11">
            Historique ({receptions.length})
          </TabsTrigger>
        </TabsList>

        <TabsContent value="new-reception" className="flex flex-col gap-6">
          {editing && (
            <div className="flex flex-col gap-3 rounded-lg border border-amber-300 bg-amber-50 p-4 sm:flex-row sm:items-center sm:justify-between">
              <div>
                <p className="font-semibold text-amber-900">Mode édition</p>
                <p className="text-sm text-amber-800">
                  Vous modifiez une réception existante. Les modifications seront enregistrées lors
                  de la sauvegarde.
                </p>
              </div>
              <Button size="lg" variant="outline" onClick={cancelEditing}>
                Annuler l'édition
              </Button>
            </div>
          )}
          {autosaveActive && (
            <div className="flex items-start gap-3 rounded-lg border border-green-200 bg-green-50 p-3 text-sm">
              <ShieldCheck className="mt-0.5 size-5 shrink-0 text-green-700" aria-hidden="true" />
              <div>
                <p className="font-medium text-green-900">Sauvegarde automatique active</p>
                <p className="text-green-800">
                  Votre réception est automatiquement sauvegardée. En cas de coupure, vous pourrez
                  la récupérer.
                </p>
              </div>
            </div>
          )}

          <GeneralInformation
            form={form}
            suppliers={suppliers}
            onSupplierChange={chooseSupplier}
            onChange={state.updateForm}
          />

          <Card>
            <CardHeader>
              <CardTitle>Ajouter un Produit</CardTitle>
              <CardDescription>
                Détails du produit avec photos, contrôle température et allergènes
              </CardDescription>
            </CardHeader>
            <CardContent className="flex flex-col gap-4">
              {catalogue.length > 0 && (
                <SelectField
                  id="reception-catalogue"
                  label="Sélectionner un produit du fournisseur"
                  value={state.catalogueChoice}
                  placeholder="Choisir un produit..."
                  options={catalogue.map((product, index) => ({
                    value: String(index),
                    label: catalogueLabel(product),
                  }))}
                  onValueChange={chooseCatalogueProduct}
                  className="rounded-lg border border-blue-200 bg-blue-50 p-3"
                />
              )}
              <ProductFields
                idPrefix="entry"
                entry={entry}
                onChange={state.updateEntry}
                perContainerPlaceholder="Ex: 30 (si 30 pièces/carton) ou 5 (si 5 L/bouteille)"
                labelMode={state.labelMode}
                onLabelModeChange={state.setLabelMode}
                onTakePhoto={() => setPhotoTarget('entry')}
              />
              <Button size="lg" onClick={addProduct} className="w-full sm:w-auto sm:self-start">
                <Plus /> Ajouter le produit ({entryPhotos} photo{entryPhotos === 1 ? '' : 's'})
              </Button>
            </CardContent>
          </Card>

          {lineEdit && (
            <div ref={editCardRef}>
              <Card className="border-blue-300">
                <CardHeader>
                  <CardTitle>Modifier le Produit</CardTitle>
                  <CardDescription>
                    Modifiez les détails du produit actuellement sélectionné.
                  </CardDescription>
                </CardHeader>
                <CardContent className="flex flex-col gap-4">
                  <ProductFields
                    idPrefix="edit"
                    entry={lineEdit.card}
                    onChange={state.updateLineEdit}
                    perContainerPlaceholder="Ex: 30 (si 30 pièces/carton)"
                    labelMode={state.labelMode}
                    onLabelModeChange={state.setLabelMode}
                    onTakePhoto={() => setPhotoTarget('edit')}
                  />
                  <div className="flex flex-col gap-2 sm:flex-row">
                    <Button size="lg" onClick={saveLineEdit}>
                      <Save /> Enregistrer les modifications du produit
                    </Button>
                    <Button size="lg" variant="outline" onClick={() => state.setLineEdit(null)}>
                      Annuler la modification
                    </Button>
                  </div>
                </CardContent>
              </Card>
            </div>
          )}

          {form.products.length > 0 && (
            <ReceptionLines
              lines={form.products}
              onEdit={startLineEdit}
              onDelete={deleteLine}
              saveLabel={
                editing ? '💾 Mettre à jour la réception' : '💾 Enregistrer la réception complète'
              }
              saving={saving}
              onSave={() => void saveReception()}
            />
          )}
        </TabsContent>

        <TabsContent value="history">
          <ReceptionHistory
            receptions={receptions}
            onEdit={loadForEditing}
            onDeleted={reloadReceptions}
          />
        </TabsContent>
      </Tabs>

      <PhotoIntakeDialog
        productName={photoProduct}
        labelMode={state.labelMode}
        photoCount={photoTarget === 'edit' ? (lineEdit?.card.photos.length ?? 0) : entryPhotos}
        onStored={addPhoto}
        onClose={() => setPhotoTarget(null)}
      />
      <DraftDialog
        draft={offeredDraft}
        onDelete={() => {
          removeDraft();
          setOfferedDraft(null);
          state.setDraftDeleted(true);
        }}
        onRestore={restoreDraft}
        onDismiss={() => setOfferedDraft(null)}
      />
    </div>
  );
}

function countPhotos(record: Pick<Reception, 'products'>): number {
  return (record.products ?? []).reduce((sum, line) => sum + (line.photos?.length ?? 0), 0);
}
