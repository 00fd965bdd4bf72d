// Suppliers in the page's shape (contact object, product list) and in the
// SQL store's column shape (contact_* columns, products as JSON text).

import type { Supplier, SupplierProduct } from './types';

function reduceProduct(value: unknown): SupplierProduct {
  const p = (value ?? {}) as Record<string, unknown>;
  return {
    name: p.name as string,
    category: p.category as string,
    containerType: p.containerType as string,
    measurementUnit: p.measurementUnit as string,
    quantityPerContainer: p.quantityPerContainer as number,
    allergens: Array.isArray(p.allergens) ? (p.allergens as string[]) : [],
  };
}

/** A catalogue as a list; JSON text may be encoded once or twice. Unreadable: []. */
export function parseSupplierProducts(value: unknown): SupplierProduct[] {
  if (Array.isArray(value)) return value as SupplierProduct[];
  if (typeof value !== 'string') return [];
  const text = value.trim();
  if (text === '' || text === 'null' || text === 'undefined') return [];
  try {
    let parsed: unknown = JSON.parse(text);
    if (typeof parsed === 'string') parsed = JSON.parse(parsed);
    if (!Array.isArray(parsed)) {
      console.error('HACCPStorage: supplier catalogue is not a list', parsed);
      return [];
    }
    return parsed.map(reduceProduct);
  } catch (error) {
    console.error('HACCPStorage: unreadable supplier catalogue', error);
    return [];
  }
}

export function supplierFromColumns(row: Record<string, unknown>): Supplier {
  return {
    id: String(row.id),
    name: row.name as string,
    category: row.category as string,
    contact: {
      phone: (row.contact_phone as string) ?? '',
      email: (row.contact_email as string) ?? '',
      address: (row.contact_address as string) ?? '',
    },
    isActive: row.isActive === true || row.isActive === 1,
    products: parseSupplierProducts(row.products),
  };
}

export function supplierToColumns(supplier: Partial<Supplier>): Record<string, unknown> {
  const products: unknown = supplier.products;
  const list = typeof products === 'string' ? parseSupplierProducts(products) : products;
  return {
    id: supplier.id,
    name: supplier.name,
    category: supplier.category,
    contact_phone: supplier.contact?.phone,
    contact_email: supplier.contact?.email,
    contact_address: supplier.contact?.address,
    products: JSON.stringify(Array.isArray(list) ? list : []),
    isActive: supplier.isActive,
  };
}
