// Storage calls of the daily control views: each failure is logged under the
// view's tag and told to the user, so no view has to repeat the try/catch.
import { useState } from 'react';
import { toast } from '@/shell/toast';
import { confirmAction } from '@/shell/ui';
import { resolutionChanges, type FollowUpFields, type ResolutionChanges } from './followUp';

export const RECORD_DELETE_QUESTION = 'Êtes-vous sûr de vouloir supprimer cet enregistrement ?';

/** How a view reports a failed storage call: its console tag and what the user is shown. */
export interface FailureReport {
  logTag: string;
  /** Tells the user, in French, what failed. */
  show: (description: string) => void;
}

/** Failures shown as the view's destructive toast: its title and, when given, its duration. */
export function failureToast(logTag: string, title: string, duration?: number): FailureReport {
  return {
    logTag,
    show: (description) =>
      toast({
        title,
        description,
        variant: 'destructive',
        ...(duration === undefined ? {} : { duration }),
      }),
  };
}

/** The answer of a storage call that succeeded. */
export interface Stored<T> {
  value: T;
}

/**
 * Runs one storage call. On failure the error is logged with `logText` (the
 * description unless given), the description is shown, and the answer is
 * undefined.
 */
export async function attemptStorage<T>(
  failure: FailureReport,
  work: () => Promise<T>,
  description: string,
  logText: string = description,
): Promise<Stored<T> | undefined> {
  try {
    return { value: await work() };
  } catch (error) {
    console.error(failure.logTag, logText, error);
    failure.show(description);
    return undefined;
  }
}

/** Asks before deleting; true once the store has removed the record. */
export async function deleteAfterAsking(
  failure: FailureReport,
  remove: () => Promise<unknown>,
): Promise<boolean> {
  if (!confirmAction(RECORD_DELETE_QUESTION)) return false;
  return (await attemptStorage(failure, remove, 'Erreur lors de la suppression')) !== undefined;
}

/**
 * The toast of a stored check: "<subject> - Conforme", or, when it was stored
 * with corrective actions, their notice in the error colour.
 */
export function toastCheckStored(title: string, subject: string, withActions: boolean): void {
  toast(
    withActions
      ? { title, description: 'Actions correctives enregistrées', variant: 'destructive' }
      : { title, description: `${subject} - Conforme` },
  );
}

/** Marks the record's corrective actions as resolved now; true once stored. */
export async function resolveFollowUp(
  failure: FailureReport,
  record: FollowUpFields,
  update: (changes: ResolutionChanges) => Promise<unknown>,
): Promise<boolean> {
  const done = await attemptStorage(
    failure,
    () => update(resolutionChanges(record, new Date())),
    "Erreur lors de la résolution de l'action",
    'Erreur lors de la résolution',
  );
  if (!done) return false;
  toast({
    title: 'Action corrective résolue',
    description: "L'action corrective a été marquée comme résolue",
  });
  return true;
}

/** Storage calls that hold a busy flag while they run, so the save buttons wait. */
export function useRecordSave(failure: FailureReport) {
  const [busy, setBusy] = useState(false);

  const save = async <T>(
    work: () => Promise<T>,
    description: string,
    logText?: string,
  ): Promise<Stored<T> | undefined> => {
    setBusy(true);
    try {
      return await attemptStorage(failure, work, description, logText);
    } finally {
      setBusy(false);
    }
  };

  return { busy, save };
}

/**
 * The corrective-action choice of a non-conforming record: the record that
 * waits for it, the actions ticked (in ticking order) and the dialog's state.
 * Closing the dialog leaves the waiting record untouched.
 */
export function useCorrectiveChoice<P>() {
  const [pending, setPending] = useState<P | null>(null);
  const [open, setOpen] = useState(false);
  const [ticked, setTicked] = useState<string[]>([]);

  const ask = (waiting: P) => {
    setPending(waiting);
    setTicked([]);
    setOpen(true);
  };

  const clear = () => {
    setOpen(false);
    setPending(null);
    setTicked([]);
  };

  return {
    pending,
    ticked,
    ask,
    clear,
    dialog: { open, onOpenChange: setOpen, selected: ticked, onSelectedChange: setTicked },
  };
}

interface CorrectiveSaveOptions<D, S> {
  failure: FailureReport;
  /** Shown and logged when the store refuses the record. */
  saveError: string;
  store: (draft: D) => Promise<S>;
  needsActions: (draft: D) => boolean;
  /** After the record is stored; `withActions` when it carries corrective actions. */
  onSaved: (stored: S, draft: D, withActions: boolean) => void;
}

/**
 * A control whose non-conforming result is stored only with its corrective
 * actions: a conforming draft is stored at once, a non-conforming one opens
 * the dialog and is stored with the ticked actions. On failure the dialog
 * stays open with its ticks.
 */
export function useCorrectiveSave<D extends { correctiveActions?: string[] }, S>({
  failure,
  saveError,
  store,
  needsActions,
  onSaved,
}: CorrectiveSaveOptions<D, S>) {
  const { busy, save } = useRecordSave(failure);
  const choice = useCorrectiveChoice<D>();

  const storeDraft = async (draft: D, withActions: boolean) => {
    const stored = await save(() => store(draft), saveError);
    if (!stored) return;
    choice.clear();
    onSaved(stored.value, draft, withActions);
  };

  const record = (draft: D) => {
    if (busy) return;
    if (needsActions(draft)) choice.ask(draft);
    else void storeDraft(draft, false);
  };

  const saveWithActions = () => {
    if (!choice.pending || choice.ticked.length === 0 || busy) return;
    void storeDraft({ ...choice.pending, correctiveActions: choice.ticked }, true);
  };

  return {
    busy,
    pending: choice.pending,
    record,
    /** Props of the CorrectiveActionsDialog, besides its texts and action list. */
    dialog: { ...choice.dialog, onSave: saveWithActions, saving: busy },
  };
}
