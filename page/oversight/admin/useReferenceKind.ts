import { useState } from 'react';
import { isBlank } from '@/shell/requiredText';
import { confirmAction, showMessage } from '@/shell/ui';

/** What every kind of reference data has: an id, a name and an on/off switch. */
export interface ReferenceItem {
  id: string;
  name: string;
  emoji?: string;
  isActive: boolean;
}

export type ItemsSetter<T> = (update: T[] | ((items: T[]) => T[])) => void;

/** What the administration gives each tab: its list and the way to change it. */
export interface ReferenceTabProps<T> {
  items: T[];
  setItems: ItemsSetter<T>;
}

/** The facade operations of one kind of reference data. */
export interface ReferenceOperations<T extends { id: string; isActive: boolean }, F> {
  list: () => Promise<T[]>;
  create: (form: F) => Promise<unknown>;
  update: (id: string, changes: Partial<T> | F) => Promise<unknown>;
  remove: (id: string) => Promise<unknown>;
}

export interface ReferenceTexts {
  saveError: string;
  /** Shown when the name is empty or only spaces. */
  nameMissing: string;
  deleteQuestion: string;
}

/** The buttons and switch of one listed item. */
export interface ItemActions {
  onEdit: () => void;
  onDelete: () => void;
  onToggle: (active: boolean) => void;
}

interface ReferenceKindOptions<
  T extends ReferenceItem,
  F extends { isActive: boolean; name: string },
> {
  setItems: ItemsSetter<T>;
  operations: ReferenceOperations<T, F>;
  texts: ReferenceTexts;
  /** The form of a new item. */
  defaults: F;
  /** Called when the form opens, with the item being edited (null for a new one). */
  onOpen?: (item: T | null) => void;
  /** Why the form cannot be stored as typed (shown in a message box), if it cannot. */
  refusal?: (form: F) => string | undefined;
  /** The form as it must be stored, when it differs from what was typed. */
  prepare?: (form: F) => F;
}

/**
 * Form and list behaviour shared by equipment, fryers and cleaning tasks:
 * save (create or change), switch on/off in place, delete after asking.
 */
export function useReferenceKind<
  T extends ReferenceItem,
  F extends { isActive: boolean; name: string },
>({ setItems, operations, texts, defaults, onOpen, refusal, prepare }: ReferenceKindOptions<T, F>) {
  const [form, setForm] = useState<F>(defaults);
  const [editing, setEditing] = useState<T | null>(null);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [saving, setSaving] = useState(false);

  const openNew = () => {
    onOpen?.(null);
    setEditing(null);
    setForm(defaults);
    setDialogOpen(true);
  };

  const openEdit = (item: T) => {
    onOpen?.(item);
    setEditing(item);
    setForm({ ...defaults, ...withoutId(item) });
    setDialogOpen(true);
  };

  /**
   * Saves the form; the dialog stays open when the save fails. The list is
   * reloaded afterwards: a failed reload is logged only (the administration
   * reads the list again on the next change event), so a stored record is
   * never reported as lost.
   */
  const save = async () => {
    const refused = isBlank(form.name) ? texts.nameMissing : refusal?.(form);
    if (refused) {
      showMessage(refused);
      return;
    }
    const toSave = prepare ? prepare(form) : form;
    setSaving(true);
    try {
      if (editing) await operations.update(editing.id, toSave);
      else await operations.create(toSave);
    } catch (error) {
      console.error('AdminPanel', error);
      showMessage(texts.saveError);
      setSaving(false);
      return;
    }
    setForm(defaults);
    setEditing(null);
    setDialogOpen(false);
    setSaving(false);
    await reloadList(operations.list, setItems);
  };

  const toggle = async (item: T, isActive: boolean) => {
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
  };

  const remove = async (item: T) => {
    if (!confirmAction(texts.deleteQuestion)) return;
    try {
      await operations.remove(item.id);
      setItems(await operations.list());
    } catch (error) {
      console.error('AdminPanel', error);
    }
  };

  const actionsFor = (item: T): ItemActions => ({
    onEdit: () => openEdit(item),
    onDelete: () => void remove(item),
    onToggle: (active) => void toggle(item, active),
  });

  return {
    form,
    setForm,
    editing,
    openNew,
    actionsFor,
    /** Props of the ReferenceFormDialog, besides its texts and fields. */
    dialog: {
      open: dialogOpen,
      onOpenChange: setDialogOpen,
      active: form.isActive,
      onActiveChange: (isActive: boolean) => setForm({ ...form, isActive }),
      onSave: () => void save(),
      saving,
    },
  };
}

/** Reads the list again; a failure is logged and the list shown stays as it was. */
export async function reloadList<T>(list: () => Promise<T[]>, setItems: ItemsSetter<T>) {
  try {
    setItems(await list());
  } catch (error) {
    console.error('AdminPanel', 'reading the list again failed', error);
  }
}

/** The record's fields as a form holds them. */
export function withoutId<T extends { id: string }>(record: T): Omit<T, 'id'> {
  const fields: Partial<T> = { ...record };
  delete fields.id;
  return fields as Omit<T, 'id'>;
}
