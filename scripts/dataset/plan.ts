/**
 * A realistic data set: the records a chip shop keeps over N years, for
 * measuring the application at the size it reaches in real use.
 *
 * API (pure, deterministic: same options, same plan):
 *
 *   planDataset({ years, end, seed, photoShare? }): DatasetPlan
 *     years       whole or fractional years of records, ending at `end`
 *     end         the last moment recorded (ISO text or Date); no record lies after it
 *     seed        any integer; the small PRNG below is the only source of chance
 *     photoShare  share of receptions with a delivery photo (0.5 by default)
 *
 *   DatasetPlan
 *     reference   equipments (6), fryers (2), cleaningTasks (8), suppliers (4),
 *                 under the default items' ids where they exist (written over them)
 *     records     { store, record }[]: every record as the views store it, stock
 *                 already drawn down by the productions and exits, ids
 *                 "<kind prefix>-<milliseconds of the record's moment>"
 *     photos      { name, image }[]: one file per photo reference of the
 *                 receptions ("haccp_photos/<name>"); `image` picks one of the
 *                 sample JPEGs (0 .. PHOTO_IMAGE_COUNT - 1)
 *
 * `loadDataset.ts` writes a plan into the page's record store and photo folder.
 */
import {
  CALIBRATION_CORRECTIVE_ACTIONS,
  COOKING_CORRECTIVE_ACTIONS,
  COOLING_CORRECTIVE_ACTIONS,
  TEMPERATURE_CORRECTIVE_ACTIONS,
} from '@/controls/correctiveActions';
import { gradeOil, oilActionRequired } from '@/controls/oilRules';
import { calibrationResult, coolingDuration } from '@/storage/recordRules';
import { deliveredTotal, drawDownReceptions, remainingStock } from '@/goods/stock';
import type {
  CleaningTask,
  Equipment,
  Fryer,
  ProductionRecord,
  RawMaterial,
  Reception,
  ReceptionProduct,
  StoreName,
  Supplier,
  SupplierProduct,
} from '@/storage/types';

export const PHOTO_IMAGE_COUNT = 4;
const DAY_MS = 86_400_000;
const YEAR_MS = 365.25 * DAY_MS;

export interface DatasetOptions {
  years: number;
  end: string | Date;
  seed: number;
  photoShare?: number;
}

export interface PlannedRecord {
  store: StoreName;
  record: { id: string } & Record<string, unknown>;
}

export interface PlannedPhoto {
  name: string;
  image: number;
}

export interface DatasetPlan {
  reference: {
    equipments: Equipment[];
    fryers: Fryer[];
    cleaningTasks: CleaningTask[];
    suppliers: Supplier[];
  };
  records: PlannedRecord[];
  photos: PlannedPhoto[];
}

/** mulberry32: a tiny seeded generator, enough for plausible data. */
function prng(seed: number) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    chance: (p: number) => next() < p,
    int: (min: number, max: number) => min + Math.floor(next() * (max - min + 1)),
    real: (min: number, max: number, decimals = 1) =>
      Math.round((min + next() * (max - min)) * 10 ** decimals) / 10 ** decimals,
    pick: <T>(list: readonly T[]): T => list[Math.floor(next() * list.length)],
  };
}

const OPERATORS = ['Sophie', 'Karim', 'Julie', 'Marc', 'Léa'];

const EQUIPMENTS: Equipment[] = [
  ['equip-1', 'Réfrigérateur Principal', 'cold', 'Cuisine', 0, 4, '🧊'],
  ['equip-2', 'Congélateur Stock', 'freezer', 'Réserve', -22, -18, '🥶'],
  ['equip-3', 'Chambre froide positive', 'cold', 'Réserve', 0, 3, '🧊'],
  ['equip-4', 'Frigo boissons', 'cold', 'Salle', 2, 6, '🥤'],
  ['equip-5', 'Congélateur frites', 'freezer', 'Cuisine', -25, -18, '🥶'],
  ['equip-6', 'Vitrine chaude', 'hot', 'Comptoir', 63, 75, '🔥'],
].map(([id, name, type, zone, minTemp, maxTemp, emoji]) => ({
  id: String(id),
  name: String(name),
  type: String(type),
  zone: String(zone),
  minTemp: Number(minTemp),
  maxTemp: Number(maxTemp),
  emoji: String(emoji),
  isActive: true,
}));

const FRYERS: Fryer[] = [
  { id: 'fryer-1', name: 'Friteuse A', zone: 'Cuisine', oilCapacity: 15, maxOilTemp: 185 },
  { id: 'fryer-2', name: 'Friteuse B', zone: 'Cuisine', oilCapacity: 10, maxOilTemp: 180 },
].map((f) => ({ ...f, emoji: '🍟', isActive: true }));

const TASKS: CleaningTask[] = [
  ['task-1', 'Nettoyage plan de travail', 'Cuisine', 'daily', 'high'],
  ['task-2', 'Dégraissage hotte', 'Cuisine', 'weekly', 'medium'],
  ['task-3', 'Sols cuisine', 'Cuisine', 'daily', 'high'],
  ['task-4', 'Friteuses extérieur', 'Cuisine', 'daily', 'medium'],
  ['task-5', 'Poignées et interrupteurs', 'Salle', 'daily', 'medium'],
  ['task-6', 'Sanitaires', 'Salle', 'daily', 'high'],
  ['task-7', 'Chambre froide', 'Réserve', 'weekly', 'medium'],
  ['task-8', 'Désinfection des bacs', 'Réserve', 'monthly', 'low'],
].map(([id, name, zone, frequency, priority]) => ({
  id,
  name,
  zone,
  frequency,
  priority,
  emoji: '🧽',
  isActive: true,
}));

function catalogueItem(
  name: string,
  category: string,
  measurementUnit: string,
  quantityPerContainer: number,
  allergens: string[],
): SupplierProduct {
  return {
    name,
    category,
    containerType: 'Carton',
    measurementUnit,
    quantityPerContainer,
    allergens,
  };
}

const SUPPLIERS: Supplier[] = [
  {
    id: 'supp-1',
    name: 'Boucherie du Centre',
    category: 'Viandes',
    products: [
      catalogueItem('Steak haché 15%', 'Viandes', 'pièces', 20, []),
      catalogueItem('Saucisses de Strasbourg', 'Viandes', 'pièces', 30, ['Moutarde']),
      catalogueItem('Boulettes de bœuf', 'Viandes', 'pièces', 40, ['Gluten', 'Œufs']),
    ],
  },
  {
    id: 'supp-2',
    name: 'Le Primeur Local',
    category: 'Légumes',
    products: [
      catalogueItem('Pommes de terre Bintje', 'Légumes', 'kg', 25, []),
      catalogueItem('Oignons', 'Légumes', 'kg', 10, []),
      catalogueItem('Salade iceberg', 'Légumes', 'pièces', 12, []),
    ],
  },
  {
    id: 'supp-3',
    name: 'Frigo Distribution',
    category: 'Surgelés',
    products: [
      catalogueItem('Frites surgelées 9 mm', 'Surgelés', 'kg', 10, []),
      catalogueItem('Nuggets de poulet', 'Surgelés', 'pièces', 100, ['Gluten', 'Céleri']),
      catalogueItem('Poisson pané', 'Surgelés', 'pièces', 50, ['Gluten', 'Poissons', 'Lait']),
    ],
  },
  {
    id: 'supp-4',
    name: 'Épicerie Gros Nord',
    category: 'Épicerie',
    products: [
      catalogueItem('Pains à burger', 'Boulangerie', 'pièces', 48, ['Gluten', 'Graines de sésame']),
      catalogueItem('Sauce andalouse', 'Sauces', 'litres', 5, ['Œufs', 'Moutarde']),
      catalogueItem('Cheddar tranches', 'Crèmerie', 'pièces', 80, ['Lait']),
    ],
  },
].map((s) => ({
  ...s,
  contact: { phone: '0100000000', email: 'commandes@example.fr', address: '' },
  isActive: true,
}));

const PRODUCTIONS = [
  { name: 'Burger maison', uses: ['Steak haché 15%', 'Pains à burger', 'Cheddar tranches'] },
  { name: 'Frites fraîches', uses: ['Pommes de terre Bintje'] },
  { name: 'Boulettes sauce tomate', uses: ['Boulettes de bœuf', 'Oignons'] },
];
const COOLED = [
  'Sauce bolognaise',
  'Chili con carne',
  'Bouillon de légumes',
  'Boulettes sauce tomate',
];
const COOKED = ['Steak haché', 'Nuggets de poulet', 'Poisson pané', 'Saucisse', 'Boulettes'];
const HAZARDS = [
  ['physical', 'Morceau de plastique trouvé dans un carton de frites'],
  ['temperature', 'Livraison de surgelés reçue à -12 °C'],
  ['hygiene', 'Lave-mains sans savon en début de service'],
  ['equipment', 'Joint de la chambre froide abîmé'],
  ['biological', 'Salade avec traces de moisissure'],
  ['chemical', 'Produit de nettoyage rangé près des denrées'],
];

const pad = (n: number) => String(n).padStart(2, '0');
const dayText = (ms: number) => {
  const d = new Date(ms);
  return `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
};

/** The plan of a business's records over `years` years ending at `end`. */
export function planDataset(options: DatasetOptions): DatasetPlan {
  const rnd = prng(options.seed);
  const photoShare = options.photoShare ?? 0.5;
  const endMs = new Date(options.end).getTime();
  if (!Number.isFinite(endMs)) throw new Error(`invalid end date: ${String(options.end)}`);
  const startMs = endMs - options.years * YEAR_MS;
  const records: PlannedRecord[] = [];
  const photos: PlannedPhoto[] = [];
  const usedIds = new Set<string>();

  /** "<prefix>-<ms>" of the record's moment; a taken millisecond moves on to the next one. */
  const idAt = (prefix: string, ms: number) => {
    let id = `${prefix}-${ms}`;
    while (usedIds.has(id)) id = `${prefix}-${++ms}`;
    usedIds.add(id);
    return id;
  };
  const add = (store: StoreName, record: { id: string } & Record<string, unknown>) =>
    records.push({ store, record });
  const operator = () => rnd.pick(OPERATORS);
  const actions = (list: readonly string[]) => [
    rnd.pick(list.slice(0, 3)),
    rnd.pick(list.slice(3)),
  ];

  // Receptions stay mutable here until the end: productions and exits draw them down.
  const receptions: Reception[] = [];
  let openLots: { reception: Reception; line: ReceptionProduct }[] = [];
  let lotCounter = 0;

  const firstDay = Math.floor(startMs / DAY_MS) * DAY_MS;
  for (let day = firstDay; day <= endMs; day += DAY_MS) {
    const within = (ms: number) => ms >= startMs && ms <= endMs;
    const at = (hour: number, spreadMin: number) =>
      day + hour * 3_600_000 + rnd.int(0, spreadMin * 60) * 1000 + rnd.int(0, 999);
    const date = new Date(day);

    // Temperature readings: six pieces of equipment, morning and afternoon.
    for (const hour of [7, 14]) {
      let moment = at(hour, 20);
      for (const equipment of EQUIPMENTS) {
        moment += rnd.int(20, 90) * 1000;
        if (!within(moment)) continue;
        const bad = rnd.chance(0.03);
        const span = equipment.maxTemp - equipment.minTemp;
        const temperature = bad
          ? rnd.real(equipment.maxTemp + 0.5, equipment.maxTemp + 4)
          : rnd.real(equipment.minTemp + span * 0.1, equipment.maxTemp - span * 0.1);
        add('temperature_records', {
          id: idAt('temp', moment),
          timestamp: new Date(moment).toISOString(),
          equipmentId: equipment.id,
          equipmentName: equipment.name,
          temperature,
          operator: operator(),
          status: bad ? 'alert' : 'ok',
          observations: '',
          ...(bad ? { correctiveActions: actions(TEMPERATURE_CORRECTIVE_ACTIONS) } : {}),
        });
      }
    }

    // Frying oil: both fryers every day, polar compounds rising until the oil is changed.
    for (const fryer of FRYERS) {
      const moment = at(10, 30);
      if (!within(moment)) continue;
      const age = Math.floor((day - firstDay) / DAY_MS) % 6;
      const tpm = rnd.real(5 + age * 3.2, 8 + age * 3.6);
      const status = gradeOil('digital', tpm, 'visual-ok');
      const mustAct = oilActionRequired(status, tpm);
      add('oil_records', {
        id: idAt('oil', moment),
        timestamp: new Date(moment).toISOString(),
        fryerId: fryer.id,
        fryerName: fryer.name,
        method: 'digital',
        tpm,
        operator: operator(),
        status,
        observations: '',
        actionTaken: mustAct ? 'changed' : age > 2 ? 'filtered-reused' : 'reused',
      });
    }

    // Cleaning: daily tasks every day, weekly on Mondays, monthly on the 1st.
    for (const task of TASKS) {
      const due =
        task.frequency === 'daily' ||
        (task.frequency === 'weekly' && date.getUTCDay() === 1) ||
        (task.frequency === 'monthly' && date.getUTCDate() === 1);
      const moment = at(21, 45);
      if (!due || !within(moment) || rnd.chance(0.04)) continue;
      add('cleaning_records', {
        id: idAt('cleaning', moment),
        timestamp: new Date(moment).toISOString(),
        taskId: task.id,
        taskName: task.name,
        zone: task.zone,
        operator: operator(),
        status: 'completed',
        observations: '',
      });
    }

    // Receptions: two deliveries a day, several lines each, lots and allergens.
    for (const hour of [6, 9]) {
      const moment = at(hour, 50);
      if (!within(moment)) continue;
      const supplier = rnd.pick(SUPPLIERS);
      const id = idAt('reception', moment);
      const withPhoto = rnd.chance(photoShare);
      const lines: ReceptionProduct[] = supplier.products
        .filter(() => rnd.chance(0.8))
        .map((item, index) => {
          const quantity = rnd.int(1, 4);
          const total = quantity * item.quantityPerContainer;
          const lot = `L${dayText(moment).replaceAll('-', '')}-${++lotCounter}`;
          const photoName = `${moment + index}.jpeg`;
          if (withPhoto && index === 0)
            photos.push({ name: photoName, image: rnd.int(0, PHOTO_IMAGE_COUNT - 1) });
          return {
            id: String(moment + index),
            name: item.name,
            category: item.category,
            containerType: item.containerType,
            measurementUnit: item.measurementUnit,
            lotNumber: lot,
            observations: '',
            dlc: dayText(moment + rnd.int(3, 20) * DAY_MS),
            ddm: '',
            quantity,
            quantityPerContainer: item.quantityPerContainer,
            totalQuantity: total,
            remainingQuantity: total,
            temperature: rnd.real(1, 4),
            conformity: 'conforme',
            allergens: [...item.allergens],
            photos: withPhoto && index === 0 ? [`haccp_photos/${photoName}`] : [],
            unit: item.containerType,
            piecesPerUnit: item.quantityPerContainer,
            totalPieces: total,
            remainingPieces: total,
          };
        });
      if (lines.length === 0) continue;
      const reserves = rnd.chance(0.03);
      const reception: Reception = {
        id,
        timestamp: new Date(moment).toISOString(),
        supplierId: supplier.id,
        supplierName: supplier.name,
        deliveryNumber: `BL-${rnd.int(100000, 999999)}`,
        status: reserves ? 'avec-reserves' : 'conforme',
        observations: '',
        anomalies: reserves ? 'Carton abîmé' : '',
        correctiveActions: reserves ? 'Produit isolé, fournisseur prévenu' : '',
        deliveryDate: dayText(moment),
        deliveryTime: new Date(moment).toISOString().slice(11, 16),
        receptionistName: operator(),
        deliveryTemperature: String(rnd.real(1, 4)),
        vehicleCondition: 'conforme',
        packagingCondition: reserves ? 'non-conforme' : 'conforme',
        products: lines,
      };
      receptions.push(reception);
      for (const line of reception.products) openLots.push({ reception, line });
    }

    /** Draws `quantity` from a lot in its reception, by the goods views' own rule. */
    const drawDown = (
      lot: { reception: Reception; line: ReceptionProduct },
      quantity: number,
      decimals: number,
    ) => {
      const [updated] = drawDownReceptions(
        [lot.reception],
        [{ receptionId: lot.reception.id, lotNumber: lot.line.lotNumber ?? '', quantity }],
        decimals,
        decimals === 2 ? deliveredTotal : remainingStock,
      );
      lot.reception.products = updated.products;
      lot.line = updated.products.find((l) => l.lotNumber === lot.line.lotNumber) ?? lot.line;
    };
    const lotOf = (name: string) =>
      openLots.find((l) => l.line.name === name && remainingStock(l.line) > 0);

    // Productions from lots in stock, oldest lot first.
    for (const recipe of PRODUCTIONS) {
      const moment = at(10, 90);
      if (!within(moment) || rnd.chance(0.3)) continue;
      const lots = recipe.uses.map(lotOf);
      if (lots.some((l) => !l)) continue;
      const rawMaterials: RawMaterial[] = [];
      for (const lot of lots as { reception: Reception; line: ReceptionProduct }[]) {
        const stock = remainingStock(lot.line);
        const used = Math.min(stock, Math.max(1, Math.round(stock * rnd.real(0.2, 0.5, 2))));
        rawMaterials.push({
          receptionId: lot.reception.id,
          productName: lot.line.name,
          name: lot.line.name,
          lotNumber: lot.line.lotNumber ?? '',
          quantityUsed: used,
          quantity: used,
          unit: lot.line.measurementUnit ?? 'unité(s)',
          measurementUnit: lot.line.measurementUnit,
          containerType: lot.line.containerType,
          allergens: [...(lot.line.allergens ?? [])],
        });
        drawDown(lot, used, 2);
      }
      const production: ProductionRecord = {
        id: idAt('production', moment),
        finishedProductName: recipe.name,
        finishedProductLot: `P${dayText(moment).replaceAll('-', '')}-${rnd.int(10, 99)}`,
        productionDate: new Date(moment).toISOString(),
        quantity: 0,
        unit: 'unité(s)',
        rawMaterials,
        operator: operator(),
        internalDlc: dayText(moment + 3 * DAY_MS),
        observations: '',
      };
      add('production_records', production as unknown as PlannedRecord['record']);
    }

    // Exits: service most days, now and then a tasting or a loss.
    for (let n = rnd.int(2, 5); n > 0; n--) {
      const moment = at(11, 600);
      if (!within(moment) || openLots.length === 0) continue;
      const lot = rnd.pick(openLots);
      const stock = remainingStock(lot.line);
      if (!(stock > 0)) continue;
      const quantity = Math.min(stock, rnd.int(1, Math.max(1, Math.ceil(stock / 3))));
      const type = rnd.chance(0.9)
        ? 'Service / Cuisine'
        : rnd.chance(0.5)
          ? 'Dégustation / Formation'
          : 'Perte / Gaspillage';
      add('sales_records', {
        id: idAt('sales', moment),
        finishedProductName: lot.line.name,
        finishedProductLot: lot.line.lotNumber ?? '',
        customerName: type,
        deliveryNumber: `SORTIE-${moment}`,
        saleDate: new Date(moment).toISOString(),
        quantity,
        unit: lot.line.measurementUnit || 'pièces',
        observations: `Opérateur: ${operator()}`,
        lotNumber: lot.line.lotNumber ?? null,
        receptionId: lot.reception.id,
      });
      drawDown(lot, quantity, 4);
    }
    // Lots used up or past their use-by date no longer take part.
    const today = dayText(day);
    openLots = openLots.filter((l) => remainingStock(l.line) > 0 && (l.line.dlc ?? '') >= today);

    // Coolings most days; a slow one (over two hours) is non-conforming.
    if (rnd.chance(0.8)) {
      const moment = at(15, 60);
      if (within(moment)) {
        const slow = rnd.chance(0.03);
        const duration = slow ? rnd.int(125, 180) : rnd.int(70, 115);
        const endTime = moment + duration * 60_000 + rnd.int(0, 59) * 1000;
        const done = endTime <= endMs;
        add('cooling_records', {
          id: idAt('cooling', moment),
          productName: rnd.pick(COOLED),
          coolingType: 'hot-to-cold',
          startTemp: rnd.real(63, 75),
          startTime: new Date(moment).toISOString(),
          status: done ? (slow ? 'non-conforme' : 'completed') : 'in-progress',
          operator: operator(),
          observations: '',
          ...(done
            ? {
                endTemp: slow ? rnd.real(11, 15) : rnd.real(3, 9.5),
                endTime: new Date(endTime).toISOString(),
                duration: coolingDuration(
                  new Date(moment).toISOString(),
                  new Date(endTime).toISOString(),
                ),
                ...(slow ? { correctiveActions: actions(COOLING_CORRECTIVE_ACTIONS) } : {}),
              }
            : {}),
        });
      }
    }

    // Cookings: a few core temperatures a day.
    for (let n = rnd.int(2, 4); n > 0; n--) {
      const moment = at(11, 540);
      if (!within(moment)) continue;
      const bad = rnd.chance(0.03);
      add('cooking_records', {
        id: idAt('cooking', moment),
        timestamp: new Date(moment).toISOString(),
        productName: rnd.pick(COOKED),
        cookingType: 'cooking',
        coreTemp: bad ? rnd.real(55, 62.9) : rnd.real(70, 85),
        targetTemp: 63,
        operator: operator(),
        status: bad ? 'non-conforme' : 'conforme',
        observations: '',
        equipment: rnd.pick(FRYERS).name,
        ...(bad
          ? {
              correctiveActions: actions(COOKING_CORRECTIVE_ACTIONS),
              actionResolved: true,
              resolvedAt: new Date(moment + 600_000).toISOString(),
              resolvedBy: operator(),
            }
          : {}),
      });
    }

    // Calibration on the first of each month, ice water then boiling water.
    if (date.getUTCDate() === 1) {
      for (const [testType, expected] of [
        ['ice-water', 0],
        ['boiling-water', 100],
      ] as const) {
        const moment = at(8, 30);
        if (!within(moment)) continue;
        const bad = rnd.chance(0.03);
        const measured = bad
          ? rnd.real(expected + 1.2, expected + 2.5)
          : rnd.real(expected - 0.5, expected + 0.5);
        const result = calibrationResult(expected, measured);
        add('thermometer_calibrations', {
          id: idAt('calibration', moment),
          timestamp: new Date(moment).toISOString(),
          thermometerName: 'Sonde cuisine',
          testType,
          expectedTemp: expected,
          measuredTemp: measured,
          ...result,
          operator: operator(),
          observations: '',
          ...(result.status === 'non-conforme'
            ? { correctiveActions: actions(CALIBRATION_CORRECTIVE_ACTIONS) }
            : {}),
        });
      }
    }

    // A hazard now and then, resolved a day later when that day has come.
    if (rnd.chance(1 / 30)) {
      const moment = at(12, 300);
      if (within(moment)) {
        const [hazardType, description] = rnd.pick(HAZARDS);
        const resolvedAt = moment + DAY_MS;
        add('hazard_records', {
          id: idAt('hazard', moment),
          timestamp: new Date(moment).toISOString(),
          hazardType,
          severity: rnd.pick(['low', 'medium', 'high']),
          description,
          correctiveActions: ['Produit isolé', 'Responsable prévenu'],
          operator: operator(),
          resolved: resolvedAt <= endMs,
          ...(resolvedAt <= endMs ? { resolvedAt: new Date(resolvedAt).toISOString() } : {}),
          notes: '',
        });
      }
    }
  }

  for (const reception of receptions) {
    add('receptions', reception as unknown as PlannedRecord['record']);
  }
  return {
    reference: {
      equipments: EQUIPMENTS,
      fryers: FRYERS,
      cleaningTasks: TASKS,
      suppliers: SUPPLIERS,
    },
    records,
    photos,
  };
}
