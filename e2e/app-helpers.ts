import type { Locator, Page } from '@playwright/test';
import { expect, screenshot } from './host-fixture';

/** The desktop window and a phone held upright: every view is looked at in both. */
export const WIDE = { width: 1280, height: 800 } as const;
export const NARROW = { width: 390, height: 844 } as const;
export const VIEWPORTS = [WIDE, NARROW] as const;

/** Opens the navigation menu and returns it. */
export async function openMenu(page: Page): Promise<Locator> {
  await page.getByRole('button', { name: 'Ouvrir le menu' }).click();
  return page.getByRole('dialog', { name: 'Menu de navigation' });
}

/** Opens a section through the menu; with `heading`, waits for the view to show it. */
export async function openSection(page: Page, menuLabel: string, heading?: string): Promise<void> {
  const menu = await openMenu(page);
  await menu.getByRole('button', { name: menuLabel }).click();
  if (heading !== undefined) {
    await expect(page.getByRole('heading', { name: heading, exact: true })).toBeVisible();
  }
}

/** Nothing is cut off: neither the page nor any table's box scrolls sideways. */
export async function expectNoSidewaysScroll(page: Page): Promise<void> {
  const overflow = await page.evaluate(() =>
    [document.documentElement, ...document.querySelectorAll('table')].map((el) => {
      const box = el instanceof HTMLTableElement ? el.parentElement! : el;
      return box.scrollWidth - box.clientWidth;
    }),
  );
  expect(overflow.every((px) => px <= 0)).toBe(true);
}

/**
 * Pictures the page as `${name}-${width}` at each viewport, running `check` at each;
 * the page is left at the narrow size.
 */
export async function screenshotAtViewports(
  page: Page,
  name: string,
  check?: (page: Page) => Promise<void>,
): Promise<void> {
  for (const viewport of VIEWPORTS) {
    await page.setViewportSize(viewport);
    await screenshot(page, `${name}-${viewport.width}`);
    await check?.(page);
  }
}

/** The text of the next native message box, which is closed as soon as it shows. */
export function nextNativeMessage(page: Page): Promise<string> {
  return new Promise((resolve) => {
    page.once('dialog', (dialog) => {
      resolve(dialog.message());
      void dialog.dismiss();
    });
  });
}

/** Accepts every native question from now on and returns their texts, in order. */
export function acceptNativeDialogs(page: Page): string[] {
  const questions: string[] = [];
  page.on('dialog', (dialog) => {
    questions.push(dialog.message());
    void dialog.accept();
  });
  return questions;
}

/** Deletes `record` from `list`: the question is asked once, accepted, and `left` records stay. */
export async function deleteAfterQuestion(
  page: Page,
  record: Locator,
  list: Locator,
  left: number,
): Promise<void> {
  const questions = acceptNativeDialogs(page);
  await record.getByRole('button', { name: 'Supprimer' }).click();
  await expect(list).toHaveCount(left);
  expect(questions).toEqual(['Êtes-vous sûr de vouloir supprimer cet enregistrement ?']);
}

/**
 * A corrective-action dialog refuses to save before a tick; ticks `actions` in order,
 * runs `beforeSave`, pictures the dialog as `picture`, saves and waits for it to close.
 */
export async function saveCorrectiveActions(
  page: Page,
  dialog: Locator,
  actions: readonly string[],
  picture: string,
  beforeSave?: () => Promise<void>,
): Promise<void> {
  const save = dialog.getByRole('button', { name: 'Enregistrer' });
  await expect(save).toBeDisabled();
  for (const action of actions) await dialog.getByLabel(action).click();
  await beforeSave?.();
  await screenshot(page, picture);
  await save.click();
  await expect(dialog).toBeHidden();
}

/**
 * Writes records straight into the record store `haccp_database`, one transaction
 * for all of them, then reloads so the views read them. The store exists once the
 * storage has started, i.e. once the dashboard shows.
 */
export async function putStoredRecords(
  page: Page,
  recordsByStore: Record<string, readonly object[]>,
): Promise<void> {
  await expect(page.getByText('Tableau de Bord HACCP')).toBeVisible();
  await page.evaluate(async (byStore) => {
    const db = await new Promise<IDBDatabase>((resolve, reject) => {
      const open = indexedDB.open('haccp_database');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    try {
      const tx = db.transaction(Object.keys(byStore), 'readwrite');
      for (const [store, records] of Object.entries(byStore)) {
        for (const record of records) tx.objectStore(store).put(record);
      }
      await new Promise<void>((resolve, reject) => {
        tx.oncomplete = () => resolve();
        tx.onerror = () => reject(tx.error);
      });
    } finally {
      db.close();
    }
  }, recordsByStore);
  await page.reload();
}
