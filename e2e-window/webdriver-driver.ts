import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { Key, type WebDriver, type WebElement } from 'selenium-webdriver';
import {
  READ_STORE_SOURCE,
  type Answers,
  type AppDriver,
  type Scope,
  type StoredRecord,
} from '../e2e/flows/driver';

// The machine running the suite may be busy: a step waits this long before failing.
const WAIT_MS = 20_000;

/**
 * Finds, in the page, a visible element the way a user names it: a button by its
 * name, a field by its label, or the scope holding a text. Plain script source,
 * run by WebDriver with (kind, name, scope).
 */
const FIND_SOURCE = `
const [kind, name, scope] = arguments;
const norm = (s) => (s || '').replace(/\\s+/g, ' ').trim();
const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
const nameOf = (el) => {
  const by = el.getAttribute('aria-labelledby');
  if (by) return norm(by.split(' ').map((id) => document.getElementById(id)?.textContent).join(' '));
  return norm(el.getAttribute('aria-label') || el.textContent);
};
// A name also reads without what is not displayed (a label kept for narrow screens).
const hasName = (el, wanted) => nameOf(el) === wanted || norm(el.innerText) === wanted;
let roots = [document.body];
if (scope && scope.dialog) {
  roots = [...document.querySelectorAll('[role=dialog],[role=alertdialog]')].filter(
    (d) => visible(d) && hasName(d, scope.dialog));
}
if (scope && scope.item) {
  roots = [...document.querySelectorAll('li,tr')].filter(
    (el) => visible(el) && el.textContent.includes(scope.item)).reverse();
}
for (const root of roots) {
  if (kind === 'text') {
    // Text split over elements reads with or without a break between them.
    const squash = (t) => t.replace(/\\s+/g, '');
    if (squash(root.innerText).includes(squash(name))) return root;
    continue;
  }
  if (kind === 'button' || kind === 'holding') {
    const holds = (b) => norm(b.innerText).includes(name);
    const found = [...root.querySelectorAll('button,[role=button],[role=radio]')].find(
      (b) => visible(b) && (kind === 'button' ? hasName(b, name) : holds(b)));
    if (found) return found;
    continue;
  }
  if (kind === 'file') {
    // A file field is hidden behind the button that opens the chooser.
    const found = [...root.querySelectorAll('input[type=file]')].find(
      (el) => el.getAttribute('aria-label') === name);
    if (found) return found;
    continue;
  }
  const labelled = [...root.querySelectorAll('label')]
    .filter((l) => norm(l.textContent) === name && l.control)
    .map((l) => l.control);
  const named = [...root.querySelectorAll('input,select,textarea,[role=checkbox]')].filter(
    (el) => el.getAttribute('aria-label') === name);
  const found = [...labelled, ...named].find(visible);
  if (found) return found;
}
return null;`;

const STILL_SOURCE = `
const [element, done] = arguments;
const box = () => JSON.stringify(element.getBoundingClientRect());
const before = box();
requestAnimationFrame(() => requestAnimationFrame(() => done(box() === before)));`;

type Kind = 'button' | 'holding' | 'field' | 'file' | 'text';

const isRetriable = (error: unknown) =>
  error instanceof Error &&
  [
    'ElementNotInteractableError',
    'ElementClickInterceptedError',
    'StaleElementReferenceError',
  ].includes(error.name);

export interface WindowFolders {
  data: string;
  downloads: string;
  pictures: string;
}

/** The shared flow steps on the desktop window, through WebKitWebDriver. */
export function webdriverDriver(driver: WebDriver, folders: WindowFolders): AppDriver {
  const find = async (kind: Kind, name: string, scope?: Scope): Promise<WebElement> => {
    const what = `${kind} "${name}"${scope ? ` in ${JSON.stringify(scope)}` : ''}`;
    return driver.wait(
      async () =>
        ((await driver.executeScript(
          FIND_SOURCE,
          kind,
          name,
          scope ?? null,
        )) as WebElement | null) ?? false,
      WAIT_MS,
      `not found: ${what}`,
    ) as Promise<WebElement>;
  };
  // As Playwright does, a click waits for the button to be enabled and to take the
  // click (not still sliding in under an animation or covered by a closing overlay).
  let lastError = '';
  // Not moving between two frames: a menu sliding in is not clicked half-way.
  const isStill = async (element: WebElement) =>
    (await driver.executeAsyncScript(STILL_SOURCE, element)) as boolean;
  const click = async (name: string, scope?: Scope, kind: Kind = 'button') => {
    lastError = '';
    await driver.wait(
      async () => {
        const button = await find(kind, name, scope);
        if (!(await button.isEnabled()) || !(await isStill(button))) return false;
        try {
          await button.click();
          return true;
        } catch (error) {
          if (isRetriable(error)) {
            lastError = String(error);
            return false;
          }
          throw error;
        }
      },
      WAIT_MS,
      `could not click: ${kind} "${name}" (${lastError})`,
    );
  };
  const nextAlert = async () => {
    await driver.wait(
      async () => {
        try {
          await driver.switchTo().alert();
          return true;
        } catch {
          return false;
        }
      },
      WAIT_MS,
      'no native box showed',
    );
    return driver.switchTo().alert();
  };
  const answerBoxes = async (answers: Answers) => {
    const texts: string[] = [];
    for (const yes of answers) {
      const alert = await nextAlert();
      texts.push(await alert.getText());
      await (yes ? alert.accept() : alert.dismiss());
    }
    return texts;
  };
  return {
    openSection: async (menuLabel, heading) => {
      await click('Ouvrir le menu');
      await click(menuLabel, { dialog: 'Menu de navigation' });
      await find('text', heading);
    },
    click: (name, scope) => click(name, scope),
    pick: (text, scope) => click(text, scope, 'holding'),
    openTab: (name) => click(name),
    fill: async (label, value, scope) => {
      const field = await find('field', label, scope);
      // Typed as a user would: React sees each key, a programmatic clear it would miss.
      await field.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
      if (value === '') return;
      // The window's date fields read day/month/year (its web view speaks French) and
      // move to the next part on a typed separator only.
      const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
      if (day && (await field.getAttribute('type')) === 'date') {
        await field.sendKeys(`${day[3]}/${day[2]}/${day[1]}`);
      } else {
        await field.sendKeys(value);
      }
    },
    choose: async (label, value) => {
      const select = await find('field', label);
      await select.findElement({ css: `option[value="${value}"]` }).click();
    },
    // A box in a dialog still zooming in is not clicked half-way; the tick is checked
    // to have taken before going on.
    tick: async (label, scope) => {
      const ticked = async (box: WebElement) =>
        (await box.getAttribute('aria-checked')) === 'true' || (await box.isSelected());
      await driver.wait(
        async () => {
          const box = await find('field', label, scope);
          if (await ticked(box)) return true;
          if (!(await isStill(box))) return false;
          try {
            await box.click();
          } catch (error) {
            if (isRetriable(error)) return false;
            throw error;
          }
          return driver.wait(() => ticked(box), 1000).catch(() => false);
        },
        WAIT_MS,
        `could not tick: "${label}"`,
      );
    },
    expectText: async (text, scope) => {
      await find('text', text, scope);
    },
    expectNoText: async (text) => {
      await driver.wait(
        async () => !(await driver.executeScript(FIND_SOURCE, 'text', text, null)),
        WAIT_MS,
        `still shown: "${text}"`,
      );
    },
    valueOf: async (label) => (await (await find('field', label)).getAttribute('value')) ?? '',
    download: async (name, answers = []) => {
      const before = new Set(await readdir(folders.downloads));
      await click(name);
      const boxes = await answerBoxes(answers);
      const fresh = async () =>
        (await readdir(folders.downloads)).find(
          (f) => !before.has(f) && !f.endsWith('.wkdownload'),
        );
      const file = (await driver.wait(fresh, WAIT_MS, `no download from "${name}"`)) as string;
      const full = path.join(folders.downloads, file);
      // The name is claimed before the bytes arrive: wait for a size that holds still.
      let bytes = await readFile(full);
      await driver.wait(async () => {
        const again = await readFile(full);
        const still = again.length > 0 && again.length === bytes.length;
        bytes = again;
        return still;
      }, WAIT_MS);
      return { name: file, bytes, boxes };
    },
    // WebDriver types the path into the file field: the chooser itself never opens.
    chooseFile: async (label, file) => {
      await (await find('file', label)).sendKeys(file);
    },
    answerBoxes,
    confirm: async (name, scope) => {
      await click(name, scope);
      const [text] = await answerBoxes([true]);
      return text;
    },
    records: async (store) => {
      const result = (await driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         (${READ_STORE_SOURCE})(arguments[0]).then(done, (e) => done({ error: String(e) }));`,
        store,
      )) as StoredRecord[] | { error: string };
      if (!Array.isArray(result)) throw new Error(`reading ${store}: ${result.error}`);
      return result;
    },
    dataDir: folders.data,
    picture: async (name) => {
      await mkdir(folders.pictures, { recursive: true });
      await writeFile(
        path.join(folders.pictures, `${name}.png`),
        await driver.takeScreenshot(),
        'base64',
      );
    },
  };
}
