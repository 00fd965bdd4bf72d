import assert from 'node:assert/strict';
import { parse } from 'csv-parse/sync';
import type { AppDriver } from './driver';
import { expectStored } from './expect-stored';

/** A reading out of 0..4 °C is stored with the actions ticked, in ticking order. */
export async function temperatureWithActions(app: AppDriver): Promise<void> {
  await app.openSection('🌡️ Températures', 'Nouveau Contrôle de Température');
  await app.choose('Équipement *', 'equip-1');
  await app.fill('Température (°C) *', '5.2');
  await app.fill('Opérateur *', 'Marc');
  await app.click('Enregistrer la mesure');
  const dialog = { dialog: 'Température Non Conforme - Actions Correctives' };
  await app.expectText('Réfrigérateur Principal: 5.2°C', dialog);
  const actions = [
    'Porte mal refermée - Vérification et fermeture correcte',
    'Denrées déplacées vers autre équipement conforme',
  ];
  for (const action of actions) await app.tick(action, dialog);
  await app.picture('temperatures-dialog');
  await app.click('Enregistrer', dialog);
  await app.expectText('Réfrigérateur Principal - 5.2°C (Non conforme)');
  await app.expectText('Porte mal refermée', { item: 'Non-conforme' });
  expectStored(await app.records('temperature_records'), 'operator', 'Marc', {
    equipmentId: 'equip-1',
    temperature: 5.2,
    status: 'alert',
    correctiveActions: actions,
  });
  await app.picture('temperatures');
}

/** Strips at 22.1 TPM: a warning whose one action is stored with the check. */
export async function oilCheck(app: AppDriver): Promise<void> {
  await app.openSection('🛢️ Huile', 'Nouveau Contrôle Huile');
  await app.choose('Friteuse *', 'fryer-1');
  await app.choose('Méthode de contrôle *', 'strips');
  await app.fill('Valeur TPM (Total Polar Materials) *', '22.1');
  await app.fill('Opérateur *', 'Léa');
  await app.click('Enregistrer le contrôle');
  const dialog = { dialog: 'Huile Non Conforme - Action Corrective' };
  await app.expectText('TPM: 22.1% (Action requise)', dialog);
  await app.tick('Huile filtrée puis réutilisée', dialog);
  await app.click('Enregistrer', dialog);
  await app.expectText('Action:Filtrée', { item: 'Attention' });
  expectStored(await app.records('oil_records'), 'operator', 'Léa', {
    fryerId: 'fryer-1',
    method: 'strips',
    tpm: 22.1,
    status: 'warning',
    actionTaken: 'filtered-reused',
  });
  await app.picture('oil');
}

/** A cooling started, then ended at the prefilled 5 °C: conforming. */
export async function coolingStartedAndEnded(app: AppDriver): Promise<void> {
  await app.openSection('❄️ Refroidissement', 'Démarrer un Nouveau Refroidissement');
  await app.fill('Nom du Produit *', 'Sauce bolognaise');
  await app.choose('Type de Refroidissement *', 'hot-to-cold');
  await app.fill('Température de Départ (°C) *', '63');
  await app.fill('Opérateur *', 'Léa');
  await app.click('Démarrer le Refroidissement');
  await app.expectText('1 refroidissement(s) en cours');
  expectStored(await app.records('cooling_records'), 'productName', 'Sauce bolognaise', {
    status: 'in-progress',
    startTemp: 63,
  });
  await app.picture('cooling-running');
  await app.click('Terminer', { item: 'Démarré il y a' });
  const end = { dialog: 'Température Finale' };
  await app.expectText('Température finale atteinte pour "Sauce bolognaise" (°C):', end);
  await app.click('Valider', end);
  await app.expectText('Sauce bolognaise - Conforme');
  await app.expectNoText('refroidissement(s) en cours');
  expectStored(await app.records('cooling_records'), 'productName', 'Sauce bolognaise', {
    status: 'completed',
    startTemp: 63,
    endTemp: 5,
    duration: 0,
  });
  await app.picture('cooling');
}

/** 70 °C against a raised target of 75: stored with its actions, pending until resolved. */
export async function cookingBelowTarget(app: AppDriver): Promise<void> {
  await app.openSection('🔥 Cuisson', 'Contrôles de Cuisson');
  await app.fill('Nom du Produit *', 'Steak haché');
  await app.choose('Type de Contrôle *', 'hot-holding');
  await app.fill('Température à Cœur (°C) *', '70');
  await app.fill('Température Cible (°C) *', '75');
  await app.fill('Opérateur *', 'Marc');
  await app.click('Enregistrer le Contrôle');
  const dialog = { dialog: 'Contrôle Non Conforme - Actions Correctives' };
  await app.expectText('Steak haché: 70°C (cible: 75°C)', dialog);
  await app.tick("Produit recuit jusqu'à température conforme", dialog);
  await app.click('Enregistrer', dialog);
  await app.expectText('En attente', { item: 'Steak haché' });
  expectStored(await app.records('cooking_records'), 'productName', 'Steak haché', {
    cookingType: 'hot-holding',
    coreTemp: 70,
    targetTemp: 75,
    status: 'non-conforme',
    correctiveActions: ["Produit recuit jusqu'à température conforme"],
  });
  await app.picture('cooking');
}

/** Two calibrations, one out of tolerance, and the CSV that lists both. */
export async function calibrationWithCsv(app: AppDriver): Promise<void> {
  await app.openSection('🎯 Calibration Sondes', 'Enregistrer une Nouvelle Calibration');
  await app.fill('Nom du Thermomètre *', 'Sonde 1');
  await app.fill('Température Mesurée (°C) *', '-0.5');
  await app.fill('Opérateur *', 'Marie');
  await app.click('Enregistrer la Calibration');
  await app.expectText('Sonde 1 - Conforme');

  await app.choose('Type de Test *', 'reference');
  await app.fill('Température Attendue (°C) *', '99.5');
  await app.fill('Nom du Thermomètre *', 'Sonde 2');
  await app.fill('Température Mesurée (°C) *', '100.25');
  await app.fill('Opérateur *', 'Marc');
  await app.click('Enregistrer la Calibration');
  const dialog = { dialog: 'Calibration Non Conforme - Actions Correctives' };
  await app.expectText('Sonde 2: Écart de +0.8°C', dialog);
  await app.tick('Thermomètre recalibré', dialog);
  await app.click('Enregistrer', dialog);
  await app.expectText('Actions correctives enregistrées');
  const stored = await app.records('thermometer_calibrations');
  expectStored(stored, 'thermometerName', 'Sonde 1', {
    testType: 'ice-water',
    measuredTemp: -0.5,
    status: 'conforme',
  });
  expectStored(stored, 'thermometerName', 'Sonde 2', {
    testType: 'reference',
    expectedTemp: 99.5,
    measuredTemp: 100.25,
    deviation: 0.75,
    status: 'non-conforme',
    correctiveActions: ['Thermomètre recalibré'],
  });

  const csv = await app.download('Exporter CSV');
  assert.match(csv.name, /^calibrations_thermometres_\d{4}-\d{2}-\d{2}\.csv$/);
  const lines: Record<string, string>[] = parse(csv.bytes, { bom: true, columns: true });
  assert.deepEqual(lines.map((line) => line['Thermomètre']).sort(), ['Sonde 1', 'Sonde 2']);
  assert.equal(
    lines.find((line) => line['Thermomètre'] === 'Sonde 2')?.['Actions Correctives'],
    'Thermomètre recalibré',
  );
  await app.picture('calibration');
}

/** A cleaning task recorded as done. */
export async function cleaningDone(app: AppDriver): Promise<void> {
  await app.openSection('🧽 Nettoyage', 'Planning de Nettoyage');
  await app.choose('Tâche de nettoyage *', 'task-2');
  await app.fill('Opérateur *', 'Marie');
  await app.fill('Observations (optionnel)', 'Filtres changés');
  await app.click('Enregistrer la tâche');
  await app.expectText('Dégraissage hotte - Terminée');
  expectStored(await app.records('cleaning_records'), 'taskId', 'task-2', {
    operator: 'Marie',
    status: 'completed',
    observations: 'Filtres changés',
  });
  await app.picture('cleaning');
}

/** A hazard recorded with its action, then resolved. */
export async function hazardRecordedAndResolved(app: AppDriver): Promise<void> {
  await app.openSection('⚠️ Dangers', 'Analyse des Dangers');
  await app.choose('Type de danger *', 'biological');
  await app.choose('Gravité *', 'high');
  await app.fill('Description du danger *', 'Salade livrée tiède');
  await app.fill('Actions correctives mises en place', 'Lot refusé au fournisseur');
  await app.fill('Opérateur *', 'Marc');
  await app.click('Enregistrer le danger');
  await app.expectText('Historique des Dangers (1)');
  await app.click('Résoudre', { item: 'Salade livrée tiède' });
  await app.expectText('Rouvrir', { item: 'Salade livrée tiède' });
  expectStored(await app.records('hazard_records'), 'description', 'Salade livrée tiède', {
    hazardType: 'biological',
    severity: 'high',
    correctiveActions: ['Lot refusé au fournisseur'],
    operator: 'Marc',
    resolved: true,
  });
  await app.picture('hazards');
}

/** Each daily control, as the two suites run them. */
export const DAILY_CONTROL_FLOWS: readonly [string, (app: AppDriver) => Promise<void>][] = [
  ['a temperature reading with corrective actions', temperatureWithActions],
  ['an oil check with its action', oilCheck],
  ['a cooling started and ended', coolingStartedAndEnded],
  ['a cooking below its target', cookingBelowTarget],
  ['calibrations and their CSV', calibrationWithCsv],
  ['a cleaning done', cleaningDone],
  ['a hazard recorded and resolved', hazardRecordedAndResolved],
];
