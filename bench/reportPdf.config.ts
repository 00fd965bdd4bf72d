import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// The PDF report benchmark runs in Node with the page's module aliases.
export default defineConfig({
  resolve: { alias: { '@': fileURLToPath(new URL('../page', import.meta.url)) } },
  test: {
    include: ['bench/reportPdf.bench.ts'],
    environment: 'node',
    testTimeout: 15 * 60_000,
  },
});
