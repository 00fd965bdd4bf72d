// Serves a Vite build of one bench page folder (bench/<name>) on loopback for a
// Playwright benchmark: built before the file's tests, removed after them.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from '@playwright/test';
import { build, preview, type PreviewServer } from 'vite';

const root = path.dirname(fileURLToPath(import.meta.url));

/** Registers the build and the server; the returned function gives the page's address. */
export function serveBenchPage(name: string): () => string {
  const outDir = mkdtempSync(path.join(tmpdir(), `ostrel-${name}-`));
  let server: PreviewServer | undefined;

  test.beforeAll(async () => {
    const config = {
      configFile: false as const,
      root: path.join(root, name),
      logLevel: 'warn' as const,
      resolve: { alias: { '@': path.join(root, '..', 'page') } },
      build: { outDir, emptyOutDir: true },
      preview: { port: 0, host: '127.0.0.1' },
    };
    await build(config);
    server = await preview(config);
  });

  test.afterAll(async () => {
    await server?.close();
    rmSync(outDir, { recursive: true, force: true });
  });

  return () => {
    const url = server?.resolvedUrls?.local[0];
    if (!url) throw new Error('the bench page is not served');
    return url;
  };
}
