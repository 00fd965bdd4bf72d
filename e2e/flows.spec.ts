import { ADMINISTRATION_FLOWS } from './flows/administration';
import { DAILY_CONTROL_FLOWS } from './flows/daily-controls';
import { GOODS_FLOWS } from './flows/goods';
import { OVERSIGHT_FLOWS } from './flows/oversight';
import { playwrightDriver } from './flows/playwright-driver';
import { test } from './host-fixture';

// The flows the desktop window suite (e2e-window/) runs too, here in Chromium.
for (const [name, flow] of [...DAILY_CONTROL_FLOWS, ...ADMINISTRATION_FLOWS]) {
  test(`shared flow: ${name}`, async ({ app, host }) =>
    flow(playwrightDriver(app, host.dataDir, 'flow-')));
}

// One data folder: each step draws on the records of the steps before.
test('shared flow: goods chain, report and backup', async ({ app, host }) => {
  test.setTimeout(180_000);
  const driver = playwrightDriver(app, host.dataDir, 'flow-');
  for (const [name, flow] of [...GOODS_FLOWS, ...OVERSIGHT_FLOWS]) {
    await test.step(name, () => flow(driver));
  }
});
