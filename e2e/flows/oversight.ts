import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { unzipSync } from 'fflate';
import type { AppDriver } from './driver';
import { expectStored } from './expect-stored';
import { DELIVERY, LOT, storedLine } from './goods';

/** A downloaded file kept for the steps that read it back (pdftotext, the restore). */
function keep(name: string, bytes: Buffer): string {
  const file = path.join(mkdtempSync(path.join(tmpdir(), 'ostrel-flow-')), name);
  writeFileSync(file, bytes);
  return file;
}

/** Today's report with every section, saved as a PDF that reads as one. */
export async function reportPdf(app: AppDriver): Promise<void> {
  await app.openSection('📊 Rapports', 'Génération de Rapports');
  await app.click('Suivant');
  await app.click('Tout sélectionner');
  await app.expectText('8 sections sélectionnées');
  await app.click('Suivant');
  await app.expectText('Étape 3 sur 3 : Exportation');
  await app.pick('Document PDF');
  const pdf = await app.download('Générer le Rapport');
  const match = /^rapport-haccp-du-(\d{2}-\d{2}-\d{4})-au-\1\.pdf$/.exec(pdf.name);
  assert.ok(match, `a report of today: ${pdf.name}`);
  assert.equal(pdf.bytes.subarray(0, 5).toString('latin1'), '%PDF-');
  await app.expectText(`Le rapport "${pdf.name}" a été téléchargé avec succès!`);
  await app.picture('reports-pdf-saved');
  const text = execFileSync('pdftotext', ['-layout', keep(pdf.name, pdf.bytes), '-'], {
    encoding: 'utf8',
  });
  assert.match(text, /Rapport de Tracabilite HACCP/);
  const day = match[1].replaceAll('-', '/');
  assert.match(text, new RegExp(`Du ${day} au ${day}`));
}

const BACKUP_QUESTION =
  'Voulez-vous créer une sauvegarde complète de vos données (incluant les photos) ?';
const BACKUP_DONE =
  '✅ Sauvegarde créée avec succès! Le fichier se trouve dans vos téléchargements.';
const RESET_DONE = '✅ Application réinitialisée avec succès !';
const RESTORE_DONE =
  "✅ Restauration terminée avec succès! L'application va recharger les données.";

const photoFiles = (app: AppDriver) => {
  const folder = path.join(app.dataDir, 'haccp_photos');
  return existsSync(folder) ? readdirSync(folder) : [];
};

/**
 * The goods records and their photo saved as a ZIP, the application reset,
 * then the ZIP restored through the file chooser: everything is back.
 */
export async function backupResetRestore(app: AppDriver): Promise<void> {
  const photos = photoFiles(app);
  assert.equal(photos.length, 1, 'the reception photo is on disk');
  await app.openSection('⚙️ Administration', 'Administration');
  await app.openTab('Sauvegarde');
  await app.expectText('Réceptions:1');
  const zip = await app.download('Créer une sauvegarde ZIP', [true, true]);
  assert.deepEqual(zip.boxes, [BACKUP_QUESTION, BACKUP_DONE]);
  assert.match(zip.name, /^haccp-backup-\d{2}-\d{2}-\d{4}\.zip$/);
  const entries = unzipSync(zip.bytes);
  assert.ok(entries['database.json'] && entries['metadata.json']);
  assert.ok(entries[`photos/${photos[0]}`], 'the photo is in the archive');
  const saved = keep(zip.name, zip.bytes);
  await app.picture('backup-tab');

  // The tabs are now scrolled above the window, behind the fixed header: brought
  // back into view, the tab shows below the header and takes the click.
  // Reset: no backup first this time, then the last word.
  await app.openTab('Paramètres');
  await app.click("Réinitialiser l'application");
  const reset = await app.answerBoxes([true, false, true, true]);
  assert.equal(reset.at(-1), RESET_DONE);
  assert.deepEqual(await app.records('receptions'), []);
  assert.deepEqual(photoFiles(app), []);

  await app.openTab('Sauvegarde');
  await app.expectText("Total d'enregistrements:0");
  await app.chooseFile('Fichier de sauvegarde ZIP', saved);
  const restore = await app.answerBoxes([true, true]);
  assert.equal(restore[1], RESTORE_DONE);
  await app.expectText('Réceptions:1');
  await app.expectText('Productions:1');
  await app.expectText('Sorties:1');
  expectStored(await app.records('receptions'), 'deliveryNumber', DELIVERY, {
    supplierId: 'supp-1',
  });
  const line = await storedLine(app);
  assert.equal(line.remainingPieces, 92);
  assert.deepEqual(line.photos, [`haccp_photos/${photos[0]}`]);
  assert.deepEqual(photoFiles(app), photos);
  expectStored(await app.records('sales_records'), 'lotNumber', LOT, { quantity: 3 });
  await app.picture('backup-restored');
}

/** After the goods chain: what the oversight makes of its records. */
export const OVERSIGHT_FLOWS: readonly [string, (app: AppDriver) => Promise<void>][] = [
  ['a report saved as a PDF', reportPdf],
  ['a backup, a reset and the restore', backupResetRestore],
];
