import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import type { Page } from '@playwright/test';
import { unzipSync } from 'fflate';
import { NARROW, openSection, screenshotAtViewports, WIDE } from './app-helpers';
import { expect, screenshot, test, type ServedHost } from './host-fixture';

interface HostWindow {
  __OSTREL_HOST__: { invoke(command: string, args?: Record<string, unknown>): Promise<unknown> };
}

const PHOTO_NAME = '1700000000000.jpeg';
const PHOTO_BYTES = Array.from({ length: 5000 }, (_, i) => (i * 31) % 256);

/**
 * Answers the native boxes: each question takes the next answer (yes when none
 * is left), messages are acknowledged. Gives every text, in order.
 */
function answerNativeBoxes(page: Page, answers: boolean[] = []): string[] {
  const texts: string[] = [];
  page.on('dialog', (dialog) => {
    texts.push(dialog.message());
    const yes = dialog.type() !== 'confirm' || (answers.shift() ?? true);
    void (yes ? dialog.accept() : dialog.dismiss());
  });
  return texts;
}

/** Records of several kinds straight into the record store, and one photo file through the host. */
async function seed(page: Page, host: ServedHost): Promise<void> {
  // The record store exists once the page has started.
  await expect(page.getByRole('heading', { name: 'Tableau de Bord HACCP' })).toBeVisible();
  const now = Date.now();
  const at = (minutesAgo: number) => new Date(now - minutesAgo * 60_000).toISOString();
  await page.evaluate(
    async ({ records }) => {
      const db = await new Promise<IDBDatabase>((resolve, reject) => {
        const request = indexedDB.open('haccp_database');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      await new Promise<void>((resolve, reject) => {
        const stores = Object.keys(records);
        const tx = db.transaction(stores, 'readwrite');
        for (const store of stores) for (const r of records[store]) tx.objectStore(store).put(r);
        tx.oncomplete = () => resolve();
        tx.onerror = () => reject(tx.error);
      });
      db.close();
    },
    {
      records: {
        temperature_records: [
          { id: 'temp-1', timestamp: at(5), equipmentId: 'equip-1', temperature: 3, status: 'ok' },
        ],
        oil_records: [{ id: 'oil-1', timestamp: at(15), fryerId: 'fryer-1', status: 'ok' }],
        hazard_records: [{ id: 'hazard-1', timestamp: at(25), description: 'Carton abîmé' }],
        receptions: [
          {
            id: 'reception-1',
            timestamp: at(35),
            supplierId: 'supp-1',
            supplierName: 'Grossiste',
            status: 'conforme',
            products: [
              {
                id: 'p1',
                name: 'Frites',
                lotNumber: 'LOT-1',
                quantity: 10,
                quantityPerContainer: 5,
                totalQuantity: 50,
                remainingQuantity: 38,
                remainingPieces: 38,
                photos: [`/ailleurs/com.ostrel/haccp_photos/${PHOTO_NAME}`],
              },
            ],
          },
        ],
        sales_records: [
          { id: 'sales-1', saleDate: at(45), lotNumber: 'LOT-1', receptionId: null, quantity: 12 },
        ],
        equipments: [
          {
            id: 'equip-1',
            name: 'Frigo de Léa',
            type: 'cold',
            zone: 'Cuisine',
            minTemp: 0,
            maxTemp: 4,
            isActive: false,
          },
        ],
        settings: [{ key: 'companyName', value: 'Friterie du Port' }],
      } as Record<string, Record<string, unknown>[]>,
    },
  );
  const folder = path.join(host.dataDir, 'haccp_photos');
  await page.evaluate(
    async ({ folder, name, bytes }) => {
      const host = (window as unknown as HostWindow).__OSTREL_HOST__;
      await host.invoke('create_dir_all', { path: folder });
      await host.invoke('write_binary_file', { path: `${folder}/${name}`, contents: bytes });
    },
    { folder, name: PHOTO_NAME, bytes: PHOTO_BYTES },
  );
  await page.reload();
}

/** Every record of a store, read straight from the record store. */
function storeRecords(page: Page, store: string): Promise<Record<string, unknown>[]> {
  return page.evaluate(
    (store) =>
      new Promise<Record<string, unknown>[]>((resolve, reject) => {
        const request = indexedDB.open('haccp_database');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const db = request.result;
          const all = db.transaction(store, 'readonly').objectStore(store).getAll();
          all.onsuccess = () => {
            db.close();
            resolve(all.result as Record<string, unknown>[]);
          };
          all.onerror = () => reject(all.error);
        };
      }),
    store,
  );
}

async function openAdminTab(page: Page, tab: 'Sauvegarde' | 'Paramètres') {
  await openSection(page, '⚙️ Administration', 'Administration');
  await page.getByRole('tab', { name: tab }).click();
}

const photoFile = (host: ServedHost) => path.join(host.dataDir, 'haccp_photos', PHOTO_NAME);
const statistics = (page: Page) =>
  page.getByRole('region', { name: 'Statistiques de la base de données' });

test('a backup downloads the whole store as a ZIP, and restoring it brings everything back', async ({
  app,
  host,
}, testInfo) => {
  await seed(app, host);
  await openAdminTab(app, 'Sauvegarde');
  await expect(statistics(app)).toContainText("Total d'enregistrements:5");
  await expect(statistics(app)).toContainText('Espace utilisé:10.0 KB');
  await expect(statistics(app).getByRole('listitem')).toHaveText([
    'Températures:1',
    'Huiles:1',
    'Nettoyages:0',
    'Dangers:1',
    'Réceptions:1',
    'Refroidissements:0',
    'Cuissons:0',
    'Calibrations:0',
    'Productions:0',
    'Sorties:1',
  ]);
  await screenshotAtViewports(app, 'backup-tab');
  await app.setViewportSize(WIDE);

  // The photo read is held back so the progress dialog can be looked at.
  let releasePhoto = () => {};
  const photoHeld = new Promise<void>((resolve) => (releasePhoto = resolve));
  await app.route('**/__ostrel/invoke', async (route) => {
    if (route.request().postData()?.includes('read_binary_file')) await photoHeld;
    await route.continue();
  });
  const texts = answerNativeBoxes(app);
  const download = app.waitForEvent('download');
  await app.getByRole('button', { name: 'Créer une sauvegarde ZIP' }).click();
  const progress = app.getByRole('dialog', { name: 'Création de la sauvegarde...' });
  await expect(progress).toContainText(
    'Veuillez patienter pendant la création de votre sauvegarde',
  );
  await expect(progress).toContainText('30% - Phase: photos');
  await expect(progress.getByRole('progressbar')).toHaveAttribute('aria-valuenow', '30');
  await expect(progress.getByRole('button')).toHaveCount(0);
  await app.keyboard.press('Escape');
  await app.mouse.click(5, 5);
  await expect(progress).toBeVisible();
  await screenshot(app, 'backup-progress-1280');
  await app.setViewportSize(NARROW);
  await screenshot(app, 'backup-progress-390');
  await app.setViewportSize(WIDE);
  releasePhoto();

  const file = await download;
  const day = await app.evaluate(() => {
    const d = new Date();
    const two = (n: number) => String(n).padStart(2, '0');
    return `${two(d.getDate())}-${two(d.getMonth() + 1)}-${d.getFullYear()}`;
  });
  expect(file.suggestedFilename()).toBe(`haccp-backup-${day}.zip`);
  await expect(progress).toBeHidden();
  await expect.poll(() => texts.length).toBe(2);
  expect(texts).toEqual([
    'Voulez-vous créer une sauvegarde complète de vos données (incluant les photos) ?',
    '✅ Sauvegarde créée avec succès! Le fichier se trouve dans vos téléchargements.',
  ]);
  await app.unroute('**/__ostrel/invoke');

  const zipPath = testInfo.outputPath(file.suggestedFilename());
  await file.saveAs(zipPath);
  const entries = unzipSync(readFileSync(zipPath));
  expect(Object.keys(entries)).toEqual([
    'database.json',
    'photos/',
    `photos/${PHOTO_NAME}`,
    'metadata.json',
  ]);
  expect(Array.from(entries[`photos/${PHOTO_NAME}`])).toEqual(PHOTO_BYTES);
  const databaseText = new TextDecoder().decode(entries['database.json']);
  const database = JSON.parse(databaseText);
  expect(databaseText).toBe(JSON.stringify(database, null, 2));
  expect(Object.keys(database.data)).toEqual([
    'temperatures',
    'oils',
    'cleanings',
    'receptions',
    'hazards',
    'coolings',
    'cookings',
    'calibrations',
    'equipments',
    'suppliers',
    'fryers',
    'cleaningTasks',
    'settings',
    'production_records',
    'sales_records',
  ]);
  expect(database.data.settings).toEqual({ companyName: 'Friterie du Port' });
  expect(database.data.temperatures.map((r: { id: string }) => r.id)).toEqual(['temp-1']);
  const metadata = JSON.parse(new TextDecoder().decode(entries['metadata.json']));
  expect(Object.keys(metadata)).toEqual([
    'version',
    'timestamp',
    'platform',
    'totalPhotos',
    'databaseSize',
  ]);
  expect(metadata).toMatchObject({
    version: '1.0.0',
    platform: 'web',
    totalPhotos: 1,
    databaseSize: entries['database.json'].length,
  });

  // Reset from the settings: no backup this time; everything but the name goes.
  await app.getByRole('tab', { name: 'Paramètres' }).click();
  texts.length = 0;
  const answers = [true, false, true];
  app.removeAllListeners('dialog');
  const resetTexts = answerNativeBoxes(app, answers);
  await app.getByRole('button', { name: "Réinitialiser l'application" }).click();
  await expect.poll(() => resetTexts.length).toBe(4);
  expect(resetTexts).toEqual([
    "⚠️ ATTENTION : Cette action va supprimer TOUTES les données de l'application et réinitialiser aux valeurs par défaut.\n\nVoulez-vous créer une sauvegarde avant de continuer ?",
    'Voulez-vous créer une sauvegarde maintenant ?',
    "Êtes-vous ABSOLUMENT SÛR de vouloir réinitialiser l'application ?\n\nCette action est IRRÉVERSIBLE !",
    '✅ Application réinitialisée avec succès !',
  ]);
  expect(existsSync(photoFile(host))).toBe(false);
  expect(await storeRecords(app, 'temperature_records')).toEqual([]);
  expect((await storeRecords(app, 'equipments')).map((e) => e.id).sort()).toEqual([
    'equip-1',
    'equip-2',
  ]);
  const companyName = app.getByLabel("Nom de l'entreprise");
  await expect(companyName).toHaveValue('Friterie du Port');
  await companyName.fill('Nom provisoire');
  await app.getByRole('button', { name: 'Sauvegarder les paramètres' }).click();
  await expect.poll(() => resetTexts.length).toBe(5);
  await app.getByRole('tab', { name: 'Sauvegarde' }).click();
  await expect(statistics(app)).toContainText("Total d'enregistrements:0");

  // Restore through the system file chooser.
  app.removeAllListeners('dialog');
  const restoreTexts = answerNativeBoxes(app);
  const chooser = app.waitForEvent('filechooser');
  await app.getByRole('button', { name: 'Restaurer une sauvegarde ZIP' }).click();
  await (await chooser).setFiles(zipPath);
  await expect.poll(() => restoreTexts.length, { timeout: 20_000 }).toBe(2);
  expect(restoreTexts).toEqual([
    '⚠️ ATTENTION: Cette action va supprimer TOUTES les données actuelles et les remplacer par celles de la sauvegarde. Cette action est irréversible.\n\nÊtes-vous sûr de vouloir continuer?',
    "✅ Restauration terminée avec succès! L'application va recharger les données.",
  ]);
  await expect(statistics(app)).toContainText("Total d'enregistrements:5");
  expect((await storeRecords(app, 'temperature_records')).map((r) => r.id)).toEqual(['temp-1']);
  expect((await storeRecords(app, 'sales_records')).map((r) => r.id)).toEqual(['sales-1']);
  const [reception] = await storeRecords(app, 'receptions');
  expect(reception).toMatchObject({
    id: 'reception-1',
    products: [
      { photos: [`haccp_photos/${PHOTO_NAME}`], remainingPieces: 38, remainingQuantity: 38 },
    ],
  });
  const frigo = (await storeRecords(app, 'equipments')).find((e) => e.id === 'equip-1');
  expect(frigo).toMatchObject({ name: 'Frigo de Léa', isActive: false });
  expect(Array.from(readFileSync(photoFile(host)))).toEqual(PHOTO_BYTES);
  expect(await app.evaluate(() => localStorage.getItem('haccp_reception_deleted'))).toBe('true');
  // The settings form shows the restored name, not the one typed before.
  await app.getByRole('tab', { name: 'Paramètres' }).click();
  await expect(companyName).toHaveValue('Friterie du Port');
});

test('a broken ZIP is refused with its reason and nothing is cleared', async ({
  app,
  host,
}, testInfo) => {
  await seed(app, host);
  await openAdminTab(app, 'Sauvegarde');
  const texts = answerNativeBoxes(app);
  const cases: [string, Buffer, string][] = [
    [
      'texte.zip',
      Buffer.from('pas une archive'),
      "Le fichier sélectionné n'est pas un fichier ZIP valide",
    ],
  ];
  // An archive without metadata.json, made by the test.
  const { zipSync, strToU8 } = await import('fflate');
  cases.push([
    'sans-metadata.zip',
    Buffer.from(zipSync({ 'database.json': strToU8('{"version":"1.0.0","data":{}}') })),
    'Fichier metadata.json manquant dans la sauvegarde',
  ]);
  for (const [name, bytes, reason] of cases) {
    texts.length = 0;
    const file = testInfo.outputPath(name);
    writeFileSync(file, bytes);
    const chooser = app.waitForEvent('filechooser');
    await app.getByRole('button', { name: 'Restaurer une sauvegarde ZIP' }).click();
    await (await chooser).setFiles(file);
    await expect.poll(() => texts.length).toBe(2);
    expect(texts[1]).toBe(
      `❌ Une erreur est survenue lors de la restauration : ${reason}. Assurez-vous que le fichier sélectionné est bien une sauvegarde ZIP valide.`,
    );
    await expect(app.getByRole('dialog')).toBeHidden();
  }
  expect((await storeRecords(app, 'temperature_records')).map((r) => r.id)).toEqual(['temp-1']);
  expect(readdirSync(path.join(host.dataDir, 'haccp_photos'))).toEqual([PHOTO_NAME]);
  await expect(statistics(app)).toContainText("Total d'enregistrements:5");
});

test('the company name is saved and shown; the reset asks first and keeps it', async ({ app }) => {
  await openAdminTab(app, 'Paramètres');
  const field = app.getByLabel("Nom de l'entreprise");
  await expect(field).toHaveValue('');
  await field.fill('Snack Les Dunes');
  const texts = answerNativeBoxes(app, [false]);
  await app.getByRole('button', { name: 'Sauvegarder les paramètres' }).click();
  await expect.poll(() => texts.length).toBe(1);
  expect(texts).toEqual(['Parametres sauvegardes avec succes !']);
  expect(await storeRecords(app, 'settings')).toEqual([
    { key: 'companyName', value: 'Snack Les Dunes' },
  ]);
  await screenshotAtViewports(app, 'settings-tab');
  await app.setViewportSize(WIDE);

  // Declining the first question changes nothing.
  await app.getByRole('button', { name: "Réinitialiser l'application" }).click();
  await expect.poll(() => texts.length).toBe(2);
  expect(texts[1]).toContain('Voulez-vous créer une sauvegarde avant de continuer ?');
  await expect(field).toHaveValue('Snack Les Dunes');

  await openSection(app, '🏠 Tableau de bord');
  await expect(app.getByText('Snack Les Dunes')).toBeVisible();
});
