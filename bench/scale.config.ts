import { defineConfig } from '@playwright/test';
import base from '../playwright.config';

// The sections-at-scale benchmark runs in the end-to-end tests' headless Chromium.
export default defineConfig({
  ...base,
  testDir: '.',
  testMatch: 'scale.bench.ts',
  timeout: 60 * 60_000,
});
