import { readFile } from 'node:fs/promises';
import type { Page } from '@playwright/test';
import { parse } from 'csv-parse/sync';
import {
  acceptNativeDialogs,
  expectNoSidewaysScroll,
  openSection,
  saveCorrectiveActions,
  screenshotAtViewports,
  WIDE,
} from './app-helpers';
import { expect, test } from './host-fixture';

const openCalibration = (page: Page) =>
  openSection(page, '🎯 Calibration Sondes', 'Enregistrer une Nouvelle Calibration');

function calibrationForm(page: Page) {
  return {
    name: page.getByLabel('Nom du Thermomètre *'),
    type: page.getByLabel('Type de Test *'),
    expected: page.getByLabel('Température Attendue (°C) *'),
    measured: page.getByLabel('Température Mesurée (°C) *'),
    operator: page.getByLabel('Opérateur *'),
    observations: page.getByLabel('Observations (optionnel)'),
    save: page.getByRole('button', { name: 'Enregistrer la Calibration' }),
  };
}

test('calibrations: conforming, corrected out of tolerance, resolved, deleted', async ({ app }) => {
  acceptNativeDialogs(app);
  await openCalibration(app);
  const form = calibrationForm(app);
  // At 1280 pixels the history is a table.
  const rows = app.getByRole('row').filter({ has: app.getByRole('button', { name: 'Supprimer' }) });
  await expect(app.getByText('Aucune calibration enregistrée', { exact: true })).toBeVisible();
  await expect(app.getByRole('button', { name: 'Exporter CSV' })).toHaveCount(0);

  // Ice water at -0.5 is within tolerance.
  await expect(form.expected).toBeDisabled();
  await form.name.fill('Sonde 1');
  await form.measured.fill('-0.5');
  await form.operator.fill('Marie');
  await form.save.click();
  await expect(app.getByText('Sonde 1 - Conforme', { exact: true })).toBeVisible();
  await expect(rows).toHaveCount(1);
  await expect(rows.first()).toContainText('-0.5°C');
  await expect(rows.first()).toContainText('Conforme');

  // Boiling water to reference keeps 100 and makes it editable; clearing it blocks the save.
  await form.type.selectOption('boiling-water');
  await expect(form.expected).toHaveValue('100');
  await form.type.selectOption('reference');
  await expect(form.expected).toHaveValue('100');
  await expect(form.expected).toBeEnabled();
  await form.name.fill('Sonde 2');
  await form.measured.fill('100.25');
  await form.operator.fill('Marc');
  await form.expected.fill('');
  await expect(form.save).toBeDisabled();
  await form.expected.fill('99.5');
  await form.save.click();

  const dialog = app.getByRole('dialog', {
    name: 'Calibration Non Conforme - Actions Correctives',
  });
  await expect(dialog).toContainText('Sonde 2: Écart de +0.8°C');
  await expect(dialog).toContainText('Attendu: 99.5°C | Mesuré: 100.25°C');
  await saveCorrectiveActions(
    app,
    dialog,
    ['Thermomètre retiré du service', 'Thermomètre recalibré'],
    'calibration-dialog-1280',
  );
  await expect(app.getByText('Actions correctives enregistrées', { exact: true })).toBeVisible();
  await expect(form.expected).toHaveValue('0');
  await expect(form.expected).toBeDisabled();

  await expect(rows).toHaveCount(2);
  const corrected = rows.filter({ hasText: 'Sonde 2' });
  await expect(corrected).toContainText('Non-conforme');
  await expect(corrected.getByRole('listitem')).toHaveText([
    'Thermomètre retiré du service',
    'Thermomètre recalibré',
  ]);
  await expect(corrected).toContainText('En attente');
  await corrected.getByRole('button', { name: 'Résoudre' }).click();
  await expect(corrected).toContainText('Résolu');
  await expect(corrected).toContainText(/✅ Résolu le \d{2}\/\d{2} \d{2}:\d{2} par Marc/);
  await expect(corrected.getByRole('button', { name: 'Résoudre' })).toHaveCount(0);

  await screenshotAtViewports(app, 'calibration', expectNoSidewaysScroll);
  // Narrow screens show cards and the short export label.
  const cards = app.getByRole('listitem').filter({
    has: app.getByRole('button', { name: 'Supprimer' }),
  });
  await expect(cards).toHaveCount(2);
  await expect(cards.filter({ hasText: 'Sonde 2' })).toContainText('✅ Résolu le');
  await expect(app.getByRole('button', { name: 'CSV', exact: true })).toBeVisible();
  await app.setViewportSize(WIDE);

  await rows.filter({ hasText: 'Sonde 1' }).getByRole('button', { name: 'Supprimer' }).click();
  await expect(rows).toHaveCount(1);
  await app.reload();
  await openCalibration(app);
  await expect(rows).toHaveCount(1);
});

test('calibration CSV holds every calibration, quotes included', async ({ app }) => {
  await openCalibration(app);
  const form = calibrationForm(app);
  const count = 12;
  for (let i = 1; i <= count; i++) {
    await form.name.fill(`Sonde ${i}`);
    await form.measured.fill(i === 1 ? '0.3' : '0.1');
    await form.operator.fill('Marie');
    if (i === 1) await form.observations.fill('Sonde "rouge", tombée; revérifiée');
    await form.save.click();
    await expect(form.name).toHaveValue('');
  }
  const rows = app.getByRole('row').filter({ has: app.getByRole('button', { name: 'Supprimer' }) });
  await expect(rows).toHaveCount(10);

  const [download] = await Promise.all([
    app.waitForEvent('download'),
    app.getByRole('button', { name: 'Exporter CSV' }).click(),
  ]);
  await expect(
    app.getByText('Les calibrations ont été exportées en CSV', { exact: true }),
  ).toBeVisible();
  expect(download.suggestedFilename()).toMatch(
    /^calibrations_thermometres_\d{4}-\d{2}-\d{2}\.csv$/,
  );
  const bytes = await readFile(await download.path());
  expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);

  const lines: Record<string, string>[] = parse(bytes, { bom: true, columns: true });
  expect(lines).toHaveLength(count);
  expect(new Set(lines.map((l) => l['Thermomètre']))).toEqual(
    new Set(Array.from({ length: count }, (_, i) => `Sonde ${i + 1}`)),
  );
  const first = lines.find((l) => l['Thermomètre'] === 'Sonde 1');
  expect(first).toMatchObject({
    'Type de Test': '🧊 Eau glacée (0°C)',
    'Température Attendue (°C)': '0',
    'Température Mesurée (°C)': '0.3',
    'Écart (°C)': '0.3',
    Statut: 'Conforme',
    Opérateur: 'Marie',
    Observations: 'Sonde "rouge", tombée; revérifiée',
    'Actions Correctives': '',
    'Statut Action': '',
  });
  expect(first?.['Date/Heure']).toMatch(/^\d{2}\/\d{2}\/\d{4} \d{2}:\d{2}:\d{2}$/);
});
