import type { Page } from '@playwright/test';
import {
  acceptNativeDialogs,
  expectNoSidewaysScroll,
  openSection,
  screenshotAtViewports,
  WIDE,
} from './app-helpers';
import { expect, test } from './host-fixture';

const openHazards = (page: Page) => openSection(page, '⚠️ Dangers', 'Analyse des Dangers');

async function counter(page: Page, caption: string): Promise<string> {
  const value = page.locator('[data-counter]', { hasText: caption }).locator('xpath=..');
  return (await value.locator('span').first().textContent()) ?? '';
}

test('hazard register: recorded, resolved, reopened, deleted', async ({ app }) => {
  acceptNativeDialogs(app);
  await openHazards(app);
  const form = {
    type: app.getByLabel('Type de danger *'),
    severity: app.getByLabel('Gravité *'),
    description: app.getByLabel('Description du danger *'),
    actions: app.getByLabel('Actions correctives mises en place'),
    operator: app.getByLabel('Opérateur *'),
    save: app.getByRole('button', { name: 'Enregistrer le danger' }),
  };
  // At 1280 pixels the history is a table.
  const rows = app.getByRole('row').filter({ has: app.getByRole('button', { name: 'Supprimer' }) });
  await expect(app.getByText('Aucun danger enregistré', { exact: true })).toBeVisible();

  await form.type.selectOption('physical');
  await form.severity.selectOption('high');
  await form.description.fill('Éclat de verre près de la friteuse');
  await expect(form.save).toBeDisabled();
  await form.operator.fill('Marie');
  await form.save.click();
  await expect(app.getByText('Physique - Gravité: Élevé', { exact: true })).toBeVisible();
  await expect(app.getByText('Historique des Dangers (1)', { exact: true })).toBeVisible();
  await expect(rows.first()).toContainText('🔧 Physique');
  await expect(rows.first()).toContainText('En cours');
  await expect(rows.first().getByRole('cell').nth(4)).toHaveText('-');

  await form.type.selectOption('biological');
  await form.severity.selectOption('medium');
  await form.description.fill('Salade livrée tiède');
  await form.actions.fill('Lot refusé au fournisseur');
  await form.operator.fill('Marc');
  await form.save.click();
  await expect(rows).toHaveCount(2);
  await expect(rows.first()).toContainText('Lot refusé au fournisseur');
  expect(await counter(app, 'Total des dangers')).toBe('2');
  expect(await counter(app, 'Critiques/Élevés')).toBe('1');

  const glass = rows.filter({ hasText: 'Éclat de verre' });
  await glass.getByRole('button', { name: 'Résoudre' }).click();
  await expect(glass.getByRole('button', { name: 'Rouvrir' })).toBeVisible();
  await expect(glass).toContainText('Résolu');
  expect(await counter(app, 'Résolus')).toBe('1');
  expect(await counter(app, 'En cours')).toBe('1');

  await screenshotAtViewports(app, 'hazards', expectNoSidewaysScroll);
  const cards = app.getByRole('listitem').filter({
    has: app.getByRole('button', { name: 'Supprimer' }),
  });
  await expect(cards.filter({ hasText: 'Salade livrée tiède' })).toContainText(
    'Actions correctives:',
  );
  await expect(cards.filter({ hasText: 'Éclat de verre' })).not.toContainText(
    'Actions correctives:',
  );
  await app.setViewportSize(WIDE);

  await glass.getByRole('button', { name: 'Rouvrir' }).click();
  await expect(glass.getByRole('button', { name: 'Résoudre' })).toBeVisible();
  expect(await counter(app, 'Résolus')).toBe('0');

  await glass.getByRole('button', { name: 'Supprimer' }).click();
  await expect(rows).toHaveCount(1);
  await app.reload();
  await openHazards(app);
  await expect(rows).toHaveCount(1);
  await expect(app.getByText('Historique des Dangers (1)', { exact: true })).toBeVisible();
});
