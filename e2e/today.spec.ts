import type { Page } from '@playwright/test';
import { openSection, screenshotAtViewports, WIDE } from './app-helpers';
import { expect, test } from './host-fixture';

/** A Wednesday morning, local time: the morning readings are due. */
const MORNING = new Date(2026, 11, 16, 9, 0, 0);

/** A lot past its use-by date with stock left, an open hazard and a running cooling. */
async function seedDueRecords(page: Page): Promise<void> {
  await expect(page.getByText('Tableau de Bord HACCP')).toBeVisible();
  await page.evaluate(async (now) => {
    const db = await new Promise<IDBDatabase>((resolve, reject) => {
      const open = indexedDB.open('haccp_database');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const put = (store: string, record: object) =>
      new Promise<void>((resolve, reject) => {
        const tx = db.transaction(store, 'readwrite');
        tx.objectStore(store).put(record);
        tx.oncomplete = () => resolve();
        tx.onerror = () => reject(tx.error);
      });
    const at = (minutesBefore: number) => new Date(now - minutesBefore * 60_000).toISOString();
    await put('receptions', {
      id: 'reception-1',
      timestamp: at(3 * 24 * 60),
      supplierId: 'supplier-1',
      supplierName: 'Boucherie du Centre',
      status: 'conforme',
      products: [
        {
          id: '1',
          name: 'Steak haché',
          lotNumber: 'LOT240115',
          dlc: '2026-12-15',
          quantity: 10,
          measurementUnit: 'kg',
          remainingQuantity: 4,
        },
      ],
    });
    await put('hazard_records', {
      id: 'hazard-1',
      timestamp: at(60),
      hazardType: 'physical',
      severity: 'high',
      description: 'Morceau de verre dans le bac à frites',
      correctiveActions: [],
      operator: 'Léa',
      resolved: false,
    });
    await put('cooling_records', {
      id: 'cooling-1',
      productName: 'Sauce bolognaise',
      coolingType: 'hot-to-cold',
      startTemp: 63,
      startTime: at(45),
      status: 'in-progress',
      operator: 'Léa',
    });
    db.close();
  }, MORNING.getTime());
  await page.reload();
}

test("À faire aujourd'hui: due items open their section and leave once recorded", async ({
  page,
  host,
}) => {
  await page.clock.setFixedTime(MORNING);
  await page.goto(host.url);
  await seedDueRecords(page);

  const card = page.getByTestId('today-todo');
  const fridge = card.getByRole('button', { name: /Réfrigérateur Principal/ });
  await expect(card.getByRole('button')).toHaveCount(8);
  await expect(fridge).toContainText('Relevé de température du matin pas encore fait');
  await expect(card).toContainText('il reste 75 min avant la limite de 2h');
  await expect(card).toContainText('DLC dépassée depuis le 15/12/2026, 4 kg en stock');
  await screenshotAtViewports(page, 'today');
  await page.setViewportSize(WIDE);

  // One click opens the temperature view; the reading makes the line go.
  await fridge.click();
  await expect(
    page.getByRole('heading', { name: 'Nouveau Contrôle de Température', exact: true }),
  ).toBeVisible();
  await page.getByLabel('Équipement *').selectOption('equip-1');
  await page.getByLabel('Température (°C) *').fill('3');
  await page.getByLabel('Opérateur *').fill('Léa');
  await page.getByRole('button', { name: 'Enregistrer la mesure' }).click();
  await expect(page.getByText('✅ Contrôle effectué', { exact: true })).toBeVisible();

  await openSection(page, '🏠 Tableau de bord');
  await expect(card.getByRole('button')).toHaveCount(7);
  await expect(fridge).toHaveCount(0);
});
