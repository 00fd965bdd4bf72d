import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { HazardRecord } from '@/storage/types';
import { toastStore } from '@/shell/toast';
import { HazardAnalysis } from './HazardAnalysis';

const storage = vi.hoisted(() => ({
  getHazardRecords: vi.fn(),
  saveHazardRecord: vi.fn(),
  updateHazardRecord: vi.fn(),
  deleteHazardRecord: vi.fn(),
}));
vi.mock('@/storage', () => ({ haccpStorage: storage }));

const glass: HazardRecord = {
  id: 'hazard-1',
  timestamp: '2026-12-14T08:00:00.000Z',
  hazardType: 'physical',
  severity: 'high',
  description: 'Éclat de verre dans le bac',
  correctiveActions: [],
  operator: 'Marie',
  resolved: false,
};

function deferred() {
  let reject!: (error: Error) => void;
  let resolve!: () => void;
  const promise = new Promise<void>((ok, ko) => {
    resolve = ok;
    reject = ko;
  });
  return { promise, resolve, reject };
}

/** The card list (narrow screens); the table holds the same entries. */
const cards = () => screen.getAllByRole('list')[0];
const lastToast = () => toastStore.getToasts()[0];

describe('HazardAnalysis', () => {
  beforeEach(() => {
    vi.clearAllMocks();
    storage.getHazardRecords.mockResolvedValue([glass]);
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
    toastStore.dismiss();
  });

  it('keeps a hazard on screen until the store has deleted it', async () => {
    const pending = deferred();
    storage.deleteHazardRecord.mockReturnValue(pending.promise);
    render(<HazardAnalysis />);
    const card = await within(await screen.findByRole('list')).findByText(glass.description);

    await userEvent.click(within(cards()).getByRole('button', { name: 'Supprimer' }));
    expect(window.confirm).toHaveBeenCalledWith(
      'Êtes-vous sûr de vouloir supprimer cet enregistrement ?',
    );
    expect(storage.deleteHazardRecord).toHaveBeenCalledWith('hazard-1');
    expect(card).toBeInTheDocument();

    pending.resolve();
    await waitFor(() => expect(screen.queryAllByText(glass.description)).toHaveLength(0));
    expect(screen.getByText('Aucun danger enregistré')).toBeInTheDocument();
  });

  it('keeps the hazard and says so when the store fails to delete it', async () => {
    storage.deleteHazardRecord.mockRejectedValue(new Error('disque plein'));
    render(<HazardAnalysis />);
    await screen.findAllByText(glass.description);

    await userEvent.click(within(cards()).getByRole('button', { name: 'Supprimer' }));

    await waitFor(() =>
      expect(lastToast()).toMatchObject({
        title: '❌ Erreur',
        description: 'Erreur lors de la suppression',
        variant: 'destructive',
      }),
    );
    expect(within(cards()).getByText(glass.description)).toBeInTheDocument();
    expect(screen.getByText('Historique des Dangers (1)')).toBeInTheDocument();
  });

  it('asks nothing of the store when the deletion is not confirmed', async () => {
    vi.mocked(window.confirm).mockReturnValue(false);
    render(<HazardAnalysis />);
    await screen.findAllByText(glass.description);
    await userEvent.click(within(cards()).getByRole('button', { name: 'Supprimer' }));
    expect(storage.deleteHazardRecord).not.toHaveBeenCalled();
  });

  it('resolves then reopens an entry, the counters following; a failed change keeps the status', async () => {
    storage.updateHazardRecord.mockResolvedValue(undefined);
    render(<HazardAnalysis />);
    await screen.findAllByText(glass.description);
    const counter = (caption: string) =>
      screen.getByText(caption, { selector: '[data-counter]' }).previousElementSibling;

    await userEvent.click(within(cards()).getByRole('button', { name: 'Résoudre' }));
    await within(cards()).findByRole('button', { name: 'Rouvrir' });
    expect(storage.updateHazardRecord).toHaveBeenLastCalledWith('hazard-1', { resolved: true });
    expect(counter('Résolus')).toHaveTextContent('1');
    expect(lastToast()).toMatchObject({ title: '✅ Statut mis à jour', description: 'résolu' });

    await userEvent.click(within(cards()).getByRole('button', { name: 'Rouvrir' }));
    await within(cards()).findByRole('button', { name: 'Résoudre' });
    expect(counter('En cours')).toHaveTextContent('1');
    expect(counter('Résolus')).toHaveTextContent('0');

    storage.updateHazardRecord.mockRejectedValue(new Error('refusé'));
    await userEvent.click(within(cards()).getByRole('button', { name: 'Résoudre' }));
    await waitFor(() =>
      expect(lastToast()).toMatchObject({
        title: '❌ Erreur',
        description: 'Erreur lors de la mise à jour',
      }),
    );
    expect(within(cards()).getByText('En cours')).toBeInTheDocument();
  });
});
