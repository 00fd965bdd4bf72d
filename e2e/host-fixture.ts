import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test as base, type Page } from '@playwright/test';

export const OSTREL_BIN = path.resolve('build/ostrel');

export interface ServedHost {
  /** Address printed by the host, with its access token: http://127.0.0.1:43117/?token=… */
  url: string;
  /** The served root without the token, e.g. http://127.0.0.1:43117/ */
  origin: string;
  token: string;
  /** The access cookie the token is traded for, as a Cookie header, for requests outside a browser. */
  cookie: string;
  dataDir: string;
  process: ChildProcess;
}

/** Starts `ostrel --serve --port 0` on a data folder and waits for its address line. */
export async function startServedHost(dataDir: string): Promise<ServedHost> {
  const child = spawn(OSTREL_BIN, ['--serve', '--port', '0', '--data-dir', dataDir], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const printed = await new Promise<RegExpExecArray>((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`host did not start:\n${out}`)), 15_000);
    const onData = (chunk: Buffer) => {
      out += chunk.toString();
      const match = /Ostrel: ((http:\/\/127\.0\.0\.1:(\d+)\/)\?token=([0-9a-f]{64}))/.exec(out);
      if (match) {
        clearTimeout(timer);
        resolve(match);
      }
    };
    child.stdout?.on('data', onData);
    child.stderr?.on('data', (chunk: Buffer) => (out += chunk.toString()));
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`host exited with ${code}:\n${out}`));
    });
  });
  const [, url, origin, port, token] = printed;
  return { url, origin, token, cookie: `ostrel_${port}=${token}`, dataDir, process: child };
}

export async function stopServedHost(host: ServedHost): Promise<void> {
  if (host.process.exitCode !== null) return;
  await new Promise<void>((resolve) => {
    host.process.once('exit', () => resolve());
    host.process.kill('SIGTERM');
  });
}

/** `host`: a served host on a fresh data folder for each test; `app`: the page opened on it. */
export const test = base.extend<{ host: ServedHost; app: Page }>({
  // eslint-disable-next-line no-empty-pattern -- Playwright fixtures must destructure their first argument
  host: async ({}, provide) => {
    const dataDir = mkdtempSync(path.join(tmpdir(), 'ostrel-e2e-'));
    const host = await startServedHost(dataDir);
    await provide(host);
    await stopServedHost(host);
    rmSync(dataDir, { recursive: true, force: true });
  },
  app: async ({ page, host }, provide) => {
    await page.goto(host.url);
    await provide(page);
  },
});

export { expect } from '@playwright/test';

/** Screenshots for looking at the views by eye; the folder is ignored by git. */
export async function screenshot(page: Page, name: string): Promise<void> {
  // Entrance animations are run to their end so dialogs are pictured in place.
  await page.screenshot({
    path: path.join('screenshots', `${name}.png`),
    fullPage: true,
    animations: 'disabled',
  });
}
