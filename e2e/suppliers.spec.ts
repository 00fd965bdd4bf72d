import type { Page } from '@playwright/test';
import { acceptNativeDialogs, NARROW, openSection } from './app-helpers';
import { expect, screenshot, test } from './host-fixture';

const PRODUCTS = [
  {
    name: 'Poulet frais',
    category: 'viande',
    containerType: 'carton',
    measurementUnit: 'kg',
    quantityPerContainer: 10,
    allergens: [],
    origin: 'France',
  },
  { name: 'Crème', quantityPerContainer: 0, allergens: ['Lait'] },
];
const TWICE_ENCODED = JSON.stringify(JSON.stringify(PRODUCTS));

/** Opens the page's record store at its current version and runs one request on the suppliers. */
async function onSuppliers<T>(page: Page, action: 'put' | 'get', arg: unknown): Promise<T> {
  return page.evaluate(
    async ({ action, arg }) => {
      const db = await new Promise<IDBDatabase>((resolve, reject) => {
        const open = indexedDB.open('haccp_database');
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
      const store = db.transaction('suppliers', 'readwrite').objectStore('suppliers');
      const request = action === 'put' ? store.put(arg) : store.get(arg as string);
      const result = await new Promise<unknown>((resolve, reject) => {
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      db.close();
      return result as T;
    },
    { action, arg },
  );
}

const putSupplier = (page: Page, supplier: object) => onSuppliers(page, 'put', supplier);
const readSupplier = (page: Page, id: string) =>
  onSuppliers<{ products: unknown; contact: { phone: string } }>(page, 'get', id);

async function openSuppliers(page: Page) {
  await openSection(page, '⚙️ Administration');
  await page.getByRole('tab', { name: 'Fournisseurs' }).click();
  await expect(page.getByText('Gérez vos fournisseurs')).toBeVisible();
}

test.beforeEach(async ({ app }) => {
  await expect(app.getByText('Tableau de Bord HACCP')).toBeVisible();
  await putSupplier(app, {
    id: 'supplier-1',
    name: 'Crèmerie Dupont',
    category: 'Produits laitiers',
    contact: { phone: '0102030405', email: 'contact@cremerie.fr', address: '' },
    isActive: true,
    products: TWICE_ENCODED,
  });
  // A fresh start reads the record store again.
  await app.reload();
  await openSuppliers(app);
});

test('twice-encoded products are counted, shown, and kept when the supplier is edited', async ({
  app,
}) => {
  const row = app.getByRole('row', { name: /Crèmerie Dupont/ });
  await expect(row.getByRole('cell').nth(3)).toHaveText('2');
  await expect(row).toContainText('📞 0102030405');

  await row.getByRole('button', { name: 'Gérer les produits de Crèmerie Dupont' }).click();
  const catalogue = app.getByRole('dialog', { name: 'Produits - Crèmerie Dupont' });
  const products = catalogue.getByTestId('catalogue-product');
  await expect(products).toHaveCount(2);
  await expect(products.first()).toContainText('Qté/contenant: 10');
  await expect(products.nth(1)).not.toContainText('Qté/contenant:');
  await expect(products.nth(1)).toContainText('Lait');
  await screenshot(app, 'suppliers-catalogue-1280');
  await catalogue.getByRole('button', { name: 'Fermer' }).first().click();

  await row.getByRole('button', { name: 'Éditer Crèmerie Dupont' }).click();
  const form = app.getByRole('dialog', { name: 'Modifier le fournisseur' });
  await form.getByLabel('Téléphone').fill('0607080910');
  await form.getByRole('button', { name: 'Enregistrer' }).click();
  await expect(row).toContainText('📞 0607080910');
  const stored = await readSupplier(app, 'supplier-1');
  expect(stored.contact.phone).toBe('0607080910');
  expect(stored.products).toBe(TWICE_ENCODED);
});

test('allergens are stored in the order ticked; a blank name is refused', async ({ app }) => {
  const messages = acceptNativeDialogs(app);
  const row = app.getByRole('row', { name: /Crèmerie Dupont/ });
  await row.getByRole('button', { name: 'Gérer les produits de Crèmerie Dupont' }).click();
  await app.getByRole('button', { name: 'Ajouter un produit' }).click();
  const form = app.getByRole('dialog', { name: 'Ajouter un produit' });
  await form.getByLabel('Nom du produit *').fill('   ');
  await form.getByLabel('Lait').click();
  await form.getByLabel('Gluten').click();
  await form.getByRole('button', { name: 'Ajouter' }).click();
  expect(messages).toEqual(['❌ Veuillez saisir le nom du produit']);
  await expect(form).toBeVisible();

  await form.getByLabel('Nom du produit *').fill('Gratin');
  await form.getByLabel('Catégorie').selectOption('laitier');
  await form.getByLabel('Quantité par contenant').fill('2.5');
  await screenshot(app, 'suppliers-product-form-1280');
  await form.getByRole('button', { name: 'Ajouter' }).click();
  await expect(form).toBeHidden();

  const catalogue = app.getByRole('dialog', { name: 'Produits - Crèmerie Dupont' });
  await expect(catalogue.getByTestId('catalogue-product')).toHaveCount(3);
  await expect(catalogue.getByTestId('catalogue-product').nth(2)).toContainText(
    'Catégorie: laitier',
  );
  const stored = await readSupplier(app, 'supplier-1');
  expect(stored.products).toEqual([
    {
      name: 'Poulet frais',
      category: 'viande',
      containerType: 'carton',
      measurementUnit: 'kg',
      quantityPerContainer: 10,
      allergens: [],
    },
    {
      name: 'Crème',
      category: '',
      containerType: '',
      measurementUnit: '',
      quantityPerContainer: 0,
      allergens: ['Lait'],
    },
    {
      name: 'Gratin',
      category: 'laitier',
      containerType: '',
      measurementUnit: '',
      quantityPerContainer: 2.5,
      allergens: ['Lait', 'Gluten'],
    },
  ]);

  // Deleting a product asks first.
  await catalogue.getByRole('button', { name: 'Supprimer Crème' }).click();
  await expect(catalogue.getByTestId('catalogue-product')).toHaveCount(2);
  expect(messages.at(-1)).toBe('Êtes-vous sûr de vouloir supprimer ce produit ?');
  await catalogue.getByRole('button', { name: 'Fermer' }).first().click();
  await expect(row.getByRole('cell').nth(3)).toHaveText('2');
});

test('a new supplier starts with an empty catalogue; the list has cards on narrow screens', async ({
  app,
}) => {
  await app.getByRole('button', { name: 'Ajouter un fournisseur' }).click();
  const form = app.getByRole('dialog', { name: 'Nouveau fournisseur' });
  await form.getByLabel('Nom *').fill('Marée Fraîche');
  await form.getByLabel('Email').fill('vente@maree.fr');
  await form.getByRole('button', { name: 'Enregistrer' }).click();
  const row = app.getByRole('row', { name: /Marée Fraîche/ });
  await expect(row).toContainText('✉️ vente@maree.fr');
  await expect(row.getByRole('cell').nth(3)).toHaveText('0');
  await row.getByRole('button', { name: 'Gérer les produits de Marée Fraîche' }).click();
  await expect(app.getByText('Aucun produit ajouté pour ce fournisseur')).toBeVisible();
  await app.keyboard.press('Escape');

  // Nothing is checked: Enter saves an address the browser would call malformed.
  await row.getByRole('button', { name: 'Éditer Marée Fraîche' }).click();
  const edit = app.getByRole('dialog', { name: 'Modifier le fournisseur' });
  await edit.getByLabel('Email').fill('vente(at)maree.fr');
  await edit.getByLabel('Email').press('Enter');
  await expect(edit).toBeHidden();
  await expect(row).toContainText('✉️ vente(at)maree.fr');

  await app.setViewportSize(NARROW);
  const card = (name: string) => app.getByRole('listitem').filter({ hasText: name });
  await expect(card('Crèmerie Dupont')).toContainText('2 produit(s)');
  await expect(card('Marée Fraîche')).toContainText('0 produit(s)');
  await expect(card('Marée Fraîche').getByText('Inactif')).toHaveCount(0);
  await screenshot(app, 'suppliers-cards-390');
});
