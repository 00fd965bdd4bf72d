import type { Dialog, Page } from '@playwright/test';
import { openMenu, VIEWPORTS } from './app-helpers';
import { expect, screenshot, test } from './host-fixture';

const SECTIONS = [
  ['dashboard', '🏠 Tableau de bord'],
  ['equipment', '🌡️ Températures'],
  ['oil', '🛢️ Huile'],
  ['cooling', '❄️ Refroidissement'],
  ['cooking', '🔥 Cuisson'],
  ['thermometer', '🎯 Calibration Sondes'],
  ['cleaning', '🧽 Nettoyage'],
  ['hazards', '⚠️ Dangers'],
  ['reports', '📊 Rapports'],
  ['reception', '📦 Réception'],
  ['production', '🏭 Production'],
  ['exits', '📤 Sorties'],
  ['traceability', '🔍 Traçabilité'],
  ['admin', '⚙️ Administration'],
] as const;

/** Fails the test on any native box: nothing is dirty, so nothing may ask. */
function refuseNativeDialogs(page: Page): Dialog[] {
  const seen: Dialog[] = [];
  page.on('dialog', (dialog) => {
    seen.push(dialog);
    void dialog.dismiss();
  });
  return seen;
}

/** Opens a section through the menu, which must show first and close behind it. */
async function openSectionClosingMenu(page: Page, label: string) {
  const menu = await openMenu(page);
  await expect(menu).toBeVisible();
  await menu.getByRole('button', { name: label }).click();
  await expect(menu).toBeHidden();
}

test('starts on the dashboard with five zeros and the empty states', async ({ app }) => {
  await expect(app.getByText('Tableau de Bord HACCP')).toBeVisible();
  const tiles = app.locator('[data-tile]');
  await expect(tiles).toHaveCount(5);
  await expect(tiles).toHaveText([
    '0Températures',
    '0Huiles',
    '0Nettoyages',
    '0Réceptions',
    '0Dangers',
  ]);
  for (const text of [
    "Aucun contrôle de température aujourd'hui",
    "Aucun contrôle d'huile aujourd'hui",
    "Aucune tâche de nettoyage aujourd'hui",
    "Aucune réception aujourd'hui",
  ]) {
    await expect(app.getByText(text)).toBeVisible();
  }
  await expect(app.getByText('Derniers Dangers HACCP')).toHaveCount(0);
  await expect(app.getByText('v.3.0.3')).toBeVisible();
  await expect(
    app.getByText(/^Dashboard mis à jour automatiquement - Données du \d{2}\/\d{2}\/\d{4}$/),
  ).toBeVisible();
  await expect(app.getByAltText('Ostrel Logo')).toBeVisible();
});

test('every menu entry opens its section and the title returns, asking nothing', async ({
  app,
}) => {
  const dialogs = refuseNativeDialogs(app);
  const main = app.locator('main');
  for (const [id, label] of SECTIONS) {
    await openSectionClosingMenu(app, label);
    await expect(main).toHaveAttribute('data-section', id);
    await expect(main.getByText('❌ Erreur de chargement')).toHaveCount(0);
    const menu = await openMenu(app);
    await expect(menu.getByRole('button', { name: label })).toHaveAttribute('aria-current', 'page');
    await app.keyboard.press('Escape');
    await app.getByRole('button', { name: /Ostrel Logo/ }).click();
    await expect(main).toHaveAttribute('data-section', 'dashboard');
  }
  // The title also answers the keyboard.
  await openSectionClosingMenu(app, '📦 Réception');
  await app.getByRole('button', { name: /Ostrel Logo/ }).focus();
  await app.keyboard.press('Enter');
  await expect(main).toHaveAttribute('data-section', 'dashboard');
  expect(dialogs).toHaveLength(0);
});

test('the dashboard tiles open their sections', async ({ app }) => {
  const main = app.locator('main');
  for (const [tile, section] of [
    ['temperatures', 'equipment'],
    ['oils', 'oil'],
    ['cleanings', 'cleaning'],
    ['receptions', 'reception'],
    ['dangers', 'hazards'],
  ]) {
    await app.locator(`[data-tile="${tile}"]`).click();
    await expect(main).toHaveAttribute('data-section', section);
    await app.getByRole('button', { name: /Ostrel Logo/ }).click();
  }
});

test('the help dialog lists the five set-up steps', async ({ app }) => {
  await app.getByRole('button', { name: 'Aide' }).click();
  const help = app.getByRole('dialog', { name: 'Bien démarrer avec Ostrel' });
  await expect(help).toBeVisible();
  await expect(help.getByRole('listitem')).toHaveText([
    'Introduction : Configurez le nom de votre entreprise dans Administration / Paramètres.',
    'Équipements : Ajoutez vos réfrigérateurs, congélateurs, etc., via Administration / Équipements.',
    'Friteuses : Ajoutez vos friteuses si vous en utilisez dans Administration / Friteuses.',
    'Fournisseurs : Créez vos fournisseurs et leurs produits via Administration / Fournisseurs.',
    'Nettoyage : Ajoutez vos tâches de nettoyage dans Administration / Nettoyage.',
  ]);
  await screenshot(app, 'help-1280');
  await help.getByRole('button', { name: 'Fermer' }).click();
  await expect(help).toBeHidden();
});

for (const viewport of VIEWPORTS) {
  const { width, height } = viewport;
  test(`screenshots of every section at ${width} × ${height}`, async ({ app }) => {
    await app.setViewportSize(viewport);
    for (const [id, label] of SECTIONS) {
      await openSectionClosingMenu(app, label);
      await expect(app.locator('main')).toHaveAttribute('data-section', id);
      // Let the view load its lists before the picture.
      await app.waitForLoadState('networkidle');
      await app.waitForTimeout(300);
      await screenshot(app, `section-${id}-${width}`);
    }
    await openMenu(app);
    await screenshot(app, `menu-${width}`);
  });
}
