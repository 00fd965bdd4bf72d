import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { toastStore } from '@/shell/toast';
import {
  attemptStorage,
  deleteAfterAsking,
  failureToast,
  RECORD_DELETE_QUESTION,
  toastCheckStored,
  useCorrectiveSave,
} from './useRecordSave';

interface Draft {
  status: 'ok' | 'alert';
  correctiveActions?: string[];
}

const lastToast = () => toastStore.getToasts()[0];

describe('storage calls of the control views', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.restoreAllMocks();
    toastStore.dismiss();
  });

  it.each([
    ['with its duration', 3000, { duration: 3000 }],
    ['with the default duration', undefined, {}],
  ])('a refused call is logged under the view tag and toasted %s', async (_, duration, extra) => {
    const refusal = new Error('disque plein');
    const failure = failureToast('OilControl', '❌ Erreur', duration);

    const answer = await attemptStorage(
      failure,
      () => Promise.reject(refusal),
      'Erreur lors de la sauvegarde',
      'Erreur de sauvegarde',
    );

    expect(answer).toBeUndefined();
    expect(console.error).toHaveBeenCalledWith('OilControl', 'Erreur de sauvegarde', refusal);
    const shown = lastToast();
    expect(shown).toMatchObject({
      title: '❌ Erreur',
      description: 'Erreur lors de la sauvegarde',
      variant: 'destructive',
      ...extra,
    });
    expect('duration' in shown).toBe(duration !== undefined);
  });

  it.each([
    [false, 'Poulet - Conforme', undefined],
    [true, 'Actions correctives enregistrées', 'destructive'],
  ])('a stored check with actions=%s is toasted as such', (withActions, description, variant) => {
    toastCheckStored('Contrôle enregistré', 'Poulet', withActions);
    const shown = lastToast();
    expect(shown).toMatchObject({ title: 'Contrôle enregistré', description });
    expect(shown.variant).toBe(variant);
    expect('duration' in shown).toBe(false);
  });

  it('deletes only after the question is answered yes', async () => {
    const remove = vi.fn().mockResolvedValue(undefined);
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false);
    const failure = failureToast('CookingControl', 'Erreur');

    expect(await deleteAfterAsking(failure, remove)).toBe(false);
    expect(remove).not.toHaveBeenCalled();
    expect(confirm).toHaveBeenCalledWith(RECORD_DELETE_QUESTION);

    confirm.mockReturnValueOnce(true);
    expect(await deleteAfterAsking(failure, remove)).toBe(true);
    expect(remove).toHaveBeenCalledOnce();
  });

  it('a non-conforming draft waits for its actions and is stored with them in ticking order', async () => {
    const store = vi.fn((draft: Draft) => Promise.resolve({ id: 'r-1', ...draft }));
    const onSaved = vi.fn();
    const { result } = renderHook(() =>
      useCorrectiveSave({
        failure: failureToast('CookingControl', 'Erreur'),
        saveError: "Erreur lors de l'enregistrement",
        store,
        needsActions: (draft: Draft) => draft.status === 'alert',
        onSaved,
      }),
    );

    act(() => result.current.record({ status: 'alert' }));
    expect(store).not.toHaveBeenCalled();
    expect(result.current.dialog.open).toBe(true);
    expect(result.current.pending).toEqual({ status: 'alert' });

    // Nothing is stored before an action is ticked.
    act(() => result.current.dialog.onSave());
    expect(store).not.toHaveBeenCalled();

    act(() => result.current.dialog.onSelectedChange(['second', 'first']));
    await act(async () => result.current.dialog.onSave());

    expect(store).toHaveBeenCalledWith({ status: 'alert', correctiveActions: ['second', 'first'] });
    expect(onSaved).toHaveBeenCalledWith(
      { id: 'r-1', status: 'alert', correctiveActions: ['second', 'first'] },
      { status: 'alert', correctiveActions: ['second', 'first'] },
      true,
    );
    expect(result.current.dialog.open).toBe(false);
    expect(result.current.pending).toBeNull();
    expect(result.current.dialog.selected).toEqual([]);
  });

  it('a conforming draft is stored at once; a refused one keeps the dialog and its ticks', async () => {
    const store = vi
      .fn<(draft: Draft) => Promise<Draft>>()
      .mockImplementationOnce((draft) => Promise.resolve(draft))
      .mockRejectedValueOnce(new Error('refus'));
    const onSaved = vi.fn();
    const { result } = renderHook(() =>
      useCorrectiveSave({
        failure: failureToast('ThermometerCalibration', 'Erreur'),
        saveError: "Erreur lors de l'enregistrement",
        store,
        needsActions: (draft: Draft) => draft.status === 'alert',
        onSaved,
      }),
    );

    await act(async () => result.current.record({ status: 'ok' }));
    expect(onSaved).toHaveBeenCalledWith({ status: 'ok' }, { status: 'ok' }, false);
    expect(result.current.dialog.open).toBe(false);

    act(() => result.current.record({ status: 'alert' }));
    act(() => result.current.dialog.onSelectedChange(['first']));
    await act(async () => result.current.dialog.onSave());

    expect(onSaved).toHaveBeenCalledOnce();
    expect(result.current.busy).toBe(false);
    expect(result.current.dialog.open).toBe(true);
    expect(result.current.dialog.selected).toEqual(['first']);
    expect(console.error).toHaveBeenCalledWith(
      'ThermometerCalibration',
      "Erreur lors de l'enregistrement",
      expect.any(Error),
    );
    expect(lastToast()).toMatchObject({
      title: 'Erreur',
      description: "Erreur lors de l'enregistrement",
      variant: 'destructive',
    });
  });
});
