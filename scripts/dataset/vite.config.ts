// Builds scripts/dataset/browserEntry.ts as one classic script,
// build/dataset/dataset.js, to inject into the running page.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

const here = path.dirname(fileURLToPath(import.meta.url));

export default defineConfig({
  logLevel: 'warn',
  resolve: { alias: { '@': path.join(here, '..', '..', 'page') } },
  build: {
    outDir: path.join(here, '..', '..', 'build', 'dataset'),
    emptyOutDir: true,
    minify: false,
    lib: {
      entry: path.join(here, 'browserEntry.ts'),
      formats: ['iife'],
      name: 'ostrelDatasetBundle',
      fileName: () => 'dataset.js',
    },
  },
});
