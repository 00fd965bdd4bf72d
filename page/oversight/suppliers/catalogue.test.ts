import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  ALLERGENS,
  countProducts,
  normaliseProduct,
  parseCatalogue,
  readQuantity,
  toggleAllergen,
} from './catalogue';

const products = [
  {
    name: 'Poulet frais',
    category: 'viande',
    containerType: 'carton',
    measurementUnit: 'kg',
    quantityPerContainer: 10,
    allergens: ['Lait'],
  },
  { name: 'Frites' },
];
const once = JSON.stringify(products);
const twice = JSON.stringify(once);

describe('supplier product lists', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    ['a list', products],
    ['JSON text', once],
    ['twice-encoded JSON text', twice],
  ])('reads %s', (_form, stored) => {
    expect(countProducts(stored)).toBe(2);
    expect(parseCatalogue(stored)).toEqual([
      products[0],
      {
        name: 'Frites',
        category: '',
        containerType: '',
        measurementUnit: '',
        quantityPerContainer: 0,
        allergens: [],
      },
    ]);
  });

  it.each([
    ['unreadable text', '[{"name":', true],
    ['text of an object', '{"name":"x"}', false],
    ['nothing', undefined, false],
    ['a number', 3, false],
  ])('gives no products for %s', (_form, stored, logged) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(countProducts(stored)).toBe(0);
    expect(parseCatalogue(stored)).toEqual([]);
    expect(log).toHaveBeenCalledTimes(logged ? 2 : 0);
    if (logged) {
      expect(log.mock.calls.map((call) => call[0])).toEqual([
        'Error parsing products:',
        'Error parsing products string:',
      ]);
    }
  });

  it('fills missing or mistyped product fields', () => {
    expect(normaliseProduct({ name: 'Sel', quantityPerContainer: 'x', allergens: 'Lait' })).toEqual(
      {
        name: 'Sel',
        category: '',
        containerType: '',
        measurementUnit: '',
        quantityPerContainer: 0,
        allergens: [],
      },
    );
  });
});

describe('product form', () => {
  it('keeps allergens in the order ticked and removes unticked ones', () => {
    let ticked: string[] = [];
    ticked = toggleAllergen(ticked, 'Lait', true);
    ticked = toggleAllergen(ticked, 'Gluten', true);
    expect(ticked).toEqual(['Lait', 'Gluten']);
    expect(toggleAllergen(ticked, 'Lait', false)).toEqual(['Gluten']);
    expect(ALLERGENS).toHaveLength(14);
  });

  it.each([
    ['2.5', 2.5],
    ['2,25', 2.25],
    ['', 0],
    ['abc', 0],
    ['-3', 0],
  ])('reads the quantity %j as %s', (text, value) => expect(readQuantity(text)).toBe(value));
});
