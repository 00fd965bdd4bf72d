import { ADMINISTRATION_FLOWS } from './flows/administration';
import { DAILY_CONTROL_FLOWS } from './flows/daily-controls';
import { playwrightDriver } from './flows/playwright-driver';
import { test } from './host-fixture';

// The flows the desktop window suite (e2e-window/) runs too, here in Chromium.
for (const [name, flow] of [...DAILY_CONTROL_FLOWS, ...ADMINISTRATION_FLOWS]) {
  test(`shared flow: ${name}`, async ({ app }) => flow(playwrightDriver(app, 'flow-')));
}
