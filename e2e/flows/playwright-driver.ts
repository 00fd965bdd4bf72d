import { readFile } from 'node:fs/promises';
import type { Dialog, Locator, Page } from '@playwright/test';
import { openSection } from '../app-helpers';
import { expect, screenshot } from '../host-fixture';
import {
  READ_STORE_SOURCE,
  type Answers,
  type AppDriver,
  type Scope,
  type StoredRecord,
} from './driver';

// Native boxes may wait on a slow step (a backup of many photos) before showing.
const BOX_WAIT_MS = 20_000;

/**
 * The shared flow steps on a Playwright page (Chromium) served from `dataDir`.
 * Native boxes are held open until a step answers them, as in the window.
 */
export function playwrightDriver(page: Page, dataDir: string, picturePrefix = ''): AppDriver {
  const boxes: Dialog[] = [];
  page.on('dialog', (dialog) => boxes.push(dialog));
  const answerBoxes = async (answers: Answers) => {
    const texts: string[] = [];
    for (const yes of answers) {
      await expect
        .poll(() => boxes.length, {
          message: `native box ${texts.length + 1}`,
          timeout: BOX_WAIT_MS,
        })
        .toBeGreaterThan(0);
      const box = boxes.shift()!;
      texts.push(box.message());
      await (yes ? box.accept() : box.dismiss());
    }
    return texts;
  };
  /**
   * Runs an action that may raise a native box: the box holds the page (and the
   * action) until a later step answers it, so the action counts as done once it shows.
   */
  const act = async (action: Promise<unknown>) => {
    let settled = false;
    const boxShown = async () => {
      while (!settled && boxes.length === 0) await new Promise((r) => setTimeout(r, 50));
    };
    action.catch(() => undefined);
    try {
      await Promise.race([action, boxShown()]);
    } finally {
      settled = true;
    }
  };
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
    click: (name, scope) => act(button(name, scope).click()),
    pick: (text, scope) =>
      act(
        within(scope)
          .locator('button, [role=button], [role=radio]')
          .filter({ hasText: text, visible: true })
          .first()
          .click({ timeout: BOX_WAIT_MS }),
      ),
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
    download: async (name, answers = []) => {
      const downloaded = page.waitForEvent('download');
      await act(button(name).click());
      const texts = await answerBoxes(answers);
      const download = await downloaded;
      return {
        name: download.suggestedFilename(),
        bytes: await readFile(await download.path()),
        boxes: texts,
      };
    },
    chooseFile: (label, file) => act(field(label).setInputFiles(file)),
    answerBoxes,
    confirm: async (name, scope) => {
      await act(button(name, scope).click());
      const [text] = await answerBoxes([true]);
      return text;
    },
    records: (store) =>
      page.evaluate(`(${READ_STORE_SOURCE})(${JSON.stringify(store)})`) as Promise<StoredRecord[]>,
    dataDir,
    picture: (name) => screenshot(page, `${picturePrefix}${name}`),
  };
}
