import type { Page } from '@playwright/test';
import {
  deleteAfterQuestion,
  openSection,
  saveCorrectiveActions,
  screenshotAtViewports,
  WIDE,
} from './app-helpers';
import { expect, test } from './host-fixture';

const openOil = (page: Page) => openSection(page, '🛢️ Huile', 'Nouveau Contrôle Huile');

function oilForm(page: Page) {
  return {
    fryer: page.getByLabel('Friteuse *'),
    method: page.getByLabel('Méthode de contrôle *'),
    tpm: page.getByLabel('Valeur TPM (Total Polar Materials) *'),
    operator: page.getByLabel('Opérateur *'),
    observations: page.getByLabel('Observations (optionnel)'),
    save: page.getByRole('button', { name: 'Enregistrer le contrôle' }),
  };
}

test('oil checks: conforming, one corrective action, deleted', async ({ app }) => {
  await openOil(app);
  const form = oilForm(app);
  const history = app.locator('li', { has: app.getByRole('button', { name: 'Supprimer' }) });
  await expect(app.getByText('Aucun contrôle enregistré')).toBeVisible();
  await expect(app.getByText('Friteuses Configurées (1)')).toBeVisible();

  // Tester at 20 TPM: "good", no action needed.
  await form.fryer.selectOption('fryer-1');
  await form.method.selectOption('digital');
  await expect(
    app.getByText('Seuils: Excellent ≤14 | Bon ≤20 | Attention ≤25 | Critique >25'),
  ).toBeVisible();
  await form.tpm.fill('20');
  await form.operator.fill('Léa');
  await form.observations.fill('Huile claire');
  await expect(app.getByText('Modifications non sauvegardées')).toBeVisible();
  await form.save.click();
  await expect(app.getByText('Friteuse A - Bon (≤20 TPM)', { exact: true })).toBeVisible();
  await expect(app.getByText('Modifications non sauvegardées')).toBeHidden();
  await expect(history).toHaveCount(1);
  await expect(history.first()).toContainText('Bon');
  await expect(history.first()).toContainText('TPM:20');
  await expect(history.first()).toContainText('Action:-');
  await expect(history.first()).toContainText('📝 Observations: Huile claire');

  // Strips at 22.1 TPM: "warning", one action required, the last ticked wins.
  await form.fryer.selectOption('fryer-1');
  await form.method.selectOption('strips');
  await form.tpm.fill('22.1');
  await form.operator.fill('Marc');
  await form.save.click();
  const dialog = app.getByRole('dialog', { name: 'Huile Non Conforme - Action Corrective' });
  await expect(dialog).toContainText('Friteuse A: Attention (≤25 TPM)');
  await expect(dialog).toContainText('TPM: 22.1% (Action requise)');
  await saveCorrectiveActions(
    app,
    dialog,
    ['Huile changée complètement', "Huile réutilisée en l'état"],
    'oil-dialog-1280',
    async () => {
      await expect(dialog.getByRole('checkbox', { checked: true })).toHaveCount(1);
      await expect(dialog.getByLabel("Huile réutilisée en l'état")).toBeChecked();
    },
  );
  await expect(history).toHaveCount(2);
  await expect(history.first()).toContainText('Attention');
  await expect(history.first()).toContainText('Action:Réutilisée');
  await expect(history.first()).toContainText('Méthode:Bandelettes');

  await expect(app.getByText('✅ Contrôle effectué', { exact: true })).toBeHidden();
  await screenshotAtViewports(app, 'oil');
  await app.setViewportSize(WIDE);

  await deleteAfterQuestion(app, history.first(), history, 1);
  await app.reload();
  await openOil(app);
  await expect(history).toHaveCount(1);
  await expect(history.first()).toContainText('Bon');
});

test('the unsaved banner stays until the input is stored or emptied; closing asks to leave', async ({
  page,
  host,
}) => {
  await page.clock.install();
  await page.goto(host.url);
  await openOil(page);
  const form = oilForm(page);
  const banner = page.getByText('Modifications non sauvegardées');

  // Method and visual state alone are not input.
  await form.method.selectOption('strips');
  await expect(banner).toBeHidden();
  await form.operator.fill('Léa');
  await expect(banner).toBeVisible();
  await page.clock.runFor(31_000);
  await expect(banner).toBeVisible();
  await form.operator.fill('');
  await expect(banner).toBeHidden();
  // Switching method empties the typed value.
  await form.tpm.fill('18');
  await form.method.selectOption('visual');
  await form.method.selectOption('digital');
  await expect(form.tpm).toHaveValue('');

  await form.observations.fill('à vérifier');
  await expect(banner).toBeVisible();
  const leaving = page.waitForEvent('dialog');
  await page.close({ runBeforeUnload: true });
  const question = await leaving;
  expect(question.type()).toBe('beforeunload');
  await question.accept();
});
