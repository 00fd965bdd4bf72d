// Sections at the size of real use (not a test): serve mode in headless
// Chromium, filled with SCALE_YEARS (5) years of records by scripts/dataset,
// then each section opened first after a fresh start of the page. Each case
// is timed from the user's first input to the page settled (no storage read
// pending, no change on screen for 300 ms), with the longest main-thread task
// ('longtask' entries) and the longest gap between frames meanwhile.
// Run by bench/scale.sh; writes bench/results/scale-sections.md.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test, type Page } from '@playwright/test';
import { startServedHost, stopServedHost } from '../e2e/host-fixture';

const root = path.dirname(fileURLToPath(import.meta.url));
const YEARS = Number(process.env.SCALE_YEARS ?? 5);
/** Newest photos written through the host: the reception history shows the recent ones. */
const PHOTO_LIMIT = Number(process.env.PHOTO_LIMIT ?? 300);
const SECTION_TARGET_MS = 300;
const TASK_TARGET_MS = 200;

interface Probe {
  settledMs: number;
  /** until what the user came for shows (the first item of a long list); null when not asked */
  shownMs: number | null;
  longestTaskMs: number;
  longestFrameGapMs: number;
  reads: number;
}

declare global {
  interface Window {
    scaleProbe: { start(shown?: string): void; settle(quietMs: number): Promise<Probe> };
  }
}

/**
 * Installed before the page's scripts: counts the storage reads in flight
 * (every IndexedDB read request) and the changes on screen, so "settled" does
 * not mistake a long read for a quiet page.
 */
function installProbe() {
  let running = false;
  let t0: number | null = null;
  let last = 0;
  let pending = 0;
  let reads = 0;
  let longestTask = 0;
  let longestGap = 0;
  let lastFrame = 0;
  let shownSelector: string | undefined;
  let shownAt: number | null = null;
  const touch = () => {
    if (!running) return;
    last = performance.now();
    if (shownSelector && shownAt === null && document.querySelector(shownSelector)) shownAt = last;
  };
  for (const proto of [IDBObjectStore.prototype, IDBIndex.prototype]) {
    for (const name of ['get', 'getAll', 'getAllKeys', 'openCursor', 'count'] as const) {
      const original = (proto as unknown as Record<string, (...args: unknown[]) => IDBRequest>)[
        name
      ];
      if (!original) continue;
      (proto as unknown as Record<string, unknown>)[name] = function (
        this: unknown,
        ...args: unknown[]
      ) {
        const request = original.apply(this, args);
        pending++;
        reads++;
        let open = true;
        const end = () => {
          if (open) pending--;
          open = false;
          touch();
        };
        request.addEventListener('success', () => {
          // A cursor fires success per record; it ends with a null result.
          if (name !== 'openCursor' || !(request.result as IDBCursor | null)) end();
        });
        request.addEventListener('error', end);
        // A cursor left without continue() ends with its transaction, never with a null result.
        request.transaction?.addEventListener('complete', end);
        request.transaction?.addEventListener('abort', end);
        return request;
      };
    }
  }
  const changes = new MutationObserver(touch);
  new PerformanceObserver((list) => {
    if (!running) return;
    for (const entry of list.getEntries()) longestTask = Math.max(longestTask, entry.duration);
  }).observe({ type: 'longtask' });
  const frame = () => {
    if (!running) return;
    const now = performance.now();
    if (lastFrame) longestGap = Math.max(longestGap, now - lastFrame);
    lastFrame = now;
    requestAnimationFrame(frame);
  };
  for (const type of ['pointerdown', 'keydown', 'input']) {
    addEventListener(
      type,
      (event) => {
        if (running && t0 === null) t0 = event.timeStamp;
      },
      true,
    );
  }
  window.scaleProbe = {
    start(shown?: string) {
      shownSelector = shown;
      shownAt = null;
      t0 = null;
      last = 0;
      reads = 0;
      longestTask = 0;
      longestGap = 0;
      lastFrame = 0;
      running = true;
      changes.observe(document.documentElement, {
        subtree: true,
        childList: true,
        characterData: true,
      });
      requestAnimationFrame(frame);
    },
    async settle(quietMs: number) {
      const quietSince = () => Math.max(last, t0 ?? 0);
      while (t0 === null || pending > 0 || performance.now() - quietSince() < quietMs) {
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      running = false;
      changes.disconnect();
      return {
        settledMs: quietSince() - (t0 ?? 0),
        shownMs: shownAt === null ? null : shownAt - (t0 ?? 0),
        longestTaskMs: longestTask,
        longestFrameGapMs: longestGap,
        reads,
      };
    },
  };
}

async function dashboardShown(page: Page, withRecords: boolean) {
  await expect(page.getByRole('heading', { name: 'Tableau de Bord HACCP' })).toBeVisible({
    timeout: 120_000,
  });
  if (withRecords) {
    // The to-do list's reads are the dashboard's longest; their end (the lots due
    // read from every reception), not today's counts (none yet just after
    // midnight), says the records are in.
    const todo = page.getByTestId('today-todo');
    await expect(todo.getByText(/^À faire aujourd'hui/)).toBeVisible({ timeout: 120_000 });
    for (const pending of ['Vérification en cours…', 'Vérification des DLC en cours…']) {
      await expect(todo.getByText(pending)).toHaveCount(0, { timeout: 120_000 });
    }
  }
}

async function openMenu(page: Page) {
  await page.getByRole('button', { name: 'Ouvrir le menu' }).click();
  return page.getByRole('dialog', { name: 'Menu de navigation' });
}

/**
 * Runs `act` under the probe; the time counts from its first input. `shown`, a
 * CSS selector, marks what the user came for (the first item of a long list).
 */
async function measure(page: Page, act: () => Promise<void>, shown?: string): Promise<Probe> {
  await page.evaluate((selector) => window.scaleProbe.start(selector), shown);
  await act();
  return page.evaluate(() => window.scaleProbe.settle(300));
}

const openSection = (label: string, shown?: string) => async (page: Page) => {
  const menu = await openMenu(page);
  return measure(page, () => menu.getByRole('button', { name: label }).click(), shown);
};

const reportOf = (from: string, to: string) => async (page: Page) => {
  const menu = await openMenu(page);
  await menu.getByRole('button', { name: '📊 Rapports' }).click();
  await page.getByRole('tab', { name: 'Personnalisé' }).click();
  await page.getByLabel('Date de début').fill(from);
  await page.getByLabel('Date de fin').fill(to);
  await page.getByRole('button', { name: 'Suivant' }).click();
  await page.getByRole('button', { name: 'Tout sélectionner' }).click();
  await page.getByRole('button', { name: 'Suivant' }).click();
  await page.getByRole('radio', { name: /Visionneur Intégré/ }).click();
  return measure(page, () => page.getByRole('button', { name: 'Générer le Rapport' }).click());
};

const day = (ms: number) => new Date(ms).toISOString().slice(0, 10);

test('sections first opened over years of records', async ({ page }) => {
  test.setTimeout(60 * 60_000);
  const dataDir = mkdtempSync(path.join(tmpdir(), 'ostrel-scale-'));
  const host = await startServedHost(dataDir);
  try {
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.addInitScript(installProbe);
    await page.goto(host.url);
    await dashboardShown(page, false);
    await page.addScriptTag({ path: path.join(root, '..', 'build', 'dataset', 'dataset.js') });
    const summary = await page.evaluate(
      ([years, photoLimit]) =>
        window.ostrelDataset.load({ years, end: new Date().toISOString(), seed: 1, photoLimit }),
      [YEARS, PHOTO_LIMIT] as const,
    );

    const now = Date.now();
    const lastMonth = [day(now - 30 * 86_400_000), day(now)] as const;
    const lastYear = [day(now - 365 * 86_400_000), day(now)] as const;
    const typed = (field: string, text: string) => async (page: Page) =>
      measure(page, () => page.getByLabel(field, { exact: true }).pressSequentially(text));
    const cases: [string, (page: Page) => Promise<Probe>][] = [
      ['Températures: first open', openSection('🌡️ Températures')],
      ['Huile: first open', openSection('🛢️ Huile')],
      ['Refroidissement: first open', openSection('❄️ Refroidissement')],
      [
        'Réception: first open of the history tab',
        async (page) => {
          const menu = await openMenu(page);
          await menu.getByRole('button', { name: '📦 Réception' }).click();
          return measure(
            page,
            () => page.getByRole('tab', { name: /Historique/ }).click(),
            '[data-testid="history-reception"]',
          );
        },
      ],
      [
        'Production: first open',
        openSection('🏭 Production', '[aria-label="Productions enregistrées"] > li'),
      ],
      [
        'Production: ingredient search, open and type "steak"',
        async (page) => {
          const menu = await openMenu(page);
          await menu.getByRole('button', { name: '🏭 Production' }).click();
          await page.getByLabel('Nom du produit fini *').fill('Burger maison');
          await page.getByRole('button', { name: 'Générer automatiquement' }).click();
          await page.getByRole('button', { name: 'Suivant : Ingrédients' }).click();
          return measure(
            page,
            async () => {
              await page.getByRole('button', { name: 'Ajouter un premier ingrédient' }).click();
              await page
                .getByRole('dialog', { name: 'Rechercher un ingrédient' })
                .getByPlaceholder('Nom du produit ou numéro de lot...')
                .pressSequentially('steak');
            },
            '[aria-label="Produits en stock"] > li',
          );
        },
      ],
      ['Sorties: first open', openSection('📤 Sorties')],
      [
        'Sorties: type "steak" in the search',
        async (page) => {
          const menu = await openMenu(page);
          await menu.getByRole('button', { name: '📤 Sorties' }).click();
          return typed('Numéro de lot ou nom du produit', 'steak')(page);
        },
      ],
      ['Traçabilité: first open', openSection('🔍 Traçabilité')],
      [
        `Traçabilité: search of lot ${summary.sampleLot}`,
        async (page) => {
          const menu = await openMenu(page);
          await menu.getByRole('button', { name: '🔍 Traçabilité' }).click();
          const field = page.getByLabel('Recherche', { exact: true });
          await field.fill(summary.sampleLot);
          return measure(page, () => field.press('Enter'));
        },
      ],
      ['Rapports: first open', openSection('📊 Rapports')],
      ['Rapports: last month on screen', reportOf(...lastMonth)],
      ['Rapports: last year on screen', reportOf(...lastYear)],
    ];

    const rows: string[] = [];
    const withRecords = YEARS > 0;
    for (const [name, run] of cases) {
      const start = Date.now();
      await page.reload();
      await dashboardShown(page, withRecords);
      const startMs = Date.now() - start;
      const probe = await run(page);
      const mark = (ok: boolean) => (ok ? '' : ' ❌');
      rows.push(
        `| ${name} | ${probe.settledMs.toFixed(0)}${mark(probe.settledMs <= SECTION_TARGET_MS)} | ` +
          `${probe.shownMs === null ? '' : probe.shownMs.toFixed(0)} | ` +
          `${probe.longestTaskMs.toFixed(0)}${mark(probe.longestTaskMs <= TASK_TARGET_MS)} | ` +
          `${probe.longestFrameGapMs.toFixed(0)} | ${probe.reads} | ${startMs} |`,
      );
      console.log(rows.at(-1));
    }
    // Where a slow open waits: one cold list read per kind, as the facade makes it.
    await page.reload();
    await dashboardShown(page, withRecords);
    await page.addScriptTag({ path: path.join(root, '..', 'build', 'dataset', 'dataset.js') });
    const costs = await page.evaluate(() => window.ostrelDataset.readCosts());
    const costRows = costs.map(
      (c) => `| ${c.store} | ${c.records} | ${c.readMs.toFixed(0)} | ${c.sortMs.toFixed(0)} |`,
    );
    const lines = [
      `### Chromium on serve mode, ${YEARS} year(s) of records`,
      '',
      `Loaded: ${summary.records} records in ${(summary.recordsMs / 1000).toFixed(1)} s, ` +
        `${summary.photos} of ${summary.plannedPhotos} photos (${(summary.photoBytes / 1048576).toFixed(0)} MB) in ${(summary.photosMs / 1000).toFixed(1)} s.`,
      '',
      `| case | settled ms (target ≤ ${SECTION_TARGET_MS}) | first item shown ms | longest task ms (target ≤ ${TASK_TARGET_MS}) | longest frame gap ms | storage reads | page reload to dashboard ms |`,
      '|---|---|---|---|---|---|---|',
      ...rows,
      '',
      'Cold list read per kind (whole store read, then sorted newest first):',
      '',
      '| store | records | read ms | sort ms |',
      '|---|---|---|---|',
      ...costRows,
      '',
    ];
    mkdirSync(path.join(root, 'results'), { recursive: true });
    writeFileSync(path.join(root, 'results', `scale-sections-${YEARS}y.md`), lines.join('\n'));
  } finally {
    await stopServedHost(host);
    rmSync(dataDir, { recursive: true, force: true });
  }
});
