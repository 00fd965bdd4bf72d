import { beforeAll, describe, expect, it } from 'vitest';
import type { HACCPStorage } from '@/storage/haccpStorage';
import { startStorage } from '@/storage/testSupport';
import type { DateRangeData } from '@/storage/types';
import { buildReport } from './buildReport';
import {
  ALL_SELECTABLE_IDS,
  selectAllLabel,
  SECTION_KINDS,
  toggleAll,
  toggleOne,
  type SelectableId,
} from './reportModel';
import { endOfDay, startOfDay } from './reportPeriod';

const december = {
  start: startOfDay(new Date(2026, 11, 1)),
  end: endOfDay(new Date(2026, 11, 31)),
};
const lastMoment = december.end.toISOString();
const justAfter = new Date(december.end.getTime() + 1).toISOString();
const firstMoment = december.start.toISOString();
const justBefore = new Date(december.start.getTime() - 1).toISOString();
const midMonth = new Date(2026, 11, 15, 10).toISOString();

/** Seeds, through the facade, records of every kind on both sides of December's limits. */
async function seed(storage: HACCPStorage): Promise<void> {
  await storage.saveTemperatureRecord({
    id: 'temp-in',
    timestamp: lastMoment,
    equipmentId: 'equip-1',
    temperature: 0,
    operator: 'Léa',
    status: 'ok',
  });
  await storage.saveTemperatureRecord({
    id: 'temp-gone',
    timestamp: firstMoment,
    equipmentId: 'equip-deleted',
    temperature: 7,
    operator: 'Léa',
    status: 'alert',
  });
  await storage.saveTemperatureRecord({
    id: 'temp-out',
    timestamp: justAfter,
    equipmentId: 'equip-1',
    temperature: 3,
    operator: 'Léa',
    status: 'ok',
  });
  await storage.saveOilRecord({
    id: 'oil-in',
    timestamp: midMonth,
    fryerId: 'x',
    method: 'digital',
    tpm: 12,
    operator: 'Marc',
    status: 'excellent',
    actionTaken: 'changed',
  });
  await storage.saveOilRecord({
    id: 'oil-out',
    timestamp: justBefore,
    fryerId: 'x',
    method: 'digital',
    tpm: 30,
    operator: 'Marc',
    status: 'critical',
    actionTaken: 'changed',
  });
  // A cooling is dated by its start.
  await storage.saveCoolingRecord({
    id: 'cooling-in',
    startTime: lastMoment,
    productName: 'Bolognaise',
    coolingType: 'hot-to-cold',
    startTemp: 70,
    status: 'non-conforme',
    operator: 'Léa',
  });
  await storage.saveCoolingRecord({
    id: 'cooling-out',
    startTime: justAfter,
    productName: 'Soupe',
    coolingType: 'hot-to-cold',
    startTemp: 70,
    status: 'non-conforme',
    operator: 'Léa',
  });
  await storage.saveCookingRecord({
    id: 'cooking-in',
    timestamp: midMonth,
    productName: 'Poulet',
    cookingType: 'cooking',
    coreTemp: 80,
    targetTemp: 75,
    operator: 'Marc',
    status: 'conforme',
  });
  await storage.saveCleaningRecord({
    id: 'cleaning-in',
    timestamp: firstMoment,
    taskId: 'task-1',
    operator: 'Léa',
    status: 'completed',
  });
  await storage.saveThermometerCalibration({
    id: 'calibration-in',
    timestamp: lastMoment,
    thermometerName: 'Sonde 1',
    testType: 'ice-water',
    expectedTemp: 0,
    measuredTemp: 0.2,
    operator: 'Marc',
  });
  await storage.saveThermometerCalibration({
    id: 'calibration-out',
    timestamp: justAfter,
    thermometerName: 'Sonde 1',
    testType: 'ice-water',
    expectedTemp: 0,
    measuredTemp: 0.2,
    operator: 'Marc',
  });
  await storage.saveHazardRecord({
    id: 'hazard-in',
    timestamp: midMonth,
    hazardType: 'physical',
    severity: 'high',
    description: 'Verre',
    correctiveActions: [],
    operator: 'Léa',
    resolved: false,
  });
  await storage.saveHazardRecord({
    id: 'hazard-done',
    timestamp: midMonth,
    hazardType: 'chemical',
    severity: 'low',
    description: 'Produit',
    correctiveActions: [],
    operator: 'Léa',
    resolved: true,
  });
  await storage.saveReceptionRecord({
    id: 'reception-in',
    timestamp: firstMoment,
    supplierId: 'supplier-x',
    status: 'non-conforme',
    products: [],
  });
  await storage.saveReceptionRecord({
    id: 'reception-out',
    timestamp: justBefore,
    supplierId: 'supplier-x',
    status: 'non-conforme',
    products: [],
  });
  // A production is dated by its production date.
  await storage.saveProductionRecord({
    id: 'production-in',
    productionDate: lastMoment,
    finishedProductName: 'Frites',
    finishedProductLot: 'L1',
    quantity: 5,
    unit: 'kg',
    rawMaterials: [],
    operator: 'Léa',
  });
  await storage.saveProductionRecord({
    id: 'production-out',
    productionDate: justAfter,
    finishedProductName: 'Frites',
    finishedProductLot: 'L2',
    quantity: 5,
    unit: 'kg',
    rawMaterials: [],
    operator: 'Léa',
  });
}

let data: DateRangeData;
beforeAll(async () => {
  const storage = await startStorage();
  await seed(storage);
  data = await storage.getDataByDateRange(december.start, december.end);
});

describe('the records of a period', () => {
  it.each<[keyof DateRangeData, string[]]>([
    ['temperatures', ['temp-in', 'temp-gone']],
    ['oils', ['oil-in']],
    ['coolings', ['cooling-in']],
    ['cookings', ['cooking-in']],
    ['hazards', ['hazard-in', 'hazard-done']],
    ['cleanings', ['cleaning-in']],
    ['thermometerCalibrations', ['calibration-in']],
    ['receptions', ['reception-in']],
    ['productions', ['production-in']],
  ])('%s: both limits included, a millisecond outside left out', (list, ids) => {
    const records = data[list] as { id: string }[];
    expect(records.map((r) => r.id).sort()).toEqual([...ids].sort());
  });

  it('names a deleted equipment "Équipement inconnu"', () => {
    const names = Object.fromEntries(data.temperatures.map((r) => [r.id, r.equipmentName]));
    expect(names).toEqual({
      'temp-in': 'Réfrigérateur Principal',
      'temp-gone': 'Équipement inconnu',
    });
  });
});

describe('buildReport', () => {
  const summaryOf = (selected: SelectableId[]) =>
    buildReport(data, new Set(selected), 'Friterie', december).summary;

  it.each<[string, SelectableId[], [string, number][]]>([
    ['nothing selected', [], [['Total des Enregistrements', 11]]],
    [
      'cleaning only: the total still counts every kind',
      ['cleanings'],
      [
        ['Total des Enregistrements', 11],
        ['Tâches de Nettoyage', 1],
      ],
    ],
    [
      'hazards',
      ['hazards'],
      [
        ['Total des Enregistrements', 11],
        ['Dangers Non Résolus', 1],
      ],
    ],
    [
      'everything, in the fixed order',
      [...ALL_SELECTABLE_IDS].reverse(),
      [
        ['Total des Enregistrements', 11],
        ['Alertes Température', 1],
        ["Changements d'Huile", 1],
        ['Tâches de Nettoyage', 1],
        ['Refroidissements Non Conformes', 1],
        ['Contrôles de Cuisson', 1],
        ['Réceptions Non Conformes', 1],
        ['Dangers Non Résolus', 1],
        ['Calibrations Thermomètres', 1],
      ],
    ],
  ])('summary with %s', (_name, selected, lines) => {
    expect(summaryOf(selected).map((l) => [l.label, l.value])).toEqual(lines);
  });

  it('lists the selected sections that have records, in report order, never receptions', () => {
    const report = buildReport(data, new Set(ALL_SELECTABLE_IDS), 'Friterie', december);
    expect(report.sections.map((s) => [s.id, s.title, s.count])).toEqual([
      ['temperatures', 'Relevés de Température', 2],
      ['oils', "Contrôles d'Huile", 1],
      ['coolings', 'Refroidissements', 1],
      ['cookings', 'Contrôles de Cuisson', 1],
      ['thermometer_calibrations', 'Calibrations des Thermomètres', 1],
      ['cleanings', 'Plan de Nettoyage', 1],
      ['hazards', 'Dangers', 2],
    ]);
    // Newest first, as the store gives them.
    expect(report.sections[0].items.map((r) => r.id)).toEqual(['temp-in', 'temp-gone']);
  });

  it.each([
    ['', 'Non défini'],
    ['   ', 'Non défini'],
    [undefined, 'Non défini'],
    ['Friterie Léon', 'Friterie Léon'],
  ])('names the company %j as %j and writes the period', (name, shown) => {
    expect(buildReport(data, new Set(), name, december).metadata).toEqual({
      companyName: shown,
      period: 'Du 01/12/2026 au 31/12/2026',
    });
  });
});

describe('content selection', () => {
  const seven = SECTION_KINDS.map((k) => k.id);
  it.each<[string, SelectableId[], string, SelectableId[]]>([
    ['nothing', [], 'Tout sélectionner', ALL_SELECTABLE_IDS.slice()],
    ['some', ['hazards'], 'Tout sélectionner', ALL_SELECTABLE_IDS.slice()],
    ['the seven boxes ticked one by one', seven, 'Tout sélectionner', ALL_SELECTABLE_IDS.slice()],
    ['all eight', ALL_SELECTABLE_IDS.slice(), 'Tout désélectionner', []],
  ])('with %s the button reads and does', (_name, ids, label, after) => {
    const selected = new Set(ids);
    expect(selectAllLabel(selected)).toBe(label);
    expect([...toggleAll(selected)].sort()).toEqual([...after].sort());
  });

  it('a box flips its own id only', () => {
    const once = toggleOne(new Set<SelectableId>(['oils']), 'hazards');
    expect([...once].sort()).toEqual(['hazards', 'oils']);
    expect([...toggleOne(once, 'oils')]).toEqual(['hazards']);
  });
});
