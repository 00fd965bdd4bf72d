import type { Page } from '@playwright/test';
import { nextNativeMessage, openSection, VIEWPORTS } from './app-helpers';
import { expect, screenshot, test } from './host-fixture';

async function openAdmin(page: Page, tab?: string) {
  await openSection(page, '⚙️ Administration', 'Administration');
  if (tab) await page.getByRole('tab', { name: tab }).click();
}

test('equipment: temperature fields, min/max swap for cold, kept for hot', async ({ app }) => {
  await openAdmin(app);
  await expect(app.getByRole('tab', { name: 'Équipements' })).toHaveAttribute(
    'data-state',
    'active',
  );

  await app.getByRole('button', { name: 'Ajouter un équipement' }).click();
  const dialog = app.getByRole('dialog', { name: 'Nouvel équipement' });
  await expect(dialog.getByText("Configurez les paramètres de l'équipement")).toBeVisible();
  await dialog.getByLabel('Nom').fill('Chambre froide test');
  await dialog.getByLabel('Zone').fill('Réserve');
  const min = dialog.getByLabel('Temp. Min (°C)');
  const max = dialog.getByLabel('Temp. Max (°C)');
  // Kept as typed: a text that is no number is pointed out, never changed.
  await min.fill('');
  await min.pressSequentially('8x');
  await expect(min).toHaveValue('8x');
  await expect(dialog.getByRole('alert')).toHaveText('Saisissez un nombre, par exemple -18 ou 3,5');
  await min.fill('8,');
  await expect(dialog.getByRole('alert')).toHaveCount(0);
  await max.fill('');
  await max.blur();
  await expect(max).toHaveValue('4');
  await max.fill('');
  await max.pressSequentially('2');
  await screenshot(app, 'admin-equipment-dialog-1280');
  await dialog.getByRole('button', { name: 'Sauvegarder' }).click();
  await expect(dialog).toBeHidden();
  await expect(app.getByRole('row', { name: /Chambre froide test/ })).toContainText('2°C à 8°C');

  await app.getByRole('button', { name: 'Ajouter un équipement' }).click();
  const hot = app.getByRole('dialog', { name: 'Nouvel équipement' });
  await hot.getByLabel('Nom').fill('Vitrine chaude');
  await hot.getByLabel('Type').selectOption('hot');
  await hot.getByLabel('Temp. Min (°C)').fill('');
  await hot.getByLabel('Temp. Min (°C)').pressSequentially('-3,5');
  await hot.getByLabel('Temp. Max (°C)').fill('');
  await hot.getByLabel('Temp. Max (°C)').pressSequentially('-6');
  await hot.getByRole('button', { name: 'Sauvegarder' }).click();
  const row = app.getByRole('row', { name: /Vitrine chaude/ });
  await expect(row).toContainText('Chaud');
  await expect(row).toContainText('-3.5°C à -6°C');

  // Editing shows the stored numbers; an empty name is refused.
  await row.getByRole('button', { name: 'Éditer Vitrine chaude' }).click();
  const edit = app.getByRole('dialog', { name: "Modifier l'équipement" });
  await expect(edit.getByLabel('Temp. Min (°C)')).toHaveValue('-3.5');
  await edit.getByLabel('Nom').fill('');
  const refusal = nextNativeMessage(app);
  await edit.getByRole('button', { name: 'Sauvegarder' }).click();
  expect(await refusal).toBe("❌ Veuillez saisir le nom de l'équipement");
  await expect(edit).toBeVisible();
  await edit.getByRole('button', { name: 'Annuler' }).click();
  await expect(edit).toBeHidden();
  await expect(app.getByRole('row', { name: /Vitrine chaude/ })).toContainText('-3.5°C à -6°C');
  await screenshot(app, 'admin-equipments-1280');
});

test('switching off and deleting ask as they should', async ({ app }) => {
  await openAdmin(app, 'Friteuses');
  const questions: string[] = [];
  let accept = false;
  app.on('dialog', (dialog) => {
    questions.push(dialog.message());
    void (accept ? dialog.accept() : dialog.dismiss());
  });

  const fryer = app.getByRole('row', { name: /Friteuse A/ });
  await expect(fryer).toContainText('Actif');
  await fryer.getByRole('switch').click();
  await expect(fryer).toContainText('Inactif');

  await fryer.getByRole('button', { name: 'Supprimer Friteuse A' }).click();
  await expect(fryer).toBeVisible();
  accept = true;
  await fryer.getByRole('button', { name: 'Supprimer Friteuse A' }).click();
  await expect(app.getByText('Aucune friteuse')).toBeVisible();
  expect(questions).toEqual([
    'Êtes-vous sûr de vouloir supprimer cette friteuse ?',
    'Êtes-vous sûr de vouloir supprimer cette friteuse ?',
  ]);

  await openAdmin(app, 'Nettoyage');
  await app.getByRole('button', { name: 'Ajouter une tâche' }).click();
  const task = app.getByRole('dialog', { name: 'Nouvelle tâche' });
  await task.getByLabel('Nom').fill('Désinfection hotte');
  await task.getByLabel('Fréquence').selectOption('weekly');
  await task.getByLabel('Priorité').selectOption('high');
  await task.getByRole('switch').click();
  await task.getByRole('button', { name: 'Sauvegarder' }).click();
  const row = app.getByRole('row', { name: /Désinfection hotte/ });
  await expect(row).toContainText('Hebdomadaire');
  await expect(row).toContainText('Haute');
  await expect(row).toContainText('Inactif');
});

test('a new equipment is offered to the daily controls', async ({ app }) => {
  await openAdmin(app);
  await app.getByRole('button', { name: 'Ajouter un équipement' }).click();
  const dialog = app.getByRole('dialog', { name: 'Nouvel équipement' });
  await dialog.getByLabel('Nom').fill('Frigo boissons');
  await dialog.getByRole('button', { name: 'Sauvegarder' }).click();
  await expect(app.getByRole('row', { name: /Frigo boissons/ })).toBeVisible();

  await openSection(app, '🌡️ Températures');
  await expect(app.locator('main option', { hasText: 'Frigo boissons' })).toHaveCount(1);
});

test('the open dashboard reloads on a change event', async ({ app }) => {
  const noon = new Date();
  noon.setHours(12, 0, 0, 0);
  await app.clock.install({ time: noon });
  await app.reload();
  await expect(app.locator('[data-tile]')).toHaveCount(5);
  // One reading of today straight into the record store, read at the next start.
  await app.evaluate(
    async (timestamp) => {
      const db = await new Promise<IDBDatabase>((resolve, reject) => {
        const request = indexedDB.open('haccp_database');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      await new Promise<void>((resolve, reject) => {
        const tx = db.transaction('temperature_records', 'readwrite');
        tx.objectStore('temperature_records').put({
          id: 'temp-1',
          timestamp,
          equipmentId: 'equip-1',
          equipmentName: 'Frigo test',
          temperature: 3,
          status: 'ok',
          operator: 'Lou',
        });
        tx.oncomplete = () => resolve();
        tx.onerror = () => reject(tx.error);
      });
      db.close();
    },
    new Date(noon.getTime() - 60_000).toISOString(),
  );
  await app.reload();
  const tile = app.locator('[data-tile="temperatures"]');
  await expect(tile).toHaveText('1Températures');
  await expect(app.getByText('Frigo test 3°C')).toBeVisible();
  await screenshot(app, 'dashboard-with-reading-1280');

  // The day is fixed at load time: tomorrow still shows today until the next load.
  await app.clock.fastForward(24 * 3600 * 1000);
  await expect(tile).toHaveText('1Températures');
  await app.evaluate(() => window.dispatchEvent(new CustomEvent('haccp-equipments-changed')));
  await expect(tile).toHaveText('0Températures');
});

for (const viewport of VIEWPORTS) {
  const { width, height } = viewport;
  test(`screenshots of the administration tabs at ${width} × ${height}`, async ({ app }) => {
    await app.setViewportSize(viewport);
    await openAdmin(app);
    for (const tab of [
      'Paramètres',
      'Équipements',
      'Friteuses',
      'Nettoyage',
      'Fournisseurs',
      'Sauvegarde',
    ]) {
      await app.getByRole('tab', { name: tab }).click();
      await app.waitForTimeout(200);
      await screenshot(app, `admin-${tab}-${width}`);
    }
    await app.getByRole('tab', { name: 'Friteuses' }).click();
    await app.getByRole('button', { name: 'Ajouter une friteuse' }).click();
    await screenshot(app, `admin-fryer-dialog-${width}`);
  });
}
