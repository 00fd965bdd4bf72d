import { afterAll, beforeAll, test } from 'vitest';
import { DAILY_CONTROL_FLOWS } from '../e2e/flows/daily-controls';
import { openWindow, type WindowSession } from './window-session';

let window: WindowSession;
beforeAll(async () => {
  window = await openWindow();
});
afterAll(() => window?.close());

for (const [name, flow] of DAILY_CONTROL_FLOWS) {
  test(name, () => flow(window.app));
}
