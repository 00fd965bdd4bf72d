import { readdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from '@playwright/test';
import { expect, test } from './host-fixture';

interface StoreSnapshot {
  version: number;
  stores: string[];
  records: Record<string, unknown[]>;
}

/** Reads the page's IndexedDB directly, without going through the page's own code. */
function snapshot(page: Page): Promise<StoreSnapshot> {
  return page.evaluate(
    () =>
      new Promise<StoreSnapshot>((resolve, reject) => {
        const request = indexedDB.open('haccp_database');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const db = request.result;
          const stores = [...db.objectStoreNames];
          const tx = db.transaction(stores, 'readonly');
          const records: Record<string, unknown[]> = {};
          for (const name of stores) {
            const all = tx.objectStore(name).getAll();
            all.onsuccess = () => (records[name] = all.result);
          }
          tx.oncomplete = () => {
            db.close();
            resolve({ version: db.version, stores: stores.sort(), records });
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
  );
}

/** Counts every IndexedDB write the page makes (installed before the page's scripts). */
function countWrites(page: Page) {
  return page.addInitScript(() => {
    const writes: string[] = [];
    (window as unknown as { __idbWrites: string[] }).__idbWrites = writes;
    for (const method of ['put', 'add', 'delete', 'clear'] as const) {
      const original = IDBObjectStore.prototype[method] as (...args: unknown[]) => IDBRequest;
      Object.defineProperty(IDBObjectStore.prototype, method, {
        value(this: IDBObjectStore, ...args: unknown[]) {
          writes.push(`${method} ${this.name}`);
          return original.apply(this, args);
        },
      });
    }
  });
}

const writesOf = (page: Page) =>
  page.evaluate(() => (window as unknown as { __idbWrites: string[] }).__idbWrites);

async function waitForStart(page: Page) {
  await expect(page.getByText('Initialisation de la base de données...')).toBeHidden({
    timeout: 20_000,
  });
}

function filesUnder(dir: string): string[] {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.join(entry.parentPath, entry.name));
}

const ids = (records: unknown[]) => records.map((r) => (r as { id: string }).id);

test('a fresh profile ends on the browser store with the default reference data', async ({
  page,
  host,
}) => {
  const consoleLines: string[] = [];
  page.on('console', (message) => consoleLines.push(message.text()));
  await countWrites(page);

  await page.goto(host.url);
  await waitForStart(page);

  // The host refused the SQL store: the page said so, and no haccp.db was created.
  expect(consoleLines.join('\n')).toContain('Command plugin:sql|load not allowed by ACL');
  expect(filesUnder(host.dataDir).filter((file) => file.endsWith('haccp.db'))).toEqual([]);

  const first = await snapshot(page);
  expect(first.version).toBe(6);
  expect(first.stores).toHaveLength(22);
  expect(first.stores).toEqual(
    expect.arrayContaining([
      'temperature_records',
      'settings',
      'production_records',
      'sales_records',
    ]),
  );
  expect(ids(first.records.equipments)).toEqual(['equip-1', 'equip-2']);
  expect(ids(first.records.suppliers)).toEqual(['supp-1', 'supp-2']);
  expect(ids(first.records.oil_fryers)).toEqual(['fryer-1']);
  expect(ids(first.records.cleaning_tasks)).toEqual(['task-1', 'task-2']);
  expect(first.records.suppliers[0]).toMatchObject({
    name: 'Boucherie du Centre',
    contact: { address: '1 rue du centre' },
    products: [{ name: 'Product A' }, { name: 'Product B' }],
  });
  const referenceWrites = (await writesOf(page)).filter((write) =>
    /^put (equipments|suppliers|oil_fryers|cleaning_tasks)$/.test(write),
  );
  expect(referenceWrites).toEqual([
    'put equipments',
    'put equipments',
    'put suppliers',
    'put suppliers',
    'put oil_fryers',
    'put cleaning_tasks',
    'put cleaning_tasks',
  ]);

  // A reload finds the equipment and writes nothing.
  await page.reload();
  await waitForStart(page);
  expect(await writesOf(page)).toEqual([]);
  expect(await snapshot(page)).toEqual(first);
});
