// Backup benchmark (not a test): the streamed backup archive against fflate
// zipping the same bytes in one call, in headless Chromium. Run by scripts/bench.sh.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from '@playwright/test';
import { serveBenchPage } from './benchPage';

const root = path.dirname(fileURLToPath(import.meta.url));
const benchPageUrl = serveBenchPage('backup-page');

test('backup archive against fflate in one call', async ({ page }) => {
  test.setTimeout(15 * 60_000);
  await page.goto(benchPageUrl());
  await page.waitForFunction(() => 'backupBench' in window);

  // Peak memory: the renderer's resident high-water mark, reset before each run.
  const cdp = await page.context().browser()!.newBrowserCDPSession();
  const info = (await cdp.send('SystemInfo.getProcessInfo')) as {
    processInfo: { type: string; id: number }[];
  };
  const renderers = info.processInfo.filter((p) => p.type === 'renderer').map((p) => p.id);
  const kb = (pid: number, field: string) =>
    Number(
      new RegExp(`${field}:\\s+(\\d+)`).exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0,
    );
  const measure = async <T>(work: () => Promise<T>) => {
    const base = new Map(
      renderers.map((pid) => {
        writeFileSync(`/proc/${pid}/clear_refs`, '5');
        return [pid, kb(pid, 'VmRSS')];
      }),
    );
    const result = await work();
    const peak = Math.max(...renderers.map((pid) => kb(pid, 'VmHWM') - (base.get(pid) ?? 0)));
    return { result, peakBytes: peak * 1024 };
  };

  await page.evaluate(() => window.backupBench.prepare(75_000, 1_000));
  // The backup first: memory the other run took and kept would hide its own peak.
  const backup = await measure(() => page.evaluate(() => window.backupBench.backup()));
  const direct = await measure(() => page.evaluate(() => window.backupBench.direct()));
  const result = {
    records: 75_000,
    photos: 1_000,
    directMs: direct.result.ms,
    backupMs: backup.result.ms,
    timeRatio: backup.result.ms / direct.result.ms,
    directPeakBytes: direct.peakBytes,
    backupPeakBytes: backup.peakBytes,
    memoryRatio: backup.peakBytes / direct.peakBytes,
    longestPauseMs: backup.result.longestPauseMs,
    directSize: direct.result.size,
    backupSize: backup.result.size,
  };
  const mb = (bytes: number) => (bytes / 1024 / 1024).toFixed(0);
  console.log(
    [
      `backup of ${result.records} records + ${result.photos} photos of 100 KB:`,
      `  time: backup ${result.backupMs.toFixed(0)} ms, fflate zipSync ${result.directMs.toFixed(0)} ms, ratio ${result.timeRatio.toFixed(2)}`,
      `  peak resident memory of the page: backup +${mb(result.backupPeakBytes)} MB, fflate zipSync +${mb(result.directPeakBytes)} MB, ratio ${result.memoryRatio.toFixed(2)}`,
      `  longest pause of the page during the backup: ${result.longestPauseMs.toFixed(0)} ms`,
      `  phases began at (ms): ${JSON.stringify(backup.result.phases)}`,
      `  archive: ${mb(result.backupSize)} MB (zipSync ${mb(result.directSize)} MB)`,
    ].join('\n'),
  );
  const resultsDir = path.join(root, 'results');
  mkdirSync(resultsDir, { recursive: true });
  writeFileSync(path.join(resultsDir, 'backup.json'), JSON.stringify(result, null, 2));
});
