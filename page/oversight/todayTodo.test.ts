import { describe, expect, it } from 'vitest';
import type {
  CleaningTask,
  Equipment,
  Fryer,
  Reception,
  ReceptionProduct,
  ThermometerCalibration,
} from '@/storage/types';
import { todayTodo, todoReadsSince, type TodoKind, type TodoRecords } from './todayTodo';

/** A local moment: month is 1-based. */
const at = (month: number, day: number, h = 0, m = 0) => new Date(2026, month - 1, day, h, m);
const iso = (month: number, day: number, h = 0, m = 0) => at(month, day, h, m).toISOString();

const NONE: TodoRecords = {
  equipments: [],
  temperatures: [],
  fryers: [],
  oils: [],
  cleaningTasks: [],
  cleanings: [],
  coolings: [],
  receptions: [],
  hazards: [],
  calibrations: [],
};

const fridge: Equipment = {
  id: 'equip-1',
  name: 'Réfrigérateur Principal',
  type: 'cold',
  zone: 'Cuisine',
  minTemp: 0,
  maxTemp: 4,
  isActive: true,
};
const fryer: Fryer = {
  id: 'fryer-1',
  name: 'Friteuse A',
  zone: 'Cuisine',
  oilCapacity: 10,
  maxOilTemp: 180,
  isActive: true,
};
const task = (id: string, frequency: string, isActive = true): CleaningTask => ({
  id,
  name: `Tâche ${id}`,
  zone: 'Cuisine',
  frequency,
  priority: 'medium',
  isActive,
});
const reading = (timestamp: string, equipmentId = 'equip-1') => ({
  id: `temp-${timestamp}`,
  timestamp,
  equipmentId,
  temperature: 3,
  operator: 'Léa',
  status: 'ok',
});

const kinds = (records: Partial<TodoRecords>, now: Date): TodoKind[] =>
  todayTodo({ ...NONE, ...records }, now).map((item) => item.kind);
const items = (records: Partial<TodoRecords>, now: Date) => todayTodo({ ...NONE, ...records }, now);

describe('temperature readings: morning before noon, afternoon from noon', () => {
  it.each([
    ['11:59, nothing read today', [], at(12, 16, 11, 59), true],
    ['11:59, read at 08:00', [iso(12, 16, 8)], at(12, 16, 11, 59), false],
    ['11:59, read yesterday afternoon only', [iso(12, 15, 18)], at(12, 16, 11, 59), true],
    ['12:00, read at 08:00 only', [iso(12, 16, 8)], at(12, 16, 12, 0), true],
    ['12:00, read at 12:00', [iso(12, 16, 12)], at(12, 16, 12, 0), false],
    ['23:59, read at 14:00', [iso(12, 16, 14)], at(12, 16, 23, 59), false],
    ['00:00 next day, read at 14:00 the day before', [iso(12, 16, 14)], at(12, 17, 0, 0), true],
  ])('%s → due %s', (_name, stamps, now, due) => {
    const due_ = kinds({ equipments: [fridge], temperatures: stamps.map((s) => reading(s)) }, now);
    expect(due_.includes('temperature')).toBe(due);
  });

  it('says which half-day is missing', () => {
    const equipments = [fridge];
    expect(items({ equipments }, at(12, 16, 9))[0].why).toContain('du matin');
    expect(items({ equipments }, at(12, 16, 15))[0].why).toContain("de l'après-midi");
  });

  it('counts a reading for its own equipment only; inactive or unknown types are never due', () => {
    const other = { ...fridge, id: 'equip-2', name: 'Congélateur', type: 'freezer' };
    const list = items(
      {
        equipments: [
          fridge,
          other,
          { ...fridge, id: 'off', isActive: false },
          { ...fridge, id: 'x', type: 'oven' },
        ],
        temperatures: [reading(iso(12, 16, 8), 'equip-2')],
      },
      at(12, 16, 10),
    );
    expect(list.map((i) => i.key)).toEqual(['temperature-equip-1']);
    expect(list[0]).toMatchObject({ what: 'Réfrigérateur Principal', section: 'equipment' });
  });
});

describe('fryers: one oil check per local day', () => {
  const oil = (timestamp: string, fryerId = 'fryer-1') => ({
    id: timestamp,
    timestamp,
    fryerId,
    method: 'visual',
    operator: 'Léa',
    status: 'visual-ok',
  });
  it.each([
    ['nothing checked', [], true],
    ['checked yesterday 23:59', [oil(iso(12, 15, 23, 59))], true],
    ['checked today 00:00', [oil(iso(12, 16, 0, 0))], false],
    ['another fryer checked', [oil(iso(12, 16, 9), 'fryer-2')], true],
  ])('%s → due %s', (_name, oils, due) => {
    expect(kinds({ fryers: [fryer], oils }, at(12, 16, 10)).includes('oil')).toBe(due);
  });
  it('an inactive fryer is never due', () => {
    expect(kinds({ fryers: [{ ...fryer, isActive: false }] }, at(12, 16, 10))).toEqual([]);
  });
});

describe('cleaning tasks by frequency: day, week from Monday, calendar month', () => {
  const done = (taskId: string, timestamp: string, status = 'completed') => ({
    id: `${taskId}-${timestamp}`,
    timestamp,
    taskId,
    operator: 'Léa',
    status,
  });
  // 2026-12-14 is a Monday; 2026-11-30 a Monday too, so that week spans two months.
  it.each([
    ['daily, done today', 'daily', iso(12, 16, 7), at(12, 16, 20), false],
    ['daily, done yesterday', 'daily', iso(12, 15, 20), at(12, 16, 8), true],
    [
      'weekly, done Monday 00:00, now Sunday 23:59',
      'weekly',
      iso(12, 14, 0),
      at(12, 20, 23, 59),
      false,
    ],
    ['weekly, done Sunday before, now Monday', 'weekly', iso(12, 13, 22), at(12, 14, 8), true],
    [
      'weekly across a month end: done Mon 30/11, now Thu 3/12',
      'weekly',
      iso(11, 30, 9),
      at(12, 3, 9),
      false,
    ],
    [
      'weekly across a month end: done Sun 29/11, now Tue 1/12',
      'weekly',
      iso(11, 29, 9),
      at(12, 1, 9),
      true,
    ],
    ['monthly, done 1st 00:00, now 31st', 'monthly', iso(12, 1, 0), at(12, 31, 23, 59), false],
    ['monthly, done 30/11, now 1/12', 'monthly', iso(11, 30, 23, 59), at(12, 1, 0, 1), true],
    ['monthly, done 31/01, now 28/02', 'monthly', iso(1, 31, 12), at(2, 28, 12), true],
    ['unknown frequency reads as monthly', 'yearly', iso(12, 2, 9), at(12, 28, 9), false],
  ])('%s → due %s', (_name, frequency, doneAt, now, due) => {
    const result = kinds(
      { cleaningTasks: [task('t', frequency)], cleanings: [done('t', doneAt)] },
      now,
    );
    expect(result.includes('cleaning')).toBe(due);
  });

  it('an execution that is not completed does not count; inactive tasks are never due', () => {
    const list = items(
      {
        cleaningTasks: [task('t', 'daily'), task('off', 'daily', false)],
        cleanings: [done('t', iso(12, 16, 7), 'pending')],
      },
      at(12, 16, 9),
    );
    expect(list.map((i) => i.key)).toEqual(['cleaning-t']);
    expect(list[0].why).toBe("Nettoyage quotidien pas encore fait aujourd'hui");
  });
});

describe('running coolings', () => {
  const cooling = (startTime: string, status = 'in-progress') => ({
    id: `cooling-${startTime}`,
    productName: 'Sauce bolognaise',
    coolingType: 'hot-to-cold',
    startTemp: 63,
    startTime,
    status,
    operator: 'Léa',
  });
  it.each([
    ['45 min in', at(12, 16, 9, 45), 'il reste 75 min', false],
    ['exactly 2h', at(12, 16, 11, 0), 'il reste 0 min', false],
    ['2h10 in', at(12, 16, 11, 10), 'dépassée de 10 min', true],
  ])('%s → %s', (_name, now, text, urgent) => {
    const [item] = items({ coolings: [cooling(iso(12, 16, 9))] }, now);
    expect(item.why).toContain(text);
    expect(item.urgent).toBe(urgent);
    expect(item.section).toBe('cooling');
  });
  it('ended coolings are not listed', () => {
    const list = items(
      { coolings: [cooling(iso(12, 16, 9), 'completed'), cooling(iso(12, 16, 8), 'non-conforme')] },
      at(12, 16, 10),
    );
    expect(list).toEqual([]);
  });
});

describe('lots by use-by date (local calendar days)', () => {
  const line = (dlc: string, stock: Partial<ReceptionProduct>): ReceptionProduct => ({
    id: `p-${dlc}`,
    name: 'Steak haché',
    lotNumber: 'L42',
    dlc,
    measurementUnit: 'kg',
    ...stock,
  });
  const reception = (products: ReceptionProduct[]): Reception => ({
    id: 'rec-1',
    timestamp: iso(12, 10, 9),
    supplierId: 's',
    status: 'conforme',
    products,
  });
  // 00:30 local: the hour where reading "YYYY-MM-DD" as UTC would shift the day.
  const now = at(12, 16, 0, 30);
  it.each([
    [
      'yesterday with stock',
      line('2026-12-15', { remainingQuantity: 3 }),
      'DLC dépassée depuis le 15/12/2026, 3 kg en stock : à retirer',
    ],
    ['yesterday without stock', line('2026-12-15', { remainingQuantity: 0, quantity: 5 }), null],
    ['today', line('2026-12-16', { quantity: 5 }), "DLC aujourd'hui, 5 kg en stock"],
    [
      'tomorrow',
      line('2026-12-17', { remainingPieces: 2, quantity: 9 }),
      'DLC demain, 2 pièces en stock',
    ],
    ['in two days', line('2026-12-18', { quantity: 5 }), null],
    [
      'older field name',
      { ...line('', { quantity: 1 }), dlc: undefined, expiryDate: '2026-12-16' },
      "DLC aujourd'hui, 1 kg en stock",
    ],
    ['unreadable date', line('16/12/2026', { quantity: 1 }), null],
  ])('%s', (_name, product, why) => {
    const list = items({ receptions: [reception([product])] }, now);
    expect(list[0]?.why ?? null).toBe(why);
    if (why)
      expect(list[0]).toMatchObject({
        what: 'Steak haché (lot L42)',
        urgent: why.includes('dépassée'),
      });
  });

  it('counts lots past their date in one line beyond three, keeping the near dates listed', () => {
    const expiredLots = (count: number) =>
      Array.from({ length: count }, (_, i) => ({
        ...line(`2026-12-1${5 - i}`, { quantity: 1 }),
        id: `old-${i}`,
      }));
    const today = line('2026-12-16', { quantity: 5 });
    const listed = items({ receptions: [reception([...expiredLots(3), today])] }, now);
    expect(listed.map((item) => item.why.slice(0, 26))).toEqual([
      'DLC dépassée depuis le 15/',
      'DLC dépassée depuis le 14/',
      'DLC dépassée depuis le 13/',
      "DLC aujourd'hui, 5 kg en s",
    ]);
    const grouped = items({ receptions: [reception([...expiredLots(4), today])] }, now);
    expect(grouped).toMatchObject([
      {
        what: '4 lots à DLC dépassée ont encore du stock',
        why: 'DLC la plus ancienne : 12/12/2026, à retirer ou à sortir du stock',
        section: 'exits',
        urgent: true,
      },
      { why: "DLC aujourd'hui, 5 kg en stock" },
    ]);
  });
});

describe('hazards', () => {
  it('lists the unresolved ones only', () => {
    const hazard = (id: string, resolved: boolean) => ({
      id,
      timestamp: iso(12, 14, 10),
      hazardType: 'biological',
      severity: 'high',
      description: 'Viande mal conservée',
      correctiveActions: [],
      operator: 'Léa',
      resolved,
    });
    const list = items({ hazards: [hazard('a', false), hazard('b', true)] }, at(12, 16, 9));
    expect(list).toEqual([
      {
        key: 'hazard-a',
        kind: 'hazard',
        what: 'Danger Biologique : Viande mal conservée',
        why: 'Non résolu, signalé le 14/12/2026',
        section: 'hazards',
        urgent: true,
      },
    ]);
  });
});

describe('thermometer calibrations older than 30 days', () => {
  const calibration = (
    name: string,
    timestamp: string,
    correctiveActions?: string[],
  ): ThermometerCalibration => ({
    id: `calibration-${name}-${timestamp}`,
    timestamp,
    thermometerName: name,
    testType: 'ice-water',
    expectedTemp: 0,
    measuredTemp: 0,
    deviation: 0,
    status: 'conforme',
    operator: 'Léa',
    correctiveActions,
  });
  it.each([
    ['30 days ago', iso(11, 16, 23, 50), false],
    ['31 days ago', iso(11, 15, 8), true],
  ])('%s → due %s', (_name, timestamp, due) => {
    const result = kinds({ calibrations: [calibration('Sonde 1', timestamp)] }, at(12, 16, 9));
    expect(result.includes('calibration')).toBe(due);
  });

  it('reads each thermometer by its last calibration, names compared without case or spaces', () => {
    const list = items(
      {
        calibrations: [
          calibration('sonde 1 ', iso(12, 1, 9)),
          calibration('Sonde 1', iso(10, 1, 9)),
          calibration('Sonde 2', iso(10, 1, 9)),
          calibration('Sonde 3', iso(10, 1, 9), ['Thermomètre retiré du service']),
        ],
      },
      at(12, 16, 9),
    );
    expect(list.map((i) => i.what)).toEqual(['Sonde Sonde 2']);
    expect(list[0].why).toBe('Dernière calibration il y a 76 jours (01/10/2026)');
  });
});

it('nothing recorded and nothing configured: nothing due', () => {
  expect(todayTodo(NONE, at(12, 16, 9))).toEqual([]);
});

describe('records read from todoReadsSince', () => {
  // One record of each kind every 29 hours over two months: some periods have one, some not.
  const start = at(10, 20).getTime();
  const times = Array.from({ length: 55 }, (_, i) => start + i * 29 * 3_600_000);
  const all: TodoRecords = {
    ...NONE,
    equipments: [fridge],
    fryers: [fryer],
    cleaningTasks: [task('d', 'daily'), task('w', 'weekly'), task('m', 'monthly')],
    temperatures: times.map((t) => reading(new Date(t).toISOString())),
    oils: times.map((t) => ({
      id: `oil-${t}`,
      timestamp: new Date(t).toISOString(),
      fryerId: 'fryer-1',
    })),
    cleanings: times.map((t, i) => ({
      id: `cleaning-${t}`,
      timestamp: new Date(t).toISOString(),
      taskId: ['d', 'w', 'm'][i % 3],
      status: 'completed',
    })),
  } as unknown as TodoRecords;
  const since = <T extends { timestamp: string }>(list: readonly T[], from: number) =>
    list.filter((r) => Date.parse(r.timestamp) >= from);

  it.each([
    ['Monday 8:00 in a week across a month end', at(11, 30, 8)],
    ['Tuesday 1st 00:01', at(12, 1, 0, 1)],
    ['noon sharp', at(12, 9, 12)],
    ['Sunday 23:59', at(12, 13, 23, 59)],
    ['after the clocks went back', at(10, 26, 9)],
  ])('are enough for the list at %s', (_name, now) => {
    const from = todoReadsSince(now);
    const read = {
      ...all,
      temperatures: since(all.temperatures, from.temperatures),
      oils: since(all.oils, from.oils),
      cleanings: since(all.cleanings, from.cleanings),
    };
    expect(read.temperatures.length).toBeLessThan(all.temperatures.length);
    expect(todayTodo(read, now)).toEqual(todayTodo(all, now));
  });
});
