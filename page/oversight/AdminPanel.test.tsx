import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { Equipment, Supplier } from '@/storage/types';
import { AdminPanel } from './AdminPanel';

const storage = vi.hoisted(() => ({
  getAllEquipments: vi.fn(),
  getAllCleaningTasks: vi.fn(),
  getAllSuppliers: vi.fn(),
  getAllFryers: vi.fn(),
  saveEquipment: vi.fn(),
  updateEquipment: vi.fn(),
  saveSupplier: vi.fn(),
  updateSupplier: vi.fn(),
}));
vi.mock('@/storage', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/storage')>()),
  haccpStorage: storage,
}));

const stored: Equipment = {
  id: 'equipment-1',
  name: 'Vitrine',
  type: 'cold',
  zone: 'Salle',
  minTemp: 0,
  maxTemp: 4,
  emoji: '🧊',
  isActive: true,
};
const supplier: Supplier = {
  id: 'supplier-1',
  name: 'Laiterie',
  category: '',
  contact: { phone: '', email: '', address: '' },
  isActive: true,
  products: [],
};

/** The store as the facade is: a write sends its change event before it answers. */
function announcing<T>(event: string, value: T) {
  return () => {
    window.dispatchEvent(new CustomEvent(event, { detail: { data: value } }));
    return Promise.resolve(value);
  };
}

// The on/off switches measure themselves; jsdom has no ResizeObserver.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
};

describe('AdminPanel: a good save whose list reload fails', () => {
  let listsFail: boolean;
  const brokenRead = <T,>(list: T[]) =>
    vi.fn(() =>
      listsFail ? Promise.reject(new Error('lecture impossible')) : Promise.resolve(list),
    );

  beforeEach(() => {
    vi.clearAllMocks();
    listsFail = false;
    storage.getAllCleaningTasks.mockResolvedValue([]);
    storage.getAllFryers.mockResolvedValue([]);
    vi.spyOn(window, 'alert').mockImplementation(() => {});
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it('reports the equipment saved, and the next change shows it to be edited, not duplicated', async () => {
    let equipments: Equipment[] = [];
    storage.getAllEquipments.mockImplementation(() => brokenRead(equipments)());
    storage.getAllSuppliers.mockResolvedValue([]);
    storage.saveEquipment.mockImplementation(announcing('haccp-equipments-changed', stored));
    storage.updateEquipment.mockImplementation(announcing('haccp-equipments-changed', stored));
    render(<AdminPanel />);
    await screen.findByText('Aucun équipement');

    listsFail = true;
    await userEvent.click(screen.getByRole('button', { name: 'Ajouter un équipement' }));
    await userEvent.type(screen.getByLabelText('Nom'), 'Vitrine');
    await userEvent.click(screen.getByRole('button', { name: 'Sauvegarder' }));

    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(window.alert).not.toHaveBeenCalled();
    expect(storage.saveEquipment).toHaveBeenCalledTimes(1);

    // the next change event reads the list again
    listsFail = false;
    equipments = [stored];
    window.dispatchEvent(new CustomEvent('haccp-equipments-changed'));
    await userEvent.click(await screen.findByRole('button', { name: 'Éditer Vitrine' }));
    await userEvent.click(screen.getByRole('button', { name: 'Sauvegarder' }));

    await waitFor(() => expect(storage.updateEquipment).toHaveBeenCalledTimes(1));
    expect(storage.updateEquipment.mock.calls[0][0]).toBe('equipment-1');
    expect(storage.saveEquipment).toHaveBeenCalledTimes(1);
  });

  it('reports the supplier saved and closes its dialog', async () => {
    storage.getAllEquipments.mockResolvedValue([]);
    storage.getAllSuppliers.mockImplementation(() => brokenRead([supplier])());
    storage.saveSupplier.mockImplementation(announcing('haccp-suppliers-changed', supplier));
    render(<AdminPanel />);
    await userEvent.click(screen.getByRole('tab', { name: 'Fournisseurs' }));

    listsFail = true;
    await userEvent.click(await screen.findByRole('button', { name: 'Ajouter un fournisseur' }));
    await userEvent.type(screen.getByLabelText(/Nom/), 'Laiterie');
    await userEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));

    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(window.alert).not.toHaveBeenCalled();
    expect(storage.saveSupplier).toHaveBeenCalledTimes(1);
  });
});
