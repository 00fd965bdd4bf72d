import { defineConfig } from '@playwright/test';
import base from '../playwright.config';

// The storage benchmark runs in the same headless Chromium as the end-to-end tests.
export default defineConfig({
  ...base,
  testDir: '.',
  testMatch: 'storage.bench.ts',
  timeout: 15 * 60_000,
});
