import type { Locator, Page } from '@playwright/test';
import { openSection, putStoredRecords, screenshotAtViewports, WIDE } from './app-helpers';
import { expect, screenshot, test } from './host-fixture';

const LOT = 'LOT240115';

/** A delivered lot of 30 steaks (10 cartons of 3), written straight into the record store. */
async function seedReception(page: Page): Promise<void> {
  await putStoredRecords(page, {
    receptions: [
      {
        id: 'reception-1',
        timestamp: new Date().toISOString(),
        supplierId: 'supplier-1',
        supplierName: 'Boucherie Martin',
        deliveryNumber: 'BL-2026-001',
        status: 'conforme',
        products: [
          {
            id: '1',
            name: 'Steak haché',
            category: 'viande',
            lotNumber: LOT,
            dlc: '2099-12-31',
            temperature: 2.5,
            quantity: 10,
            containerType: 'carton',
            unit: 'carton',
            measurementUnit: 'pieces',
            quantityPerContainer: 3,
            piecesPerUnit: 3,
            totalQuantity: 30,
            totalPieces: 30,
            remainingQuantity: 30,
            remainingPieces: 30,
            allergens: ['Gluten'],
            photos: [],
            conformity: 'conforme',
          },
        ],
      },
    ],
  });
  await expect(page.getByText('Tableau de Bord HACCP')).toBeVisible();
}

/** Pictures the page at both sizes and goes back to the wide window. */
async function pictureBoth(page: Page, name: string): Promise<void> {
  await screenshotAtViewports(page, name);
  await page.setViewportSize(WIDE);
}

async function produce(page: Page, name: string, lot: string | null, quantity: string) {
  await page.getByLabel('Nom du produit fini *').fill(name);
  const lotField = page.getByLabel('Numéro de lot PF *');
  if (lot === null) {
    await page.getByRole('button', { name: 'Générer automatiquement' }).click();
    await expect(lotField).toHaveValue(/^\d{6}-\d{3}$/);
  } else {
    await lotField.fill(lot);
  }
  if (lot === null) await pictureBoth(page, 'production-1-product');
  await page.getByRole('button', { name: 'Suivant : Ingrédients' }).click();
  await page.getByRole('button', { name: 'Ajouter un premier ingrédient' }).click();
  const search = page.getByRole('dialog', { name: 'Rechercher un ingrédient' });
  await search.getByPlaceholder('Nom du produit ou numéro de lot...').fill('steak');
  await expect(search.getByRole('button', { name: /Steak haché/ })).toContainText('EN STOCK');
  if (lot === null) await pictureBoth(page, 'production-2-search');
  await search.getByRole('button', { name: /Steak haché/ }).click();
  const amount = page.getByRole('dialog', { name: 'Steak haché' });
  await amount.getByPlaceholder('Quantité personnalisée...').fill('99');
  await expect(amount.getByPlaceholder('Quantité personnalisée...')).not.toHaveValue('99');
  await amount.getByRole('button', { name: quantity, exact: true }).click();
  if (lot === null) {
    await expect(amount).toContainText('Restant après usage : 25 pièces');
    await pictureBoth(page, 'production-3-quantity');
  }
  await amount.getByRole('button', { name: 'Ajouter et valider les ingrédients' }).click();
  if (lot === null) await pictureBoth(page, 'production-4-ingredients');
  await page.getByRole('button', { name: 'Suivant : Finition' }).click();
  await page.getByLabel('DLC Interne *').fill('2099-01-02');
  await page.getByLabel('Opérateur *').fill('Léa');
  await page.getByRole('button', { name: 'Récapitulatif' }).click();
  await expect(page.getByRole('region', { name: 'Allergènes détectés' })).toContainText('Gluten');
  if (lot === null) await pictureBoth(page, 'production-5-summary');
  // A double click stores one production only.
  await page.getByRole('button', { name: 'Valider la production' }).dblclick();
  await expect(page.getByText('Production enregistrée !')).toBeVisible();
  if (lot === null) await pictureBoth(page, 'production-6-saved');
}

async function quantityRefused(page: Page, typed: string, title: string, description: string) {
  await page.getByLabel('Quantité').fill(typed);
  await page.getByRole('button', { name: 'Continuer' }).click();
  await expect(page.getByText(title, { exact: true })).toBeVisible();
  await expect(page.getByText(description, { exact: true })).toBeVisible();
}

async function card(page: Page, name: string): Promise<Locator> {
  const found = page.locator(`[data-card="${name}"]`);
  await expect(found).toBeVisible();
  return found;
}

test('one lot traced from its reception through two productions and an exit', async ({ app }) => {
  test.setTimeout(180_000);
  await seedReception(app);

  await openSection(app, '🏭 Production', 'Quel produit fabriquez-vous ?');
  await produce(app, 'Burger maison', null, '5');
  await app.getByRole('button', { name: 'Nouvelle production' }).click();
  await produce(app, 'Boulettes', 'PF-TEST-2', '2');
  const history = app.getByRole('list', { name: 'Productions enregistrées' }).getByRole('listitem');
  await expect(history.filter({ hasText: 'Lot PF:' })).toHaveCount(2);

  await openSection(app, '📤 Sorties', 'Quel produit sort ?');
  const lotSearch = app.getByLabel('Numéro de lot ou nom du produit');
  await lotSearch.fill('abc');
  await expect(app.getByText('Aucun produit trouvé pour "abc"')).toBeVisible();
  await lotSearch.fill('a');
  await expect(app.getByText(/Aucun produit trouvé/)).toBeHidden();
  await lotSearch.fill('lot240');
  const entry = app.getByRole('button', { name: /Steak haché/ });
  await expect(entry).toContainText('Lot : LOT240115 • Stock : 23 pièces');
  await pictureBoth(app, 'exits-1-search');
  await entry.click();
  await expect(app.getByText('Maximum disponible : 23 pieces')).toBeVisible();
  await quantityRefused(app, '0', 'Quantité invalide', 'Entrez une quantité supérieure à 0');
  await quantityRefused(app, '24', 'Stock insuffisant', 'Seulement 23 pieces disponibles');
  await app.getByLabel('Quantité').fill('0.5');
  await pictureBoth(app, 'exits-2-quantity');
  await app.getByRole('button', { name: 'Continuer' }).click();
  await pictureBoth(app, 'exits-3-type');
  await app.getByRole('button', { name: /Service \/ Cuisine/ }).click();
  await app.getByLabel('Votre nom (opérateur) *').fill('Jean-Pierre');
  await app.getByLabel('Observations (optionnel)').fill('pour le midi');
  await pictureBoth(app, 'exits-4-confirm');
  await app.getByRole('button', { name: 'Valider la sortie' }).dblclick();
  await expect(app.getByText('Sortie enregistrée !')).toBeVisible();
  await expect(app.getByText('0.5 pieces de Steak haché')).toBeVisible();
  await pictureBoth(app, 'exits-5-saved');

  await openSection(app, '🔍 Traçabilité', 'Rechercher un lot');
  const field = app.getByLabel('Recherche', { exact: true });
  await field.fill('abc');
  await field.press('Enter');
  await expect(
    app.getByText('Aucune trace trouvée pour le lot ABC', { exact: true }),
  ).toBeVisible();

  await field.fill('steak');
  await expect(app.getByRole('list', { name: 'Suggestions' })).toContainText('EN STOCK');
  await field.fill('lot240115');
  await field.press('Enter');
  const reception = await card(app, 'reception');
  await expect(reception).toContainText('Traçabilité Boucherie Martin - Réception');
  await expect(reception.locator('[data-stock]')).toContainText(
    '22.5 pièces(Utilisé: 7.5 pièces) • 1 sortie enregistrée • Utilisé dans 2 productions',
  );
  const productions = await card(app, 'productions');
  await expect(productions).toContainText('2 lots produits');
  await expect(productions.getByText('TRANSFORME')).toHaveCount(2);
  const exits = await card(app, 'exits');
  await expect(exits).toContainText('1 sortie');
  await expect(exits).toContainText('Jean-Pierre');
  await expect(exits).toContainText('pour le midi');
  await expect(app.locator('[data-card]')).toHaveCount(3);
  await pictureBoth(app, 'traceability-result');

  // The finished-product lot links back to the reception lot.
  await productions.getByRole('button', { name: 'PF-TEST-2' }).click();
  const finished = await card(app, 'finished-product');
  await expect(finished).toContainText('Boulettes');
  await expect(finished).toContainText('Fournisseur: Boucherie Martin');
  await finished.getByRole('button', { name: LOT }).click();
  await expect(await card(app, 'reception')).toBeVisible();

  // The label of the exit: a hidden frame with the 638 × 342 image, printed, then removed.
  await (await card(app, 'exits')).getByRole('button', { name: "Imprimer l'étiquette" }).click();
  const dialog = app.getByRole('dialog', { name: "Imprimer l'étiquette" });
  const label = dialog.locator('#label-to-print');
  await expect(label).toContainText('Steak haché');
  await expect(label).toContainText(`Lot: ${LOT}`);
  await expect(label).toContainText('DLC: 31/12/2099');
  await expect(label).toContainText('Allergènes: Gluten');
  await pictureBoth(app, 'label-dialog');
  const start = dialog.getByRole('button', { name: 'Lancer la détection' });
  await start.click();
  await expect(dialog.getByRole('button', { name: 'Printing...' })).toBeDisabled();
  const frame = app.locator('iframe');
  await expect(frame).toHaveCount(1);
  await expect
    .poll(() =>
      app.evaluate(() => {
        const image = document.querySelector('iframe')?.contentDocument?.querySelector('img');
        return image ? `${image.naturalWidth}x${image.naturalHeight}` : '';
      }),
    )
    .toBe('638x342');
  await expect(dialog.getByRole('button', { name: 'Print successful!' })).toBeVisible();
  await expect(frame).toHaveCount(0, { timeout: 5000 });
  await expect(dialog.getByRole('button', { name: 'Lancer la détection' })).toBeEnabled({
    timeout: 5000,
  });
  await screenshot(app, 'label-dialog-after-print-1280');
});
