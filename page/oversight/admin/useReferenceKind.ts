import { useCallback, useState } from 'react';
import { confirmAction, showMessage } from '@/shell/ui';

/** The facade operations of one kind of reference data. */
export interface ReferenceOperations<T extends { id: string; isActive: boolean }, F> {
  list: () => Promise<T[]>;
  create: (form: F) => Promise<unknown>;
  update: (id: string, changes: Partial<T> | F) => Promise<unknown>;
  remove: (id: string) => Promise<unknown>;
}

export interface ReferenceTexts {
  saveError: string;
  deleteQuestion: string;
}

/**
 * Form and list behaviour shared by equipment, fryers and cleaning tasks:
 * save (create or change), switch on/off in place, delete after asking.
 */
export function useReferenceKind<T extends { id: string; isActive: boolean }, F>(
  setItems: (update: T[] | ((items: T[]) => T[])) => void,
  operations: ReferenceOperations<T, F>,
  texts: ReferenceTexts,
  defaults: F,
) {
  const [form, setForm] = useState<F>(defaults);
  const [editing, setEditing] = useState<T | null>(null);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [saving, setSaving] = useState(false);

  const openNew = useCallback(() => {
    setEditing(null);
    setForm(defaults);
    setDialogOpen(true);
  }, [defaults]);

  const openEdit = useCallback((item: T, itemForm: F) => {
    setEditing(item);
    setForm(itemForm);
    setDialogOpen(true);
  }, []);

  /** Saves `toSave` (the form as it must be stored); the dialog stays open on failure. */
  const save = useCallback(
    async (toSave: F) => {
      setSaving(true);
      try {
        if (editing) await operations.update(editing.id, toSave);
        else await operations.create(toSave);
        setItems(await operations.list());
        setForm(defaults);
        setEditing(null);
        setDialogOpen(false);
      } catch (error) {
        console.error('AdminPanel', error);
        showMessage(texts.saveError);
      } finally {
        setSaving(false);
      }
    },
    [editing, operations, setItems, texts.saveError, defaults],
  );

  const toggle = useCallback(
    async (item: T, isActive: boolean) => {
      try {
        await operations.update(item.id, { isActive } as Partial<T>);
        setItems((items) => items.map((i) => (i.id === item.id ? { ...i, isActive } : i)));
      } catch (error) {
        console.error('AdminPanel', error);
        try {
          setItems(await operations.list());
        } catch (reloadError) {
          console.error('AdminPanel', reloadError);
        }
      }
    },
    [operations, setItems],
  );

  const remove = useCallback(
    async (item: T) => {
      if (!confirmAction(texts.deleteQuestion)) return;
      try {
        await operations.remove(item.id);
        setItems(await operations.list());
      } catch (error) {
        console.error('AdminPanel', error);
      }
    },
    [operations, setItems, texts.deleteQuestion],
  );

  return {
    form,
    setForm,
    editing,
    dialogOpen,
    setDialogOpen,
    saving,
    openNew,
    openEdit,
    save,
    toggle,
    remove,
  };
}

/** The record's fields as a form holds them. */
export function withoutId<T extends { id: string }>(record: T): Omit<T, 'id'> {
  const fields: Partial<T> = { ...record };
  delete fields.id;
  return fields as Omit<T, 'id'>;
}
