// The reception form's state: the reception, the product being typed, the
// line under edit, the photo mode and the editing id; the unsaved-changes flag
// reported to the shell; and the draft written on every change once loaded.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Reception } from '@/storage/types';
import {
  EMPTY_PRODUCT_ENTRY,
  emptyReceptionForm,
  receptionToForm,
  type ProductEntry,
  type ReceptionForm,
} from './receptionRules';
import { formHasContent } from './receptionRules';
import {
  removeDraft,
  storedDraftDeleted,
  storeDraftDeleted,
  writeDraft,
  type ReceptionDraft,
} from './receptionDraft';

/** The line under edit in the "Modifier le Produit" card. */
export interface LineEdit {
  id: string;
  card: ProductEntry;
}

export function useReceptionForm(loaded: boolean, notifyDirty: (dirty: boolean) => void) {
  const [form, setForm] = useState<ReceptionForm>(() => emptyReceptionForm());
  const [entry, setEntry] = useState<ProductEntry>(EMPTY_PRODUCT_ENTRY);
  const [labelMode, setLabelMode] = useState(false);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [lineEdit, setLineEdit] = useState<LineEdit | null>(null);
  const [catalogueChoice, setCatalogueChoice] = useState('');
  const [dirty, setDirtyState] = useState(false);
  const draftDeleted = useRef(storedDraftDeleted());

  const notifyRef = useRef(notifyDirty);
  useEffect(() => {
    notifyRef.current = notifyDirty;
  });
  useEffect(() => notifyRef.current(dirty), [dirty]);

  const setDraftDeleted = useCallback((deleted: boolean) => {
    draftDeleted.current = deleted;
    storeDraftDeleted(deleted);
  }, []);

  /** Every edit: the form holds unsaved changes and the draft is written again. */
  const touch = useCallback(() => {
    setDirtyState(true);
    if (draftDeleted.current) setDraftDeleted(false);
  }, [setDraftDeleted]);

  useEffect(() => {
    if (!loaded || draftDeleted.current || !formHasContent(form, entry)) return;
    writeDraft({
      newReception: form,
      newProduct: entry,
      labelMode,
      editingReceptionId: editingId,
      timestamp: Date.now(),
    });
  }, [loaded, form, entry, labelMode, editingId]);

  const updateForm = useCallback(
    (changes: Partial<ReceptionForm>) => {
      touch();
      setForm((current) => ({ ...current, ...changes }));
    },
    [touch],
  );

  const updateEntry = useCallback(
    (next: ProductEntry | ((current: ProductEntry) => ProductEntry)) => {
      touch();
      setEntry(next);
    },
    [touch],
  );

  const updateLineEdit = useCallback(
    (next: (card: ProductEntry) => ProductEntry) => {
      touch();
      setLineEdit((current) => (current ? { ...current, card: next(current.card) } : current));
    },
    [touch],
  );

  /** Back to an empty form; the stored draft is removed and not written again until the next edit. */
  const reset = useCallback(() => {
    setDraftDeleted(true);
    removeDraft();
    setForm(emptyReceptionForm());
    setEntry(EMPTY_PRODUCT_ENTRY);
    setCatalogueChoice('');
    setEditingId(null);
    setLineEdit(null);
    setDirtyState(false);
  }, [setDraftDeleted]);

  const restoreDraft = useCallback(
    (draft: ReceptionDraft) => {
      setDraftDeleted(false);
      setForm(draft.newReception);
      setEntry(draft.newProduct);
      setLabelMode(draft.labelMode);
      setEditingId(draft.editingReceptionId);
      setCatalogueChoice('');
      setDirtyState(true);
    },
    [setDraftDeleted],
  );

  const loadForEditing = useCallback((record: Reception) => {
    setForm(receptionToForm(record));
    setEntry(EMPTY_PRODUCT_ENTRY);
    setCatalogueChoice('');
    setEditingId(record.id);
    setLineEdit(null);
    setDirtyState(false);
  }, []);

  return {
    form,
    entry,
    labelMode,
    editingId,
    lineEdit,
    catalogueChoice,
    dirty,
    updateForm,
    updateEntry,
    updateLineEdit,
    setEntry,
    setLineEdit,
    setCatalogueChoice,
    setLabelMode: (mode: boolean) => {
      touch();
      setLabelMode(mode);
    },
    touch,
    setForm,
    setDraftDeleted,
    reset,
    restoreDraft,
    loadForEditing,
  };
}

export type ReceptionFormState = ReturnType<typeof useReceptionForm>;
