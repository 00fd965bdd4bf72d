import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import type { Download, Page } from '@playwright/test';
import { openSection, screenshotAtViewports, WIDE } from './app-helpers';
import { expect, test } from './host-fixture';

type Seed = Record<string, Record<string, unknown>[]>;

/**
 * Puts records straight into the page's record store, then reloads so the
 * page reads them as it would after a restart. Dates are written by `dated`
 * in the page, as local times: [month (0-11), day, hours, minutes, seconds, ms].
 */
async function seedStore(page: Page, build: string): Promise<void> {
  await expect(page.getByText('Initialisation de la base de données...')).toBeHidden();
  await page.evaluate(async (source) => {
    const dated = (month: number, day: number, h = 12, mi = 0, s = 0, ms = 0) =>
      new Date(2026, month, day, h, mi, s, ms).toISOString();
    // The seed is built in the page so its dates are the page's local times.
    const seed = new Function('dated', `return (${source})(dated);`)(dated) as Seed;
    const db = await new Promise<IDBDatabase>((resolve, reject) => {
      const request = indexedDB.open('haccp_database');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    await new Promise<void>((resolve, reject) => {
      const tx = db.transaction(Object.keys(seed), 'readwrite');
      for (const [store, records] of Object.entries(seed))
        for (const record of records) tx.objectStore(store).put(record);
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  }, build);
  await page.reload();
  await expect(page.getByText('Initialisation de la base de données...')).toBeHidden();
}

const openReports = (page: Page) => openSection(page, '📊 Rapports', 'Génération de Rapports');

/** Period December 2026, the given boxes, then the format step. */
async function prepareDecember(page: Page, boxes: readonly string[], pictures?: string) {
  await openReports(page);
  await page.getByRole('tab', { name: 'Personnalisé' }).click();
  await page.getByLabel('Date de début').fill('2026-12-01');
  await page.getByLabel('Date de fin').fill('2026-12-31');
  await expect(page.getByText('Du 01/12/2026 au 31/12/2026')).toBeVisible();
  if (pictures) await screenshotAtViewports(page, `${pictures}-1-period`);
  await page.getByRole('button', { name: 'Suivant' }).click();

  const next = page.getByRole('button', { name: 'Suivant' });
  await expect(next).toBeDisabled();
  for (const box of boxes) await page.getByLabel(box, { exact: true }).click();
  await expect(page.getByText(`${boxes.length} sections sélectionnées`)).toBeVisible();
  if (pictures) await screenshotAtViewports(page, `${pictures}-2-content`);
  await next.click();
  await expect(page.getByText('Étape 3 sur 3 : Exportation')).toBeVisible();
}

/** The text of a downloaded PDF, page by page; its first bytes are checked. */
async function pdfPages(download: Download, pictures?: string): Promise<string[]> {
  const file = await download.path();
  expect(readFileSync(file).subarray(0, 5).toString('latin1')).toBe('%PDF-');
  if (pictures) {
    execFileSync('pdftoppm', ['-png', '-r', '60', file, path.join('screenshots', pictures)]);
  }
  const text = execFileSync('pdftotext', ['-layout', file, '-'], {
    encoding: 'utf8',
    maxBuffer: 256 * 1024 * 1024,
  });
  return text.split('\f').filter((page) => page.trim() !== '');
}

const DECEMBER_SEED = `(dated) => ({
  temperature_records: [
    { id: 'temp-1', timestamp: dated(11, 31, 23, 59, 59, 999), equipmentId: 'equip-1', temperature: 0, operator: 'Léa', status: 'ok' },
    { id: 'temp-2', timestamp: dated(11, 1, 0, 0, 0, 0), equipmentId: 'equip-retired', temperature: 8.5, operator: 'Marc', status: 'alert', correctiveActions: ['Produit jeté'] },
    { id: 'temp-3', timestamp: dated(10, 30, 23, 59, 59, 999), equipmentId: 'equip-1', temperature: 2, operator: 'Novembre', status: 'ok' },
  ],
  oil_records: [
    { id: 'oil-1', timestamp: dated(11, 10, 11, 30), fryerId: 'nope', method: 'digital', tpm: 0, operator: 'Léa', status: 'excellent', actionTaken: 'changed' },
  ],
  cooling_records: [
    { id: 'cooling-1', startTime: dated(11, 12, 15, 0), productName: 'Bolognaise', coolingType: 'hot-to-cold', startTemp: 68, status: 'in-progress', operator: 'Marc' },
  ],
  hazard_records: [
    { id: 'hazard-1', timestamp: dated(11, 14, 9, 0), hazardType: 'physical', severity: 'high', description: 'Éclat de verre', correctiveActions: ['Lot isolé'], operator: 'Léa', resolved: false },
  ],
  receptions: [
    { id: 'reception-1', timestamp: dated(11, 2, 7, 0), supplierId: 'supplier-1', status: 'non-conforme', products: [] },
  ],
})`;

test('reports: a December report on screen and as a PDF', async ({ app }) => {
  await seedStore(app, DECEMBER_SEED);
  await prepareDecember(
    app,
    [
      'Relevés de Température',
      "Contrôles d'Huile",
      'Refroidissements',
      'Dangers',
      'Plan de Nettoyage',
    ],
    'reports',
  );
  await screenshotAtViewports(app, 'reports-3-format');
  await app.setViewportSize(WIDE);

  // On screen: collapsed cards, then one opened.
  await app.getByRole('button', { name: 'Générer le Rapport' }).click();
  await expect(app.getByText('Rapport généré avec succès')).toBeVisible();
  const summary = app.getByLabel('Synthèse');
  await expect(summary.locator('dt')).toHaveText([
    'Total des Enregistrements',
    'Alertes Température',
    "Changements d'Huile",
    'Tâches de Nettoyage',
    'Refroidissements Non Conformes',
    'Dangers Non Résolus',
  ]);
  await expect(summary.locator('dd')).toHaveText(['6', '1', '1', '0', '0', '1']);
  const cards = app.getByRole('button', { expanded: false });
  await expect(cards).toHaveText([
    'Relevés de Température (2)',
    "Contrôles d'Huile (1)",
    'Refroidissements (1)',
    'Dangers (1)',
  ]);
  await app.getByRole('button', { name: 'Relevés de Température (2)' }).click();
  const readings = app.getByRole('list', { name: 'Relevés de Température' }).getByRole('listitem');
  await expect(readings).toHaveCount(2);
  await expect(readings.nth(0)).toContainText('31/12/2026 23:59');
  await expect(readings.nth(0)).toContainText('🌡️ Temp:0°C');
  await expect(readings.nth(1)).toContainText('Équipement inconnu');
  await expect(readings.nth(1)).toContainText('🔧 Action requise:Produit jeté');
  await app.getByRole('button', { name: 'Dangers (1)' }).click();
  await screenshotAtViewports(app, 'reports-4-viewer');
  await app.setViewportSize(WIDE);

  // As a PDF: the download, its name, its rows.
  await app.getByRole('button', { name: 'Exporter (PDF)' }).click();
  await expect(app.getByRole('radio', { name: /Document PDF/ })).toHaveAttribute(
    'aria-checked',
    'true',
  );
  const [download] = await Promise.all([
    app.waitForEvent('download'),
    app.getByRole('button', { name: 'Générer le Rapport' }).click(),
  ]);
  expect(download.suggestedFilename()).toBe('rapport-haccp-du-01-12-2026-au-31-12-2026.pdf');
  await expect(app.getByText('✅ Rapport téléchargé', { exact: true })).toBeVisible();
  await expect(
    app.getByText(
      'Le rapport "rapport-haccp-du-01-12-2026-au-31-12-2026.pdf" a été téléchargé avec succès!',
      { exact: true },
    ),
  ).toBeVisible();
  await expect(app.getByText('Étape 3 sur 3 : Exportation')).toBeVisible();

  const pages = await pdfPages(download, 'reports-pdf');
  const text = pages.join('\n');
  expect(text).toContain('Rapport de Tracabilite HACCP');
  expect(text).toContain('Non défini | Du 01/12/2026 au 31/12/2026');
  expect(text).toMatch(/Total des Enregistrements\s+6/);
  for (const title of [
    'Relevés de Température',
    "Contrôles d'Huile",
    'Refroidissements',
    'Dangers',
  ])
    expect(text).toContain(title);
  expect(text).toMatch(/31\/12\/2026 23:59:59\s+Réfrigérateur Principal\s+0°C\s+Conforme\s+Léa/);
  expect(text).toMatch(/01\/12\/2026 00:00:00\s+Équipement inconnu\s+8.5°C\s+Non conforme\s+Marc/);
  expect(text).toMatch(/Friteuse inconnue\s+0% TPM\s+Excellent\s+Changée\s+Léa/);
  expect(text).toMatch(/Bolognaise\s+68°C\s+-\s+-\s+En cours\s+Marc/);
  expect(text).not.toContain('Novembre');
  pages.forEach((page, i) => expect(page).toContain(`Page ${i + 1} / ${pages.length}`));
});

const YEAR_SEED = `(dated) => ({
  temperature_records: Array.from({ length: 10000 }, (_, i) => ({
    id: 'temp-' + i,
    timestamp: dated(Math.floor(i / 834), 1 + (i % 28), 6 + (i % 14), i % 60),
    equipmentId: i % 2 ? 'equip-1' : 'equip-2',
    temperature: (i % 70) / 10,
    operator: 'Opérateur ' + (i % 7),
    status: i % 50 ? 'ok' : 'alert',
    observations: i % 9 ? '' : 'Porte ouverte longtemps pendant la livraison du matin',
  })),
})`;

test('reports: a year of 10,000 readings as a PDF, the page answering meanwhile', async ({
  app,
}) => {
  test.setTimeout(300_000);
  await seedStore(app, YEAR_SEED);
  await openReports(app);
  await app.getByRole('tab', { name: 'Personnalisé' }).click();
  await app.getByLabel('Date de début').fill('2026-01-01');
  await app.getByLabel('Date de fin').fill('2026-12-31');
  await app.getByRole('button', { name: 'Suivant' }).click();
  await app.getByRole('button', { name: 'Tout sélectionner' }).click();
  await expect(app.getByText('8 sections sélectionnées')).toBeVisible();
  await app.getByRole('button', { name: 'Suivant' }).click();
  await app.getByRole('radio', { name: /Document PDF/ }).click();

  const downloaded = app.waitForEvent('download', { timeout: 240_000 });
  await app.getByRole('button', { name: 'Générer le Rapport' }).click();
  await expect(app.getByRole('button', { name: 'Génération en cours...' })).toBeDisabled();
  // Rows laid out are counted while the layout runs.
  await expect(app.getByText(/Mise en page du PDF… [\d\s\u202f]+ \/ 10\s?000 lignes/)).toBeVisible({
    timeout: 120_000,
  });
  await screenshotAtViewports(app, 'reports-progress');
  await app.setViewportSize(WIDE);
  // Meanwhile the page answers: the menu opens and closes.
  const menu = await app
    .getByRole('button', { name: 'Ouvrir le menu' })
    .click()
    .then(() => app.getByRole('dialog', { name: 'Menu de navigation' }));
  await expect(menu).toBeVisible();
  await app.keyboard.press('Escape');
  await expect(menu).toBeHidden();
  await expect(app.getByRole('button', { name: 'Génération en cours...' })).toBeVisible();

  const download = await downloaded;
  expect(download.suggestedFilename()).toBe('rapport-haccp-du-01-01-2026-au-31-12-2026.pdf');
  const pages = await pdfPages(download);
  expect(pages.length).toBeGreaterThan(100);
  const text = pages.join('\n');
  expect(text).toMatch(/Total des Enregistrements\s+10000/);
  expect(text).toMatch(/Alertes Température\s+200/);
  expect(pages.at(-1)).toContain(`Page ${pages.length} / ${pages.length}`);
  await expect(app.getByRole('button', { name: 'Générer le Rapport' })).toBeEnabled();

  // On screen the opened card shows its first blocks at once and then all of them.
  await app.getByRole('radio', { name: /Visionneur Intégré/ }).click();
  await app.getByRole('button', { name: 'Générer le Rapport' }).click();
  await app.getByRole('button', { name: 'Relevés de Température (10000)' }).click();
  const blocks = app.getByRole('list', { name: 'Relevés de Température' }).getByRole('listitem');
  await expect(blocks.first()).toBeVisible();
  // Counted by a plain selector now and then: role queries over 10,000 blocks would slow the page.
  const shownBlocks = () =>
    app.evaluate(
      () => document.querySelectorAll('ul[aria-label="Relevés de Température"] > li').length,
    );
  await expect.poll(shownBlocks, { intervals: [1000], timeout: 60_000 }).toBe(10_000);
});
