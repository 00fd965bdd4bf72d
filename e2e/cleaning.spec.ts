import type { Page } from '@playwright/test';
import { expect, screenshot, test } from './host-fixture';

async function openCleaning(page: Page) {
  await page.getByRole('button', { name: 'Ouvrir le menu' }).click();
  await page
    .getByRole('dialog', { name: 'Menu de navigation' })
    .getByRole('button', { name: '🧽 Nettoyage' })
    .click();
  await expect(
    page.getByRole('heading', { name: 'Planning de Nettoyage', exact: true }),
  ).toBeVisible();
}

/** Nothing is cut off: neither the page nor the history table scrolls sideways. */
async function expectNoSidewaysScroll(page: Page) {
  const overflow = await page.evaluate(() =>
    [document.documentElement, ...document.querySelectorAll('table')].map((el) => {
      const box = el instanceof HTMLTableElement ? el.parentElement! : el;
      return box.scrollWidth - box.clientWidth;
    }),
  );
  expect(overflow.every((px) => px <= 0)).toBe(true);
}

test('cleaning plan: execution recorded, listed as done, deleted', async ({ app }) => {
  app.on('dialog', (d) => void d.accept());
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

  for (const [width, height] of [
    [1280, 800],
    [390, 844],
  ]) {
    await app.setViewportSize({ width, height });
    await screenshot(app, `cleaning-${width}`);
    await expectNoSidewaysScroll(app);
  }

  await history.first().getByRole('button', { name: 'Supprimer' }).click();
  await expect(app.getByText('Aucune tâche enregistrée', { exact: true })).toBeVisible();
});
