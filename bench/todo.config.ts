import { defineConfig } from '@playwright/test';
import base from '../playwright.config';

// The due list and trend benchmark runs in the same headless Chromium as the end-to-end tests.
export default defineConfig({
  ...base,
  testDir: '.',
  testMatch: 'todo.bench.ts',
  timeout: 15 * 60_000,
});
