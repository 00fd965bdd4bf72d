import { expect, test } from 'vitest';
import { SECTIONS } from '../e2e/flows/sections';
import { windowPerFile } from './window-session';

const window = windowPerFile();

// Every section opens in the window; its picture at 1280 × 800 is looked at by eye.
test('every section opens from the menu', async () => {
  for (const section of SECTIONS) {
    await window().app.openSection(section.menu, section.heading);
    await window().app.picture(`section-${section.picture}`);
  }
});

// Date fields follow the web view's language: day/month/year on any system locale.
test('the window speaks French to the page', async () => {
  expect(await window().driver.executeScript('return navigator.language')).toBe('fr-FR');
});
