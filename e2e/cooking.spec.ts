import type { Page } from '@playwright/test';
import {
  acceptNativeDialogs,
  expectNoSidewaysScroll,
  openSection,
  saveCorrectiveActions,
  screenshotAtViewports,
  WIDE,
} from './app-helpers';
import { expect, test } from './host-fixture';

const openCooking = (page: Page) => openSection(page, '🔥 Cuisson', 'Contrôles de Cuisson');

test('cooking controls: conforming, corrected below target, resolved, deleted', async ({ app }) => {
  acceptNativeDialogs(app);
  await openCooking(app);
  const form = {
    product: app.getByLabel('Nom du Produit *'),
    type: app.getByLabel('Type de Contrôle *'),
    core: app.getByLabel('Température à Cœur (°C) *'),
    target: app.getByLabel('Température Cible (°C) *'),
    operator: app.getByLabel('Opérateur *'),
    save: app.getByRole('button', { name: 'Enregistrer le Contrôle' }),
  };
  const history = app.getByRole('listitem').filter({
    has: app.getByRole('button', { name: 'Supprimer' }),
  });
  await expect(app.getByText('Aucun contrôle enregistré', { exact: true })).toBeVisible();

  // 63 against 63 is conforming and is stored at once.
  await form.product.fill('Poulet rôti');
  await form.core.fill('63');
  await expect(form.save).toBeDisabled();
  await form.operator.fill('Marie');
  await form.target.fill('');
  await expect(form.save).toBeDisabled();
  await form.target.fill('63');
  await form.save.click();
  await expect(app.getByText('Poulet rôti - Conforme', { exact: true })).toBeVisible();
  await expect(history).toHaveCount(1);
  await expect(history.first()).toContainText('Conforme');
  await expect(history.first()).not.toContainText('En attente');
  await expect(history.first().getByRole('button', { name: 'Marquer comme Résolu' })).toHaveCount(
    0,
  );
  await expect(form.product).toHaveValue('');

  // 70 against a raised target of 75 needs corrective actions, kept in ticking order.
  await form.product.fill('Steak haché');
  await form.type.selectOption('hot-holding');
  await form.core.fill('70');
  await form.target.fill('75');
  await form.operator.fill('Marc');
  await form.save.click();
  const dialog = app.getByRole('dialog', { name: 'Contrôle Non Conforme - Actions Correctives' });
  await expect(dialog).toContainText('Steak haché: 70°C (cible: 75°C)');
  await expect(dialog).toContainText('Type: Maintien au chaud');
  await saveCorrectiveActions(
    app,
    dialog,
    ['Produit détruit (non-conformité critique)', "Produit recuit jusqu'à température conforme"],
    'cooking-dialog-1280',
  );
  await expect(app.getByText('Actions correctives enregistrées', { exact: true })).toBeVisible();
  await expect(form.type).toHaveValue('cooking');
  await expect(form.target).toHaveValue('63');

  await expect(history).toHaveCount(2);
  const corrected = history.filter({ hasText: 'Steak haché' });
  await expect(corrected).toContainText('Non-conforme');
  await expect(corrected).toContainText('🌡️ Maintien au chaud');
  await expect(corrected.getByRole('listitem')).toHaveText([
    'Produit détruit (non-conformité critique)',
    "Produit recuit jusqu'à température conforme",
  ]);
  await expect(corrected).toContainText('En attente');

  await corrected.getByRole('button', { name: 'Marquer comme Résolu' }).click();
  await expect(
    app.getByText("L'action corrective a été marquée comme résolue", { exact: true }),
  ).toBeVisible();
  await expect(corrected).toContainText('Résolu');
  await expect(corrected).toContainText(
    /✅ Résolu le \d{2}\/\d{2}\/\d{4} \d{2}:\d{2}:\d{2} par Marc/,
  );
  await expect(corrected.getByRole('button', { name: 'Marquer comme Résolu' })).toHaveCount(0);

  await screenshotAtViewports(app, 'cooking', expectNoSidewaysScroll);
  await app.setViewportSize(WIDE);

  await history
    .filter({ hasText: 'Poulet rôti' })
    .getByRole('button', { name: 'Supprimer' })
    .click();
  await expect(history).toHaveCount(1);
  await app.reload();
  await openCooking(app);
  await expect(history).toHaveCount(1);
  await expect(history.first()).toContainText('Steak haché');
});
