import { afterAll, beforeAll, test } from 'vitest';
import { ADMINISTRATION_FLOWS } from '../e2e/flows/administration';
import { openWindow, type WindowSession } from './window-session';

let window: WindowSession;
beforeAll(async () => {
  window = await openWindow();
});
afterAll(() => window?.close());

for (const [name, flow] of ADMINISTRATION_FLOWS) {
  test(name, () => flow(window.app));
}
