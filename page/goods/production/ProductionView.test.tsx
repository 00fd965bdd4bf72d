import { afterEach, expect, it, vi } from 'vitest';
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { Reception } from '@/storage/types';
import { toastStore } from '@/shell/toast';
import { ProductionView } from './ProductionView';

const storage = vi.hoisted(() => ({
  getProductionRecords: vi.fn(),
  getReceptions: vi.fn(),
  saveProductionRecord: vi.fn(),
  saveReception: vi.fn(),
  invalidateCache: vi.fn(),
}));
vi.mock('@/storage', () => ({ haccpStorage: storage }));

const RECEPTION: Reception = {
  id: 'reception-1',
  timestamp: '2026-05-15T08:00:00.000Z',
  supplierId: 'supplier-1',
  supplierName: 'Crèmerie Dupont',
  status: 'conforme',
  products: [{ id: '1', name: 'Crème', lotNumber: 'CR-1', remainingPieces: 0.5 }],
};

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

it('reports a stored production as stored when only the refresh after it fails', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  storage.getProductionRecords
    .mockResolvedValueOnce([])
    .mockRejectedValue(new Error('lecture impossible'));
  storage.getReceptions.mockResolvedValue([RECEPTION]);
  storage.saveProductionRecord.mockImplementation(async (r: object) => ({
    ...r,
    id: 'production-1',
  }));
  storage.saveReception.mockImplementation(async (r: Reception) => r);
  // No pause between keystrokes: the wizard has many fields.
  const user = userEvent.setup({ delay: null });
  render(<ProductionView />);

  await user.type(await screen.findByLabelText('Nom du produit fini *'), 'Sauce');
  await user.type(screen.getByLabelText('Numéro de lot PF *'), '260515-042');
  await user.click(screen.getByRole('button', { name: 'Suivant : Ingrédients' }));
  await user.click(screen.getByRole('button', { name: 'Ajouter un premier ingrédient' }));
  await user.click(await screen.findByRole('button', { name: /Crème/ }));
  // A stock of 0.5: only "Tout" can be chosen.
  for (const quick of ['1', '2', '5', '10']) {
    expect(screen.getByRole('button', { name: quick })).toBeDisabled();
  }
  await user.click(screen.getByRole('button', { name: 'Tout' }));
  expect(screen.getByText('Restant après usage : 0 pièces')).toBeInTheDocument();
  await user.click(screen.getByRole('button', { name: 'Ajouter et valider les ingrédients' }));
  await user.click(screen.getByRole('button', { name: 'Suivant : Finition' }));
  await user.type(screen.getByLabelText('DLC Interne *'), '2026-05-18');
  await user.type(screen.getByLabelText('Opérateur *'), 'Léa');
  await user.click(screen.getByRole('button', { name: 'Récapitulatif' }));
  await user.click(screen.getByRole('button', { name: 'Valider la production' }));

  expect(await screen.findByText('Production enregistrée !')).toBeInTheDocument();
  await waitFor(() => expect(storage.getProductionRecords).toHaveBeenCalledTimes(2));
  expect(storage.saveProductionRecord).toHaveBeenCalledTimes(1);
  expect(storage.saveReception.mock.calls[0][0].products[0].remainingPieces).toBe(0);
  expect(storage.invalidateCache).toHaveBeenCalledWith('receptions');
  expect(toastStore.getToasts().some((t) => t.open && t.title === 'Erreur')).toBe(false);
}, 30_000);

it('offers every lot the stock rule keeps, filtered per keystroke without reading again', async () => {
  // 60 lots with stock (one of them a steak) and two the rule leaves out.
  const lines = Array.from({ length: 60 }, (_, i) => ({
    id: `${i}`,
    name: i === 7 ? 'Steak haché' : `Produit ${i}`,
    lotNumber: `L-${i}`,
    remainingQuantity: i + 1,
  }));
  const stocked: Reception = {
    ...RECEPTION,
    products: [
      ...lines,
      { id: 'empty', name: 'Steak épuisé', lotNumber: 'L-0-EMPTY', remainingPieces: 0 },
      { id: 'untraced', name: 'Steak sans lot', quantity: 4 },
    ],
  };
  storage.getProductionRecords.mockResolvedValue([]);
  storage.getReceptions.mockClear().mockResolvedValue([stocked]);
  const user = userEvent.setup({ delay: null });
  render(<ProductionView />);

  await user.type(await screen.findByLabelText('Nom du produit fini *'), 'Burger');
  await user.type(screen.getByLabelText('Numéro de lot PF *'), '1');
  await user.click(screen.getByRole('button', { name: 'Suivant : Ingrédients' }));
  await user.click(screen.getByRole('button', { name: 'Ajouter un premier ingrédient' }));
  const offered = () => within(screen.getByRole('list', { name: 'Produits en stock' }));
  await waitFor(() => expect(offered().getAllByRole('button')).toHaveLength(60), {
    timeout: 15_000,
  });

  await user.type(screen.getByPlaceholderText('Nom du produit ou numéro de lot...'), 'steak');
  expect(
    offered()
      .getAllByRole('button')
      .map((b) => b.textContent),
  ).toEqual([expect.stringContaining('Lot: L-7 • Stock restant: 8 unité(s)')]);
  expect(storage.getReceptions).toHaveBeenCalledTimes(1);
}, 30_000);
