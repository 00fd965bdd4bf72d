// Due list and trend chart benchmark (not a test): five years of a chip shop's
// records (scripts/dataset) in headless Chromium, on a Vite build of
// bench/todo-page. Run by scripts/bench.sh.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from '@playwright/test';
import { serveBenchPage } from './benchPage';

const root = path.dirname(fileURLToPath(import.meta.url));
const benchPageUrl = serveBenchPage('todo-page');
const YEARS = 5;
const ROUNDS = 5;

test(`due list and 90-day chart over ${YEARS} years`, async ({ page }) => {
  test.setTimeout(15 * 60_000);
  await page.goto(benchPageUrl());
  await page.waitForFunction(() => 'todoBench' in window);
  const records = await page.evaluate((years) => window.todoBench.load(years), YEARS);
  // The store keeps the lists it read before the load: a fresh page reads them anew.
  await page.reload();
  await page.waitForFunction(() => 'todoBench' in window);
  const results = {
    records,
    ...(await page.evaluate((rounds) => window.todoBench.measure(rounds), ROUNDS)),
  };

  console.log(
    [
      `${records} records over ${YEARS} years, ${results.temperatures} temperature readings`,
      `due list (${results.items} items: ${JSON.stringify(results.itemKinds)}): first open with the store's first reads ${results.dueFirstOpenMs.toFixed(0)} ms; computed ${results.dueComputeMs.toFixed(1)} ms; computed and drawn ${results.dueOpenMs.toFixed(1)} ms (target <= 100)`,
      `90-day chart (${results.chartPoints} points): computed and drawn ${results.chartMs.toFixed(1)} ms (target <= 100)`,
      `  ${results.chartSummary}`,
    ].join('\n'),
  );
  const resultsDir = path.join(root, 'results');
  mkdirSync(resultsDir, { recursive: true });
  writeFileSync(path.join(resultsDir, 'todo.json'), JSON.stringify(results, null, 2));
});
