import {
  expectNoSidewaysScroll,
  openSection,
  putStoredRecords,
  screenshotAtViewports,
  WIDE,
} from './app-helpers';
import { expect, test } from './host-fixture';

/** A Wednesday morning, local time: the morning readings are due. */
const MORNING = new Date(2026, 11, 16, 9, 0, 0);

/** A lot past its use-by date with stock left, an open hazard and a running cooling. */
function dueRecords(now: number): Record<string, object[]> {
  const at = (minutesBefore: number) => new Date(now - minutesBefore * 60_000).toISOString();
  return {
    receptions: [
      {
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
      },
    ],
    hazard_records: [
      {
        id: 'hazard-1',
        timestamp: at(60),
        hazardType: 'physical',
        severity: 'high',
        description: 'Morceau de verre dans le bac à frites',
        correctiveActions: [],
        operator: 'Léa',
        resolved: false,
      },
    ],
    cooling_records: [
      {
        id: 'cooling-1',
        productName: 'Sauce bolognaise',
        coolingType: 'hot-to-cold',
        startTemp: 63,
        startTime: at(45),
        status: 'in-progress',
        operator: 'Léa',
      },
    ],
  };
}

test("À faire aujourd'hui: due items open their section and leave once recorded", async ({
  page,
  host,
}) => {
  await page.clock.setFixedTime(MORNING);
  await page.goto(host.url);
  await putStoredRecords(page, dueRecords(MORNING.getTime()));

  const card = page.getByTestId('today-todo');
  const fridge = card.getByRole('button', { name: /Réfrigérateur Principal/ });
  await expect(card.getByRole('button')).toHaveCount(8);
  await expect(fridge).toContainText('Relevé de température du matin pas encore fait');
  await expect(card).toContainText('il reste 75 min avant la limite de 2h');
  await expect(card).toContainText('DLC dépassée depuis le 15/12/2026, 4 kg en stock');
  await screenshotAtViewports(page, 'today');
  await page.setViewportSize(WIDE);

  // One click opens the temperature view with the fridge chosen; the reading makes the line go.
  await fridge.click();
  await expect(
    page.getByRole('heading', { name: 'Nouveau Contrôle de Température', exact: true }),
  ).toBeVisible();
  await expect(page.getByLabel('Équipement *')).toHaveValue('equip-1');
  await page.getByLabel('Température (°C) *').fill('3');
  await page.getByLabel('Opérateur *').fill('Léa');
  await page.getByRole('button', { name: 'Enregistrer la mesure' }).click();
  await expect(page.getByText('✅ Contrôle effectué', { exact: true })).toBeVisible();

  await openSection(page, '🏠 Tableau de bord');
  await expect(card.getByRole('button')).toHaveCount(7);
  await expect(fridge).toHaveCount(0);

  // A plain visit through the menu chooses nothing.
  await openSection(page, '🌡️ Températures', 'Nouveau Contrôle de Température');
  await expect(page.getByLabel('Équipement *')).toHaveValue('');
});

/** Two fridge readings a day over 89 days (three out of range) and a check of the fryer every other day. */
function history(now: number): Record<string, object[]> {
  const hour = 3_600_000;
  const iso = (time: number) => new Date(time).toISOString();
  const temperature = (time: number, value: number) => ({
    id: `temp-${time}`,
    timestamp: iso(time),
    equipmentId: 'equip-1',
    equipmentName: 'Réfrigérateur Principal',
    temperature: value,
    operator: 'Léa',
    status: value >= 0 && value <= 4 ? 'ok' : 'alert',
  });
  const temperatures = [];
  for (let day = 0; day <= 88; day += 1) {
    const morning = now - day * 24 * hour - hour / 2;
    temperatures.push(temperature(morning, Math.round((1.8 + (day % 10) * 0.2) * 10) / 10));
    temperatures.push(
      temperature(morning - 6 * hour, [10, 40, 70].includes(day) ? 6.2 : 3 + (day % 3) * 0.5),
    );
  }
  temperatures.push(temperature(now - 95 * 24 * hour, 9)); // before the 90 days
  const oil = [];
  for (let i = 0; i < 12; i += 1) {
    const time = now - i * 2 * 24 * hour - hour;
    const tpm = Math.round((12 + (i % 6) * 2.2) * 10) / 10;
    oil.push({
      id: `oil_${time}`,
      timestamp: iso(time),
      fryerId: 'fryer-1',
      fryerName: 'Friteuse A',
      method: 'digital',
      tpm,
      operator: 'Léa',
      status: tpm <= 14 ? 'excellent' : tpm <= 20 ? 'good' : 'warning',
      actionTaken: tpm > 20 ? 'filtered-reused' : '',
    });
  }
  return { temperature_records: temperatures, oil_records: oil };
}

test('Tendance: 90 days of a fridge and the polar compounds of a fryer, charted and summed up', async ({
  page,
  host,
}) => {
  await page.clock.setFixedTime(MORNING);
  await page.goto(host.url);
  await putStoredRecords(page, history(MORNING.getTime()));

  await openSection(page, '🌡️ Températures', 'Nouveau Contrôle de Température');
  await page.getByText('Tendance', { exact: true }).click();
  await page.getByRole('button', { name: '90 jours' }).click();
  await expect(
    page.getByText(
      'Réfrigérateur Principal – 90 jours : 178 relevés, min 1,8 °C, max 6,2 °C, 3 hors limites',
    ),
  ).toBeVisible();
  const canvas = page.getByTestId('trend-canvas').locator('canvas');
  await expect(canvas).toHaveCount(1);
  await screenshotAtViewports(page, 'trend-temperature', async () => {
    // the chart follows its container's width
    const widths = await page.evaluate(() => {
      const box = document.querySelector('[data-testid="trend-canvas"]')!;
      return [box.clientWidth, box.querySelector('canvas')!.getBoundingClientRect().width];
    });
    expect(Math.abs(widths[0] - widths[1])).toBeLessThanOrEqual(2);
    await expectNoSidewaysScroll(page);
  });

  await page.setViewportSize(WIDE);
  await openSection(page, '🛢️ Huile', 'Nouveau Contrôle Huile');
  await page.getByText('Tendance', { exact: true }).click();
  await expect(
    page.getByText('Friteuse A – 30 jours : 12 mesures, min 12 %, max 23 %, 4 hors limites'),
  ).toBeVisible();
  await expect(page.getByTestId('trend-canvas').locator('canvas')).toHaveCount(1);
  await screenshotAtViewports(page, 'trend-oil');
});
