// Storage benchmark (not a test): the facade against raw IndexedDB in headless
// Chromium, on a Vite build of bench/storage-page. Run by scripts/bench.sh.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from '@playwright/test';
import { serveBenchPage } from './benchPage';

const root = path.dirname(fileURLToPath(import.meta.url));
const benchPageUrl = serveBenchPage('storage-page');

test('storage facade against raw IndexedDB', async ({ page }) => {
  test.setTimeout(15 * 60_000);
  await page.goto(benchPageUrl());
  await page.waitForFunction(() => 'storageBench' in window);

  const saves = await page.evaluate(() => window.storageBench.saves(10_000));
  const reads = await page.evaluate(() => window.storageBench.reads(100_000, 4));
  const results = { saves, reads };

  const lines = [
    `save 10000 records: facade ${saves.facadeMs.toFixed(0)} ms, raw put+get ${saves.rawMs.toFixed(0)} ms, ratio ${saves.ratio.toFixed(2)} (target <= 1.5)`,
    `first getTemperatureRecords over 100000: ${reads.firstReadMs.toFixed(0)} ms, raw getAll+sort ${reads.rawGetAllSortMs.toFixed(0)} ms, ratio ${reads.ratio.toFixed(2)} (target <= 1.2)`,
    `cached re-read: ${reads.cachedMs.toFixed(2)} ms (target < 5)`,
  ];
  console.log(lines.join('\n'));
  const resultsDir = path.join(root, 'results');
  mkdirSync(resultsDir, { recursive: true });
  writeFileSync(path.join(resultsDir, 'storage.json'), JSON.stringify(results, null, 2));
});
