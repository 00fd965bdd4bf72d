import type { Page } from '@playwright/test';
import {
  deleteAfterQuestion,
  openSection,
  saveCorrectiveActions,
  screenshotAtViewports,
  WIDE,
} from './app-helpers';
import { expect, test } from './host-fixture';

const openTemperatures = (page: Page) =>
  openSection(page, '🌡️ Températures', 'Nouveau Contrôle de Température');

test('temperature readings: conforming, corrected out of range, deleted', async ({ app }) => {
  await openTemperatures(app);
  const form = {
    equipment: app.getByLabel('Équipement *'),
    temperature: app.getByLabel('Température (°C) *'),
    operator: app.getByLabel('Opérateur *'),
    observations: app.getByLabel('Observations (optionnel)'),
    save: app.getByRole('button', { name: 'Enregistrer la mesure' }),
  };
  const history = app.locator('li', { has: app.getByRole('button', { name: 'Supprimer' }) });
  await expect(app.getByText('Aucun contrôle enregistré')).toBeVisible();
  await expect(app.getByText('Équipements de Température (2)')).toBeVisible();

  // "0" is a reading like any other, at the lower bound of 0..4 °C.
  await form.equipment.selectOption('equip-1');
  await form.temperature.fill('0');
  await expect(form.save).toBeDisabled();
  await form.operator.fill('Léa');
  await form.observations.fill('Porte vérifiée');
  await form.save.click();
  await expect(app.getByText('✅ Contrôle effectué', { exact: true })).toBeVisible();
  await expect(
    app.getByText('Réfrigérateur Principal - 0°C (Conforme)', { exact: true }),
  ).toBeVisible();
  await expect(history).toHaveCount(1);
  await expect(history.first()).toContainText('Conforme');
  await expect(history.first()).toContainText('📝 Observations: Porte vérifiée');
  await expect(form.temperature).toHaveValue('');

  // Out of range: nothing is stored until an action is ticked.
  await form.equipment.selectOption('equip-1');
  await form.temperature.fill('5.2');
  await form.operator.fill('Marc');
  await form.save.click();
  const dialog = app.getByRole('dialog', {
    name: 'Température Non Conforme - Actions Correctives',
  });
  await expect(dialog).toContainText('Réfrigérateur Principal: 5.2°C');
  await saveCorrectiveActions(
    app,
    dialog,
    [
      'Denrées déplacées vers autre équipement conforme',
      'Porte mal refermée - Vérification et fermeture correcte',
    ],
    'temperatures-dialog-1280',
  );
  await expect(
    app.getByText('Réfrigérateur Principal - 5.2°C (Non conforme)', { exact: true }),
  ).toBeVisible();
  await expect(history).toHaveCount(2);
  const corrected = history.first();
  await expect(corrected).toContainText('Non-conforme');
  await expect(corrected.getByRole('listitem')).toHaveText([
    'Denrées déplacées vers autre équipement conforme',
    'Porte mal refermée - Vérification et fermeture correcte',
  ]);

  // The notification closes by itself after 3 s; the screenshots show the page under it.
  await expect(app.getByText('✅ Contrôle effectué', { exact: true })).toBeHidden();
  await screenshotAtViewports(app, 'temperatures');
  await app.setViewportSize(WIDE);

  // Delete asks the native question and survives a reload.
  await deleteAfterQuestion(app, corrected, history, 1);
  await app.reload();
  await openTemperatures(app);
  await expect(history).toHaveCount(1);
  await expect(history.first()).toContainText('Porte vérifiée');
});
