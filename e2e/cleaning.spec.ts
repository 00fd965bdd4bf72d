import type { Page } from '@playwright/test';
import {
  acceptNativeDialogs,
  expectNoSidewaysScroll,
  openSection,
  screenshotAtViewports,
} from './app-helpers';
import { expect, test } from './host-fixture';

const openCleaning = (page: Page) => openSection(page, '🧽 Nettoyage', 'Planning de Nettoyage');

test('cleaning plan: execution recorded, listed as done, deleted', async ({ app }) => {
  acceptNativeDialogs(app);
  await openCleaning(app);
  const task = app.getByLabel('Tâche de nettoyage *');
  const operator = app.getByLabel('Opérateur *');
  const save = app.getByRole('button', { name: 'Enregistrer la tâche' });
  const history = app.getByRole('listitem').filter({
    has: app.getByRole('button', { name: 'Supprimer' }),
  });

  await expect(app.getByText('Aucune tâche enregistrée', { exact: true })).toBeVisible();
  await expect(app.getByText('Tâches de Nettoyage Configurées (2)', { exact: true })).toBeVisible();
  await expect(task.locator('option')).toHaveText([
    'Sélectionner une tâche',
    '🧽 Nettoyage plan de travail (Quotidien)',
    '🧽 Dégraissage hotte (Hebdomadaire)',
  ]);
  await expect(save).toBeDisabled();

  await task.selectOption('task-2');
  await operator.fill('Marie');
  await app.getByLabel('Observations (optionnel)').fill('Filtres changés');
  await save.click();
  await expect(app.getByText('Dégraissage hotte - Terminée', { exact: true })).toBeVisible();
  await expect(history).toHaveCount(1);
  await expect(history.first()).toContainText('Terminée');
  await expect(history.first()).toContainText(/Opérateur:\s*Marie/);
  await expect(history.first()).toContainText(/Observations:\s*Filtres changés/);
  await expect(history.first()).toContainText(/\d{2}\/\d{2}\/\d{4} \d{2}:\d{2}/);
  await expect(task).toHaveValue('');
  await expect(operator).toHaveValue('');

  // Still "Terminée" once read again from the store.
  await app.reload();
  await openCleaning(app);
  await expect(history).toHaveCount(1);
  await expect(history.first()).toContainText('Terminée');

  await screenshotAtViewports(app, 'cleaning', expectNoSidewaysScroll);

  await history.first().getByRole('button', { name: 'Supprimer' }).click();
  await expect(app.getByText('Aucune tâche enregistrée', { exact: true })).toBeVisible();
});
