import { TEMPERATURE_RANGE_MESSAGE } from '@/shell/temperatureRange';
import { describe, expect, it } from 'vitest';
import { createMillisSequence } from '@/storage/uniqueMillis';
import { remainingAfterTotalChange } from '../stock';
import {
  applyLineEdit,
  buildLine,
  buildReceptionRecord,
  EMPTY_PRODUCT_ENTRY,
  emptyReceptionForm,
  entryInProgress,
  formHasContent,
  frenchDateToInput,
  inputToFrenchDate,
  lineToEntry,
  productEntryError,
  receptionSaveError,
  storedLineToFormLine,
  supplierCatalogue,
  withQuantities,
  type ProductEntry,
  type ReceptionForm,
} from './receptionRules';
import { DRAFT_MAX_AGE_MS, draftToOffer } from './receptionDraft';

const COMPLETE: ProductEntry = {
  ...EMPTY_PRODUCT_ENTRY,
  name: 'Steaks hachés',
  category: 'viande',
  containerType: 'carton',
  measurementUnit: 'pieces',
  quantity: '2',
  temperature: '2.5',
  lotNumber: 'LOT240115',
  dlc: '2026-01-20',
};

describe('line totals', () => {
  it.each([
    ['2', '30', 60],
    ['2', '', 2],
    ['2', '0', 2],
    ['1.5', '10', 15],
    ['0.1', '3', 0.3],
  ])('quantity %s × per container %j gives %s', (quantity, per, total) => {
    const entry = withQuantities(COMPLETE, { quantity, quantityPerContainer: per });
    const line = buildLine(entry);
    expect(line.totalQuantity).toBe(total);
    expect([line.remainingQuantity, line.remainingPieces, line.totalPieces]).toEqual([
      total,
      total,
      total,
    ]);
    expect('quantityPerContainer' in line).toBe(Number(per) > 0);
  });

  it('gives lines made in the same millisecond distinct ids', () => {
    const millis = createMillisSequence(() => 1_700_000_000_000);
    expect([buildLine(COMPLETE, millis).id, buildLine(COMPLETE, millis).id]).toEqual([
      '1700000000000',
      '1700000000001',
    ]);
  });
});

describe('editing a line keeps the lot consumption', () => {
  it.each([
    ['remaining 20 of 30, total made 36', { totalQuantity: 30, remainingPieces: 20 }, 36, 26],
    ['exhausted lot, total raised by 6', { totalQuantity: 30, remainingPieces: 0 }, 36, 6],
    ['untouched lot without remaining figure', { totalQuantity: 30 }, 36, 36],
    ['older field only', { totalQuantity: 30, remainingQuantity: 12 }, 25, 7],
    ['lowered below what was used: clamped at 0', { totalQuantity: 30, remainingPieces: 5 }, 10, 0],
  ])('%s', (_, line, newTotal, expected) => {
    expect(remainingAfterTotalChange(line, newTotal)).toBe(expected);
  });

  it('applies the card with numbers, the new total and the kept consumption', () => {
    const line = {
      ...buildLine(withQuantities(COMPLETE, { quantity: '1', quantityPerContainer: '30' })),
    };
    line.remainingPieces = 20;
    line.remainingQuantity = 20;
    const card = withQuantities(lineToEntry(line), { quantity: '1.2' });
    const edited = applyLineEdit(line, card);
    expect(edited).toMatchObject({
      quantity: 1.2,
      totalQuantity: 36,
      remainingPieces: 26,
      remainingQuantity: 26,
      temperature: 2.5,
    });
  });
});

describe('checks before adding a product', () => {
  it.each([
    ['name', { name: ' ' }, 'Veuillez saisir le nom du produit'],
    ['category', { category: '' }, 'Veuillez sélectionner une catégorie'],
    ['container', { containerType: '' }, 'Veuillez sélectionner un type de contenant'],
    ['unit', { measurementUnit: '' }, 'Veuillez sélectionner une unité de mesure'],
    ['quantity', { quantity: '' }, 'Veuillez saisir la quantité'],
    ['temperature', { temperature: '' }, 'Veuillez saisir la température'],
    ['plausible temperature', { temperature: '1e308' }, TEMPERATURE_RANGE_MESSAGE],
    ['plausible temperature', { temperature: '-81' }, TEMPERATURE_RANGE_MESSAGE],
    ['lot', { lotNumber: '' }, 'Veuillez saisir le numéro de lot'],
    ['dates', { dlc: '', ddm: '' }, 'Veuillez renseigner au moins une DLC ou une DDM'],
  ])('missing %s', (_, change, message) => {
    expect(productEntryError({ ...COMPLETE, ...change })).toBe(message);
  });

  it('asks in order: name before category before … dates', () => {
    expect(productEntryError(EMPTY_PRODUCT_ENTRY)).toBe('Veuillez saisir le nom du produit');
    expect(productEntryError({ ...EMPTY_PRODUCT_ENTRY, name: 'x', measurementUnit: '' })).toBe(
      'Veuillez sélectionner une catégorie',
    );
    expect(productEntryError({ ...COMPLETE, temperature: '', lotNumber: '', dlc: '' })).toBe(
      'Veuillez saisir la température',
    );
  });

  it('accepts a DDM alone', () => {
    expect(productEntryError({ ...COMPLETE, dlc: '', ddm: '2027-01-01' })).toBeNull();
  });
});

describe('checks before saving the reception', () => {
  const line = buildLine(COMPLETE);
  const ready: ReceptionForm = {
    ...emptyReceptionForm(),
    supplierName: 'supplier-1',
    deliveryNumber: 'BL-1',
    products: [line],
  };
  it.each([
    ['no supplier', { supplierName: '' }, 'Veuillez sélectionner un fournisseur'],
    ['no delivery number', { deliveryNumber: '' }, 'Veuillez saisir le numéro de bon de livraison'],
    ['no line', { products: [] }, 'Veuillez ajouter au moins un produit'],
    [
      'supplier before line',
      { supplierName: '', products: [] },
      'Veuillez sélectionner un fournisseur',
    ],
    ['nothing missing', {}, null],
  ])('%s', (_, change, message) => {
    expect(receptionSaveError({ ...ready, ...change })).toBe(message);
  });

  it('lists the lines without DLC nor DDM', () => {
    const undated = { ...line, name: 'Crème', dlc: '', ddm: '' };
    expect(receptionSaveError({ ...ready, products: [line, undated] })).toBe(
      "❌ Les produits suivants n'ont pas de DLC ou DDM :\n\n- Crème\n\n" +
        "Veuillez modifier ces produits pour ajouter au moins une DLC ou une DDM avant d'enregistrer la réception.",
    );
  });

  it.each([
    [{}, false],
    [{ observations: 'x' }, true],
    [{ measurementUnit: 'kg' }, true],
    [{ photos: ['haccp_photos/1.jpeg'] }, true],
  ])('a half-typed product %j is asked about: %s', (change, asked) => {
    expect(entryInProgress({ ...EMPTY_PRODUCT_ENTRY, ...change })).toBe(asked);
  });

  it('builds the record with supplier id and name and the four totals', () => {
    const entry = withQuantities(COMPLETE, { quantity: '2', quantityPerContainer: '30' });
    const record = buildReceptionRecord(
      { ...ready, products: [buildLine(entry)] },
      { id: 'supplier-1', name: 'Boucherie Martin' },
    );
    expect(record).toMatchObject({ supplierId: 'supplier-1', supplierName: 'Boucherie Martin' });
    expect(record.products[0]).toMatchObject({
      quantity: 2,
      quantityPerContainer: 30,
      piecesPerUnit: 30,
      totalQuantity: 60,
      totalPieces: 60,
      remainingQuantity: 60,
      remainingPieces: 60,
      unit: 'carton',
    });
  });
});

describe('reading stored lines for editing', () => {
  it('takes the older field names where the new ones are missing', () => {
    const line = storedLineToFormLine({
      id: '1',
      name: 'Emmental',
      unit: 'kg',
      totalPieces: 12,
      batchNumber: 'B-7',
      expiryDate: '2026-03-01',
      piecesPerUnit: 6,
      remainingQuantity: 4,
    });
    expect(line).toMatchObject({
      quantity: 12,
      containerType: 'kg',
      measurementUnit: 'kg',
      quantityPerContainer: 6,
      totalQuantity: 12,
      remainingPieces: 4,
      remainingQuantity: 4,
      lotNumber: 'B-7',
      dlc: '2026-03-01',
      temperature: '',
      allergens: [],
      photos: [],
    });
    expect(storedLineToFormLine({ id: '2', name: 'x' }).quantity).toBe('1');
  });
});

describe('draft', () => {
  const now = 1_800_000_000_000;
  const stored = (
    age: number,
    reception: Partial<ReceptionForm>,
    product: Partial<ProductEntry> = {},
  ) =>
    JSON.stringify({
      newReception: { ...emptyReceptionForm(), ...reception },
      newProduct: { ...EMPTY_PRODUCT_ENTRY, ...product },
      labelMode: false,
      editingReceptionId: null,
      timestamp: now - age,
    });
  const HOUR = 3_600_000;

  it.each([
    ['23 hours old', stored(23 * HOUR, { deliveryNumber: 'BL-1' }), true],
    ['25 hours old', stored(25 * HOUR, { deliveryNumber: 'BL-1' }), false],
    ['exactly 24 hours old', stored(DRAFT_MAX_AGE_MS, { deliveryNumber: 'BL-1' }), false],
    [
      'only date, time, status and unit',
      stored(HOUR, { status: 'non-conforme' }, { measurementUnit: 'kg' }),
      false,
    ],
    ['a product name typed', stored(HOUR, {}, { name: 'Crème' }), true],
    ['an allergen ticked', stored(HOUR, {}, { allergens: ['Lait'] }), true],
    ['not JSON', '{oops', false],
    ['missing its product entry', JSON.stringify({ newReception: {}, timestamp: now }), false],
  ])('%s: offered %s', (_, text, offered) => {
    expect(draftToOffer(text, now) !== null).toBe(offered);
  });

  it('counts nothing worth keeping in an empty form', () => {
    expect(formHasContent(emptyReceptionForm(), EMPTY_PRODUCT_ENTRY)).toBe(false);
  });
});

describe('supplier catalogue', () => {
  const entry = {
    name: 'Crème',
    category: 'laitier',
    allergens: ['Lait'],
    quantityPerContainer: 6,
  };
  it.each([
    ['a list', [entry]],
    ['JSON text', JSON.stringify([entry])],
    ['JSON text of JSON text', JSON.stringify(JSON.stringify([entry]))],
    ['an object of entries', { a: entry }],
  ])('reads %s', (_, products) => {
    expect(supplierCatalogue(products)).toEqual([
      {
        name: 'Crème',
        category: 'laitier',
        containerType: '',
        measurementUnit: '',
        quantityPerContainer: 6,
        allergens: ['Lait'],
      },
    ]);
  });

  it.each([['not json'], [42], [null], [undefined], ['{"a":1}']])('%j gives none', (products) => {
    expect(supplierCatalogue(products)).toEqual([]);
  });
});

describe('date input', () => {
  it('converts between dd/mm/yyyy and the input value', () => {
    expect(frenchDateToInput('5/1/2026')).toBe('2026-01-05');
    expect(frenchDateToInput('oops', new Date(2026, 2, 9))).toBe('2026-03-09');
    expect(inputToFrenchDate('2026-01-05')).toBe('05/01/2026');
  });
});
