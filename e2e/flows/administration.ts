import assert from 'node:assert/strict';
import type { AppDriver } from './driver';
import { expectStored } from './expect-stored';

/** A freezer added in the administration, offered to the temperature readings. */
export async function equipmentAdded(app: AppDriver): Promise<void> {
  await app.openSection('⚙️ Administration', 'Administration');
  await app.click('Ajouter un équipement');
  const dialog = { dialog: 'Nouvel équipement' };
  await app.fill('Nom', 'Congélateur réserve', dialog);
  await app.fill('Zone', 'Réserve', dialog);
  await app.choose('Type', 'freezer');
  await app.fill('Temp. Min (°C)', '-22', dialog);
  await app.fill('Temp. Max (°C)', '-18', dialog);
  await app.picture('admin-equipment-dialog');
  await app.click('Sauvegarder', dialog);
  await app.expectText('-22°C à -18°C', { item: 'Congélateur réserve' });
  expectStored(await app.records('equipments'), 'name', 'Congélateur réserve', {
    type: 'freezer',
    zone: 'Réserve',
    minTemp: -22,
    maxTemp: -18,
    isActive: true,
  });
  await app.picture('admin');
  await app.openSection('🌡️ Températures', 'Nouveau Contrôle de Température');
  await app.expectText('Congélateur réserve');
}

/** A supplier added with its e-mail address, its catalogue empty. */
export async function supplierAdded(app: AppDriver): Promise<void> {
  await app.openSection('⚙️ Administration', 'Administration');
  await app.openTab('Fournisseurs');
  await app.expectText('Gérez vos fournisseurs');
  await app.click('Ajouter un fournisseur');
  const dialog = { dialog: 'Nouveau fournisseur' };
  await app.fill('Nom *', 'Marée Fraîche', dialog);
  await app.fill('Email', 'vente@maree.fr', dialog);
  await app.click('Enregistrer', dialog);
  await app.expectText('✉️ vente@maree.fr', { item: 'Marée Fraîche' });
  const supplier = expectStored(await app.records('suppliers'), 'name', 'Marée Fraîche', {
    isActive: true,
  });
  assert.equal((supplier.contact as { email?: string } | undefined)?.email, 'vente@maree.fr');
  await app.picture('admin-suppliers');
}

export const ADMINISTRATION_FLOWS: readonly [string, (app: AppDriver) => Promise<void>][] = [
  ['an equipment added', equipmentAdded],
  ['a supplier added', supplierAdded],
];
