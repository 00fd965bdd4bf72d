// Forms filled as a careless or hostile user would: what is refused says why
// and stores nothing; what is kept is kept whole and never breaks the layout.
import type { Page } from '@playwright/test';
import {
  expectNoSidewaysScroll,
  nextNativeMessage,
  openSection,
  screenshotAtViewports,
  WIDE,
} from './app-helpers';
import { expect, test } from './host-fixture';

const RANGE = 'La température doit être comprise entre -80 et 400 °C';
const BLANK = 'Des espaces seuls ne suffisent pas : saisissez un texte';
const LONG_NAME = `Chambre-froide-${'A'.repeat(285)}`;

async function openEquipmentAdmin(page: Page) {
  await openSection(page, '⚙️ Administration', 'Administration');
  await expect(page.getByRole('tab', { name: 'Équipements' })).toHaveAttribute(
    'data-state',
    'active',
  );
}

/** Adds an equipment through the administration form and waits for its row. */
async function addEquipment(page: Page, fields: { name: string; emoji?: string }) {
  await page.getByRole('button', { name: 'Ajouter un équipement' }).click();
  const dialog = page.getByRole('dialog', { name: 'Nouvel équipement' });
  await dialog.getByLabel('Nom').fill(fields.name);
  await dialog.getByLabel('Zone').fill('Cuisine');
  if (fields.emoji !== undefined) await dialog.getByLabel('Emoji').fill(fields.emoji);
  await dialog.getByRole('button', { name: 'Sauvegarder' }).click();
  await expect(dialog).toBeHidden();
}

const openTemperatures = (page: Page) =>
  openSection(page, '🌡️ Températures', 'Nouveau Contrôle de Température');

test('a 300-character name wraps or is cut, never widens a table or list', async ({ app }) => {
  expect(LONG_NAME).toHaveLength(300);
  await openEquipmentAdmin(app);
  await addEquipment(app, { name: LONG_NAME });
  const row = app.getByRole('row', { name: /Chambre-froide-A+/ });
  await expect(row).toBeVisible();
  await expect(row.getByTitle(LONG_NAME)).toBeVisible();
  await screenshotAtViewports(app, 'long-name-admin', expectNoSidewaysScroll);

  await app.setViewportSize(WIDE);
  await openTemperatures(app);
  const equipment = app.getByLabel('Équipement *');
  const id = await equipment.locator('option', { hasText: 'Chambre-froide' }).getAttribute('value');
  await equipment.selectOption(id!);
  await app.getByLabel('Température (°C) *').fill('2');
  await app.getByLabel('Opérateur *').fill('Léa');
  await app.getByRole('button', { name: 'Enregistrer la mesure' }).click();
  await expect(app.getByText('✅ Contrôle effectué', { exact: true })).toBeVisible();
  await expect(app.locator('li', { hasText: 'Chambre-froide' })).toHaveCount(2);
  await screenshotAtViewports(app, 'long-name-temperatures', expectNoSidewaysScroll);
});

test('an implausible temperature and a blank operator are refused, nothing stored', async ({
  app,
}) => {
  await openTemperatures(app);
  const temperature = app.getByLabel('Température (°C) *');
  const operator = app.getByLabel('Opérateur *');
  const save = app.getByRole('button', { name: 'Enregistrer la mesure' });
  await app.getByLabel('Équipement *').selectOption('equip-1');

  await temperature.fill('1e308');
  await operator.fill('Léa');
  await expect(app.getByRole('alert').filter({ hasText: RANGE })).toBeVisible();
  await expect(temperature).toHaveAttribute('aria-invalid', 'true');
  await expect(save).toBeDisabled();
  await temperature.press('Enter');

  await temperature.fill('3');
  await operator.fill('   ');
  await expect(app.getByRole('alert').filter({ hasText: BLANK })).toBeVisible();
  await expect(save).toBeDisabled();
  await operator.press('Enter');

  await expect(app.getByText('Aucun contrôle enregistré')).toBeVisible();
  await operator.fill('Léa');
  await expect(app.getByRole('alert')).toHaveCount(0);
  await expect(save).toBeEnabled();
});

test('equipment limits are kept as typed or refused; 1e308 is refused', async ({ app }) => {
  await openEquipmentAdmin(app);
  await app.getByRole('button', { name: 'Ajouter un équipement' }).click();
  const dialog = app.getByRole('dialog', { name: 'Nouvel équipement' });
  await dialog.getByLabel('Nom').fill('Four');
  await dialog.getByLabel('Type').selectOption('hot');
  const max = dialog.getByLabel('Temp. Max (°C)');
  await max.fill('');
  await max.pressSequentially('1e308');
  await expect(max).toHaveValue('1e308');
  await expect(dialog.getByRole('alert')).toHaveText(RANGE);

  const refusal = nextNativeMessage(app);
  await dialog.getByRole('button', { name: 'Sauvegarder' }).click();
  expect(await refusal).toBe(`❌ Temp. Max : ${RANGE}`);
  await expect(dialog).toBeVisible();
  await dialog.getByRole('button', { name: 'Annuler' }).click();
  await expect(app.getByRole('row', { name: /Four/ })).toHaveCount(0);

  // a name of spaces alone is no name
  await app.getByRole('button', { name: 'Ajouter un équipement' }).click();
  await dialog.getByLabel('Nom').fill('   ');
  await expect(dialog.getByRole('alert')).toHaveText(BLANK);
  const blank = nextNativeMessage(app);
  await dialog.getByRole('button', { name: 'Sauvegarder' }).click();
  expect(await blank).toBe("❌ Veuillez saisir le nom de l'équipement");
  await expect(dialog).toBeVisible();
});

test('a flag emoji is stored whole', async ({ app }) => {
  await openEquipmentAdmin(app);
  await app.getByRole('button', { name: 'Ajouter un équipement' }).click();
  const dialog = app.getByRole('dialog', { name: 'Nouvel équipement' });
  const emoji = dialog.getByLabel('Emoji');
  await emoji.fill('🇫🇷🇧🇪🇨🇭');
  await expect(emoji).toHaveValue('🇫🇷🇧🇪');
  await emoji.fill('🇫🇷');
  await expect(emoji).toHaveValue('🇫🇷');
  await dialog.getByLabel('Nom').fill('Cave à vin');
  await dialog.getByRole('button', { name: 'Sauvegarder' }).click();
  await expect(dialog).toBeHidden();

  const row = app.getByRole('row', { name: /Cave à vin/ });
  await expect(row).toContainText('🇫🇷');
  await app.reload();
  await openEquipmentAdmin(app);
  await row.getByRole('button', { name: 'Éditer Cave à vin' }).click();
  await expect(app.getByRole('dialog').getByLabel('Emoji')).toHaveValue('🇫🇷');
});
