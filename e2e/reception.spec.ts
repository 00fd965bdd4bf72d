import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import type { Page } from '@playwright/test';
import {
  acceptNativeDialogs,
  expectNoSidewaysScroll,
  openSection,
  screenshotAtViewports,
} from './app-helpers';
import { expect, screenshot, test } from './host-fixture';
import config from '../playwright.config';

// A fake camera for the capture flow; the rest of the file does not use it.
test.use({
  launchOptions: {
    ...config.use?.launchOptions,
    args: [
      ...(config.use?.launchOptions?.args ?? []),
      '--use-fake-device-for-media-stream',
      '--use-fake-ui-for-media-stream',
    ],
  },
});

const SUPPLIER = {
  id: 'supplier-1',
  name: 'Boucherie Martin',
  category: 'Viande',
  contact: { phone: '', email: '', address: '' },
  isActive: true,
  products: JSON.stringify([
    {
      name: 'Steaks hachés',
      category: 'viande',
      containerType: 'carton',
      measurementUnit: 'pieces',
      quantityPerContainer: 30,
      allergens: ['Moutarde'],
    },
  ]),
};

/** Puts records straight into the page's record store. */
async function putRecords(page: Page, store: string, records: object[]): Promise<void> {
  await page.evaluate(
    async ({ store, records }) => {
      const db = await new Promise<IDBDatabase>((resolve, reject) => {
        const open = indexedDB.open('haccp_database');
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
      const tx = db.transaction(store, 'readwrite');
      for (const record of records) tx.objectStore(store).put(record);
      await new Promise((resolve, reject) => {
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      });
      db.close();
    },
    { store, records },
  );
}

async function readReceptions(page: Page): Promise<Record<string, unknown>[]> {
  return page.evaluate(async () => {
    const db = await new Promise<IDBDatabase>((resolve, reject) => {
      const open = indexedDB.open('haccp_database');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const request = db.transaction('receptions').objectStore('receptions').getAll();
    const result = await new Promise<unknown[]>((resolve, reject) => {
      request.onsuccess = () => resolve(request.result as unknown[]);
      request.onerror = () => reject(request.error);
    });
    db.close();
    return result as Record<string, unknown>[];
  });
}

/** A JPEG of the given size drawn in the page, as a file for the gallery input. */
async function makeJpeg(page: Page, width: number, height: number) {
  const base64 = await page.evaluate(
    ({ width, height }) => {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext('2d')!;
      const gradient = context.createLinearGradient(0, 0, width, height);
      gradient.addColorStop(0, '#c0392b');
      gradient.addColorStop(1, '#f1c40f');
      context.fillStyle = gradient;
      context.fillRect(0, 0, width, height);
      context.fillStyle = '#fff';
      context.font = `${Math.round(height / 8)}px sans-serif`;
      context.fillText('LOT240115', width / 10, height / 2);
      return canvas.toDataURL('image/jpeg', 0.8).split(',')[1];
    },
    { width, height },
  );
  return { name: 'etiquette.jpg', mimeType: 'image/jpeg', buffer: Buffer.from(base64, 'base64') };
}

/** Width and height of a JPEG from its frame header. */
function jpegSize(bytes: Buffer): { width: number; height: number } {
  let offset = 2;
  while (offset < bytes.length) {
    const marker = bytes[offset + 1];
    const length = bytes.readUInt16BE(offset + 2);
    if (marker >= 0xc0 && marker <= 0xc3) {
      return { height: bytes.readUInt16BE(offset + 5), width: bytes.readUInt16BE(offset + 7) };
    }
    offset += 2 + length;
  }
  throw new Error('no frame header');
}

const photoFolder = (dataDir: string) => path.join(dataDir, 'haccp_photos');
function photoFiles(dataDir: string): string[] {
  try {
    return readdirSync(photoFolder(dataDir));
  } catch {
    return [];
  }
}

async function openReception(page: Page) {
  await expect(page.getByText('Tableau de Bord HACCP')).toBeVisible();
  await openSection(page, '📦 Réception', 'Gestion des Réceptions');
}

const toastWith = (page: Page, title: string) =>
  page.locator('li', { has: page.getByText(title, { exact: true }) });

/** Fills the product entry with a complete, typed product. */
async function typeProduct(page: Page, name: string, lot: string) {
  await page.locator('#entry-name').fill(name);
  await page.locator('#entry-category').selectOption('laitier');
  await page.locator('#entry-lot').fill(lot);
  await page.locator('#entry-ddm').fill('2026-06-30');
  await page.locator('#entry-temperature').fill('3.5');
  await page.locator('#entry-quantity').fill('4');
  await page.locator('#entry-container').selectOption('bouteille');
  await page.locator('#entry-unit').selectOption('L');
}

async function addGalleryPhoto(page: Page, width: number, height: number) {
  await page.getByRole('button', { name: 'Prendre une photo' }).click();
  const dialog = page.getByRole('dialog', { name: /^Prendre une photo - / });
  await expect(
    dialog.getByText('Prenez une photo du produit pour enregistrer la réception.'),
  ).toBeVisible();
  await dialog.getByTestId('gallery-input').setInputFiles(await makeJpeg(page, width, height));
  await expect(dialog).toBeHidden({ timeout: 20_000 });
}

test.beforeEach(async ({ app }) => {
  await expect(app.getByText('Tableau de Bord HACCP')).toBeVisible();
  await putRecords(app, 'suppliers', [SUPPLIER]);
  await app.reload();
});

test('a full reception: catalogue product, allergens, a gallery photo, stored and on disk', async ({
  app,
  host,
}) => {
  await openReception(app);
  await screenshotAtViewports(app, 'reception-form', expectNoSidewaysScroll);
  await app.setViewportSize({ width: 1280, height: 800 });

  await app.locator('#reception-supplier').selectOption('supplier-1');
  await app.locator('#reception-delivery-number').fill('BL-2026-001');
  await app
    .locator('#reception-catalogue')
    .selectOption({ label: 'Steaks hachés - viande (⚠️ 1 allergène)' });
  await expect(app.locator('#entry-name')).toHaveValue('Steaks hachés');
  await expect(app.getByText('= 60 pieces au total')).toHaveCount(0);
  await app.locator('#entry-quantity').fill('2');
  await expect(app.getByText('= 60 pieces au total')).toBeVisible();
  await app.locator('#entry-lot').fill('LOT240115');
  await app.locator('#entry-dlc').fill('2026-01-20');
  await app.locator('#entry-temperature').fill('2.5');
  await app.getByRole('checkbox', { name: 'Gluten' }).click();
  await app.locator('#entry-custom-allergen').fill('  Graines de pavot ');
  await app.locator('#entry-custom-allergen').press('Enter');
  await expect(app.getByText('⚠️ Graines de pavot')).toBeVisible();

  await addGalleryPhoto(app, 4000, 3000);
  const added = toastWith(app, 'Photo ajoutée');
  await expect(added).toContainText(
    'Photo ajoutée au produit "Steaks hachés" ! Mode: Standard. Stockée comme fichier. Total photos: 1',
  );
  await expect(app.getByTestId('entry-photos').getByRole('img')).toHaveAttribute(
    'data-loaded',
    'true',
  );
  await screenshotAtViewports(app, 'reception-product-card', expectNoSidewaysScroll);
  await app.setViewportSize({ width: 1280, height: 800 });

  await app.getByRole('button', { name: 'Ajouter le produit (1 photo)' }).click();
  const productAdded = toastWith(app, 'Produit ajouté');
  await expect(productAdded).toContainText('Produit "Steaks hachés" ajouté !');
  await expect(productAdded).toContainText('⚠️ Allergènes: Moutarde, Gluten, Graines de pavot');
  await expect(productAdded).toContainText('🔢 Total: 60 pieces');
  await expect(app.getByTestId('reception-line')).toContainText('(Total: 60 pieces)');

  await app.getByRole('button', { name: '💾 Enregistrer la réception complète' }).click();
  await expect(toastWith(app, 'Réception enregistrée')).toContainText('📸 1 photo(s)');
  await expect(app.getByRole('tab', { name: 'Historique (1)' })).toHaveAttribute(
    'data-state',
    'active',
  );

  const [record] = await readReceptions(app);
  expect(record.id).toMatch(/^reception-\d+$/);
  expect(record).toMatchObject({
    supplierId: 'supplier-1',
    supplierName: 'Boucherie Martin',
    deliveryNumber: 'BL-2026-001',
    status: 'conforme',
  });
  const [line] = record.products as Record<string, unknown>[];
  expect(line.id).toMatch(/^\d+$/);
  expect(line).toMatchObject({
    quantity: 2,
    quantityPerContainer: 30,
    totalQuantity: 60,
    totalPieces: 60,
    remainingQuantity: 60,
    remainingPieces: 60,
    temperature: 2.5,
    allergens: ['Moutarde', 'Gluten', 'Graines de pavot'],
  });
  const photos = line.photos as string[];
  expect(photos).toHaveLength(1);
  expect(photos[0]).toMatch(/^haccp_photos\/\d+\.jpeg$/);
  const bytes = readFileSync(path.join(host.dataDir, photos[0]));
  expect([...bytes.subarray(0, 3)]).toEqual([0xff, 0xd8, 0xff]);
  expect(jpegSize(bytes)).toEqual({ width: 800, height: 600 });
  expect(await app.evaluate(() => localStorage.getItem('haccp_reception_draft'))).toBeNull();

  // Label mode keeps the text legible: 1200 × 1200 at most.
  await app.getByRole('tab', { name: 'Nouvelle' }).click();
  await app.locator('#entry-name').fill('Étiquette crème');
  await app.getByRole('checkbox', { name: 'Étiquette (texte)' }).click();
  await addGalleryPhoto(app, 4000, 3000);
  await expect(toastWith(app, 'Photo ajoutée')).toContainText('Mode: Étiquette (texte)');
  const newest = photoFiles(host.dataDir).sort().at(-1)!;
  expect(jpegSize(readFileSync(path.join(photoFolder(host.dataDir), newest)))).toEqual({
    width: 1200,
    height: 900,
  });
});

test('a draft survives a reload and is restored', async ({ app }) => {
  await openReception(app);
  await app.locator('#reception-supplier').selectOption('supplier-1');
  await app.locator('#reception-delivery-number').fill('BL-DRAFT');
  await typeProduct(app, 'Crème fraîche', 'LOT-CF-1');
  await app.getByRole('button', { name: 'Ajouter le produit (0 photos)' }).click();
  await app.locator('#entry-name').fill('Beurre');

  await app.reload();
  await expect(app.getByText('Tableau de Bord HACCP')).toBeVisible();
  // The draft question covers the view as soon as it opens.
  await openSection(app, '📦 Réception');
  const dialog = app.getByRole('dialog', { name: 'Brouillon trouvé !' });
  await expect(dialog).toContainText('1 produit(s)');
  await expect(dialog).toContainText('0 photo(s)');
  await expect(dialog).toContainText(/Sauvegardé le \d{2}\/\d{2}\/\d{4} à \d{2}:\d{2}/);
  await screenshotAtViewports(app, 'reception-draft-dialog');
  await app.setViewportSize({ width: 1280, height: 800 });

  const messages = acceptNativeDialogs(app);
  await dialog.getByRole('button', { name: 'Récupérer le brouillon' }).click();
  await expect(dialog).toBeHidden();
  await expect(app.locator('#reception-delivery-number')).toHaveValue('BL-DRAFT');
  await expect(app.locator('#entry-name')).toHaveValue('Beurre');
  await expect(app.getByTestId('reception-line')).toContainText('Crème fraîche');
  expect(messages[0]).toBe(
    '✅ Brouillon restauré !\n\n📦 1 produit(s) récupéré(s)\n📸 0 photo(s) récupérée(s)\n\nVous pouvez continuer votre saisie.',
  );

  // Saving with a half-typed product asks first; OK clears it and saves.
  await app.getByRole('button', { name: '💾 Enregistrer la réception complète' }).click();
  await expect(toastWith(app, 'Réception enregistrée')).toBeVisible();
  expect(messages[1]).toContain("❌ Vous avez un produit en cours d'ajout.");
  expect(await app.evaluate(() => localStorage.getItem('haccp_reception_draft'))).toBeNull();
});

const CONSUMED = {
  id: 'reception-1700000000000',
  timestamp: '2026-01-10T08:30:00.000Z',
  supplierId: 'supplier-1',
  supplierName: 'Boucherie Martin',
  deliveryNumber: 'BL-OLD-7',
  status: 'avec-reserves',
  observations: 'Livreur en retard',
  anomalies: 'Carton abîmé\nfilm déchiré',
  correctiveActions: 'Produit isolé',
  products: [
    {
      id: '1700000000000',
      name: 'Steaks hachés',
      category: 'viande',
      containerType: 'carton',
      measurementUnit: 'pieces',
      lotNumber: 'LOT240115',
      dlc: '2026-01-20',
      quantity: 1,
      quantityPerContainer: 30,
      totalQuantity: 30,
      remainingQuantity: 20,
      remainingPieces: 20,
      temperature: 2,
      conformity: 'conforme',
      allergens: ['Moutarde'],
      photos: [] as string[],
    },
  ],
};

test('a consumed line edited from the history keeps its consumption', async ({ app }) => {
  await putRecords(app, 'receptions', [CONSUMED]);
  await app.reload();
  await openReception(app);
  await app.getByRole('tab', { name: 'Historique (1)' }).click();
  const entry = app.getByTestId('history-reception');
  await entry.getByRole('button', { name: /Boucherie Martin/ }).click();
  await expect(entry).toContainText('20/01/2026');
  await entry.getByRole('button', { name: 'Modifier' }).click();
  await expect(toastWith(app, 'Réception chargée')).toContainText('1 produit(s) chargé(s)');
  await expect(app.getByText('Mode édition')).toBeVisible();

  await app.getByTestId('reception-line').getByRole('button', { name: 'Modifier' }).click();
  const card = app.locator('#edit-quantity');
  await card.fill('1.2');
  // The edit card runs the same checks as the entry.
  await app.locator('#edit-temperature').fill('');
  await app.getByRole('button', { name: 'Enregistrer les modifications du produit' }).click();
  await expect(toastWith(app, 'Erreur')).toContainText('Veuillez saisir la température');
  await app.locator('#edit-temperature').fill('3');
  await app.getByRole('button', { name: 'Enregistrer les modifications du produit' }).click();
  await expect(toastWith(app, 'Produit mis à jour')).toBeVisible();
  await app.getByRole('button', { name: '💾 Mettre à jour la réception' }).click();
  await expect(toastWith(app, 'Réception mise à jour')).toBeVisible();

  const [record] = await readReceptions(app);
  expect(record.id).toBe(CONSUMED.id);
  expect((record.products as object[])[0]).toMatchObject({
    totalQuantity: 36,
    remainingQuantity: 26,
    remainingPieces: 26,
    temperature: 3,
  });
});

test('history: search, open panel with an enlarged photo, delete', async ({ app, host }) => {
  // A stored photo file, and a hostile reference that must not be read.
  const folder = photoFolder(host.dataDir);
  const jpeg = await makeJpeg(app, 1200, 900);
  mkdirSync(folder, { recursive: true });
  writeFileSync(path.join(folder, '1700000000000.jpeg'), jpeg.buffer);
  const withPhoto = {
    ...CONSUMED,
    products: [
      {
        ...CONSUMED.products[0],
        photos: ['haccp_photos/1700000000000.jpeg', 'haccp_photos/../haccp_database.db'],
      },
    ],
  };
  const other = {
    ...CONSUMED,
    id: 'reception-1700000000001',
    timestamp: '2026-01-12T09:00:00.000Z',
    supplierName: 'Crèmerie Dupont',
    deliveryNumber: 'BL-CR-2',
    status: 'conforme',
    products: [
      { ...CONSUMED.products[0], name: 'Crème', lotNumber: 'CR-9', dlc: '', ddm: '2026-04-01' },
    ],
  };
  await putRecords(app, 'receptions', [withPhoto, other]);
  await app.reload();
  await openReception(app);
  await app.getByRole('tab', { name: 'Historique (2)' }).click();
  const entries = app.getByTestId('history-reception');
  await expect(entries.first()).toContainText('Crèmerie Dupont');

  const search = app.getByLabel('Rechercher');
  await search.fill('lot24');
  await expect(entries).toHaveCount(1);
  await expect(entries.first()).toContainText('Boucherie Martin');
  await entries
    .first()
    .getByRole('button', { name: /Boucherie Martin/ })
    .click();
  const panel = entries.first();
  await expect(panel).toContainText('Total quantité:');
  await expect(panel).toContainText('Carton abîmé');
  const thumbnails = panel.getByRole('img');
  await expect(thumbnails.first()).toHaveAttribute('data-loaded', 'true');
  await expect(thumbnails.nth(1)).toHaveAttribute('src', '/placeholder.svg');
  await screenshotAtViewports(app, 'reception-history', expectNoSidewaysScroll);

  await panel.getByRole('button', { name: /Agrandir Photo 1/ }).click();
  const overlay = app.getByTestId('enlarged-photo');
  await expect(overlay.getByRole('img', { name: 'Vue agrandie' })).toBeVisible();
  await screenshotAtViewports(app, 'reception-enlarged-photo');
  await app.setViewportSize({ width: 1280, height: 800 });
  await overlay.getByRole('img', { name: 'Vue agrandie' }).click();
  await expect(overlay).toBeVisible();
  await overlay.getByRole('button', { name: 'Fermer' }).click();
  await expect(overlay).toBeHidden();

  await search.fill('crème');
  await expect(entries).toHaveCount(1);
  await app.getByRole('button', { name: 'Effacer la recherche' }).click();
  await expect(entries).toHaveCount(2);

  const questions = acceptNativeDialogs(app);
  // Its panel is still open from the search above.
  await entries.nth(1).getByRole('button', { name: 'Supprimer' }).click();
  await expect(toastWith(app, 'Réception supprimée')).toContainText(
    'La réception a été supprimée avec succès.',
  );
  await expect(entries).toHaveCount(1);
  expect(questions).toEqual(['Êtes-vous sûr de vouloir supprimer cette réception ?']);
  // The photo file stays.
  expect(photoFiles(host.dataDir)).toContain('1700000000000.jpeg');
});

test('a photo folder that cannot be written keeps the photo inline', async ({ app, host }) => {
  // A file where the folder should be: neither the folder nor a photo can be made.
  rmSync(photoFolder(host.dataDir), { recursive: true, force: true });
  writeFileSync(photoFolder(host.dataDir), 'pas un dossier');
  await openReception(app);
  await app.locator('#entry-name').fill('Beurre');
  await addGalleryPhoto(app, 1600, 1200);
  await expect(toastWith(app, 'Photo ajoutée')).toContainText(
    /Mode: Standard\. Taille: \d+ Ko\. Total photos: 1$/,
  );
  await expect(app.getByTestId('entry-photos').getByRole('img')).toHaveAttribute(
    'data-loaded',
    'true',
  );
  const draft = JSON.parse(
    (await app.evaluate(() => localStorage.getItem('haccp_reception_draft')))!,
  );
  expect(draft.newProduct.photos[0]).toMatch(/^data:image\/jpeg;base64,/);
  expect(readFileSync(photoFolder(host.dataDir), 'utf8')).toBe('pas un dossier');
});

test('a photo from the camera', async ({ app, host }) => {
  await openReception(app);
  await app.locator('#entry-name').fill('Poulet');
  await app.getByRole('button', { name: 'Prendre une photo' }).click();
  const dialog = app.getByRole('dialog', { name: 'Prendre une photo - Poulet' });
  const start = dialog.getByRole('button', { name: 'Prendre une photo' });
  await expect(start).toBeEnabled();
  await start.click();
  await expect(dialog.getByTestId('camera-preview')).toBeVisible();
  // Chromium's fake device is a single camera: no switch.
  await expect(dialog.getByRole('button', { name: 'Changer de caméra' })).toHaveCount(0);
  await expect
    .poll(() =>
      dialog.getByTestId('camera-preview').evaluate((v: HTMLVideoElement) => v.videoWidth),
    )
    .toBeGreaterThan(0);
  await screenshot(app, 'reception-camera-1280');
  await dialog.getByRole('button', { name: 'Capturer' }).click();
  await expect(dialog).toBeHidden({ timeout: 20_000 });
  await expect(toastWith(app, 'Photo ajoutée')).toContainText('Stockée comme fichier.');
  const files = photoFiles(host.dataDir);
  expect(files).toHaveLength(1);
  const bytes = readFileSync(path.join(photoFolder(host.dataDir), files[0]));
  const size = jpegSize(bytes);
  expect(Math.max(size.width, size.height)).toBeLessThanOrEqual(800);
});
