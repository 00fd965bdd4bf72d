import { defineConfig } from 'vitest/config';

// The desktop window driven by WebKitWebDriver: one window at a time, each
// file on its own data folder (e2e-window/window-session.ts). Run under a
// display: `make test-window-e2e` wraps it in xvfb-run.
export default defineConfig({
  test: {
    include: ['e2e-window/**/*.wd.ts'],
    environment: 'node',
    pool: 'forks',
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 60_000,
  },
});
