import { defineConfig } from '@playwright/test';
import base from '../playwright.config';

// The backup benchmark runs in the end-to-end tests' headless Chromium, with
// the heap figures precise and a collection possible between the two runs.
export default defineConfig({
  ...base,
  testDir: '.',
  testMatch: 'backup.bench.ts',
  timeout: 15 * 60_000,
  use: {
    ...base.use,
    launchOptions: {
      ...base.use?.launchOptions,
      args: [
        ...(base.use?.launchOptions?.args ?? []),
        '--enable-precise-memory-info',
        '--js-flags=--expose-gc',
      ],
    },
  },
});
