import { readFile } from 'node:fs/promises';
import type { Locator, Page } from '@playwright/test';
import { openSection } from '../app-helpers';
import { expect, screenshot } from '../host-fixture';
import { READ_STORE_SOURCE, type AppDriver, type Scope, type StoredRecord } from './driver';

/** The shared flow steps on a Playwright page (Chromium). */
export function playwrightDriver(page: Page, picturePrefix = ''): AppDriver {
  const within = (scope?: Scope): Page | Locator => {
    if (scope?.dialog) return page.getByRole('dialog', { name: scope.dialog });
    if (scope?.item) {
      return page
        .locator('li, tr')
        .filter({ hasText: scope.item })
        .filter({ visible: true })
        .last();
    }
    return page;
  };
  const button = (name: string, scope?: Scope) =>
    within(scope).getByRole('button', { name, exact: true });
  const field = (label: string, scope?: Scope) => within(scope).getByLabel(label, { exact: true });
  return {
    openSection: (menuLabel, heading) => openSection(page, menuLabel, heading),
    click: (name, scope) => button(name, scope).click(),
    openTab: (name) => page.getByRole('tab', { name, exact: true }).click(),
    fill: (label, value, scope) => field(label, scope).fill(value),
    choose: async (label, value) => {
      await field(label).selectOption(value);
    },
    tick: (label, scope) => field(label, scope).click(),
    expectText: (text, scope) =>
      expect(within(scope).getByText(text).filter({ visible: true }).first()).toBeVisible(),
    expectNoText: (text) => expect(page.getByText(text)).toHaveCount(0),
    valueOf: (label) => field(label).inputValue(),
    download: async (name) => {
      const [download] = await Promise.all([page.waitForEvent('download'), button(name).click()]);
      return { name: download.suggestedFilename(), bytes: await readFile(await download.path()) };
    },
    confirm: async (name, scope) => {
      const asked = page.waitForEvent('dialog');
      await button(name, scope).click();
      const dialog = await asked;
      const text = dialog.message();
      await dialog.accept();
      return text;
    },
    records: (store) =>
      page.evaluate(`(${READ_STORE_SOURCE})(${JSON.stringify(store)})`) as Promise<StoredRecord[]>,
    picture: (name) => screenshot(page, `${picturePrefix}${name}`),
  };
}
