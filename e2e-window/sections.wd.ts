import { afterAll, beforeAll, test } from 'vitest';
import { SECTIONS } from '../e2e/flows/sections';
import { openWindow, type WindowSession } from './window-session';

let window: WindowSession;
beforeAll(async () => {
  window = await openWindow();
});
afterAll(() => window?.close());

// Every section opens in the window; its picture at 1280 × 800 is looked at by eye.
test('every section opens from the menu', async () => {
  for (const section of SECTIONS) {
    await window.app.openSection(section.menu, section.heading);
    await window.app.picture(`section-${section.picture}`);
  }
});
