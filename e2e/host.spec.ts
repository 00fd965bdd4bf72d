import { existsSync, readFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import type { Page } from '@playwright/test';
import { expect, screenshot, test, type ServedHost } from './host-fixture';

interface HostWindow {
  __OSTREL_HOST__: { invoke(command: string, args?: Record<string, unknown>): Promise<unknown> };
}

/** Runs one bridge call in the page: its result, or the rejection value as `{ rejected }`. */
async function invoke(
  page: Page,
  command: string,
  args: Record<string, unknown>,
): Promise<{ result?: unknown; rejected?: unknown }> {
  return page.evaluate(
    ([command, args]) =>
      (window as unknown as HostWindow).__OSTREL_HOST__.invoke(command, args).then(
        (result) => ({ result }),
        (rejected: unknown) => ({ rejected }),
      ),
    [command, args] as const,
  );
}

/** A raw HTTP request, so that the Host header can be anything. */
function rawRequest(
  url: string,
  options: { method: string; path: string; headers?: Record<string, string>; body?: string },
): Promise<{ status: number; body: string }> {
  const { hostname, port } = new URL(url);
  return new Promise((resolve, reject) => {
    const request = http.request(
      { hostname, port, method: options.method, path: options.path, headers: options.headers },
      (response) => {
        let body = '';
        response.on('data', (chunk: Buffer) => (body += chunk.toString()));
        response.on('end', () => resolve({ status: response.statusCode ?? 0, body }));
      },
    );
    request.on('error', reject);
    request.end(options.body);
  });
}

/** A raw GET whose answer is kept as sent: headers as they came, body bytes undecoded. */
function rawGet(
  url: string,
  path: string,
  headers: Record<string, string>,
): Promise<{ status: number; headers: http.IncomingHttpHeaders; body: Buffer }> {
  const { hostname, port } = new URL(url);
  return new Promise((resolve, reject) => {
    const request = http.get({ hostname, port, path, headers }, (response) => {
      const chunks: Buffer[] = [];
      response.on('data', (chunk: Buffer) => chunks.push(chunk));
      response.on('end', () =>
        resolve({
          status: response.statusCode ?? 0,
          headers: response.headers,
          body: Buffer.concat(chunks),
        }),
      );
    });
    request.on('error', reject);
  });
}

/**
 * Sends `head` (request line and headers), then `body` pieces while the host
 * takes them; answers the status line the host sent. Each case sends no byte
 * past the one where the host should stop: a host that closes with bytes
 * unread resets the connection, which may drop its answer.
 */
function rawExchange(url: string, head: string, body: Iterable<Buffer> = []): Promise<string> {
  const { hostname, port } = new URL(url);
  return new Promise((resolve, reject) => {
    let received = '';
    const socket = net.connect(Number(port), hostname, () => {
      socket.write(`${head}\r\n`);
      const pieces = body[Symbol.iterator]();
      const sendMore = () => {
        for (let piece = pieces.next(); !piece.done; piece = pieces.next()) {
          if (socket.destroyed || !socket.write(piece.value)) return; // resumed on 'drain'
        }
      };
      socket.on('drain', sendMore);
      sendMore();
    });
    const settle = () =>
      received ? resolve(received.split('\r\n')[0]) : reject(new Error('no answer'));
    socket.on('data', (chunk: Buffer) => {
      received += chunk.toString('latin1');
      if (received.includes('\r\n')) socket.destroy();
    });
    socket.on('close', settle);
    socket.on('error', () => socket.destroy()); // the host closing on an unread body
  });
}

/** The bridge secret the page receives. */
async function bridgeSecret(host: ServedHost): Promise<string> {
  const page = await rawRequest(host.url, {
    method: 'GET',
    path: '/',
    headers: { Cookie: host.cookie },
  });
  const secret = /'X-Ostrel-Secret': '([0-9a-f]{64})'/.exec(page.body)?.[1];
  if (!secret) throw new Error('no bridge secret in the page');
  return secret;
}

test('the stored page shows the start-up screen before any script runs', async ({
  browser,
  host,
}) => {
  const context = await browser.newContext({ javaScriptEnabled: false });
  const page = await context.newPage();
  await page.goto(host.url);
  await expect(page.getByText('Initialisation de la base de données...')).toBeVisible();
  await expect(page).toHaveTitle('Ostrel');
  await context.close();
});

test('the host object is read-only and the SQL service is refused by the permission check', async ({
  app,
}) => {
  const descriptor = await app.evaluate(() => {
    const d = Object.getOwnPropertyDescriptor(window, '__OSTREL_HOST__');
    return { writable: d?.writable, invoke: typeof d?.value?.invoke };
  });
  expect(descriptor).toEqual({ writable: false, invoke: 'function' });

  expect(await invoke(app, 'plugin:sql|load', { db: 'sqlite:x.db' })).toEqual({
    rejected: 'Command plugin:sql|load not allowed by ACL',
  });
  expect(await invoke(app, 'plugin:log|log', { level: 3, message: 'x' })).toEqual({
    rejected: 'Command plugin:log|log not allowed by ACL',
  });
});

test('photo folder: created, written, listed and read back; paths outside it refused', async ({
  app,
  host,
}) => {
  const dataDir = (await invoke(app, 'plugin:path|resolve_directory', { directory: 14 })).result;
  expect(dataDir).toBe(host.dataDir);
  const photos = (await invoke(app, 'plugin:path|join', { paths: [dataDir, 'haccp_photos'] }))
    .result;
  expect(photos).toBe(`${host.dataDir}/haccp_photos`);

  expect(await invoke(app, 'create_dir_all', { path: photos })).toEqual({ result: null });
  expect(await invoke(app, 'read_directory', { path: photos })).toEqual({ result: [] });

  const bytes = Array.from({ length: 1000 }, (_, i) => (i * 7) % 256);
  const file = `${photos}/photo-1.jpg`;
  expect(await invoke(app, 'write_binary_file', { path: file, contents: bytes })).toEqual({
    result: null,
  });
  expect(await invoke(app, 'read_directory', { path: photos })).toEqual({
    result: ['photo-1.jpg'],
  });
  expect(await invoke(app, 'read_binary_file', { path: file })).toEqual({ result: bytes });

  for (const outside of [
    `${host.dataDir}/logs`,
    `${photos}/../logs`,
    `${host.dataDir}/haccp_photos2`,
  ]) {
    expect(await invoke(app, 'read_directory', { path: outside })).toEqual({
      rejected: `path outside the photo folder: ${outside}`,
    });
  }
  expect(await invoke(app, 'read_binary_file', { path: `${photos}/missing.jpg` })).toEqual({
    rejected: 'No such file or directory (os error 2)',
  });
});

test('an image path missing from the table answers index.html', async ({ request, host }) => {
  const index = await request.get(host.url); // trades the token for the cookie
  const missing = await request.get(new URL('/images/missing.png', host.url).toString());
  expect(missing.status()).toBe(200);
  expect(missing.headers()['content-type']).toContain('text/html');
  expect(missing.headers()['cache-control']).toBe('no-store');
  expect(await missing.text()).toBe(await index.text());
  expect(await missing.text()).toContain('Initialisation de la base de données...');
});

test('the main script goes out as built: sized, never compressed, whatever the browser accepts', async ({
  host,
}) => {
  const index = await rawGet(host.url, '/', { Cookie: host.cookie });
  const script = /<script type="module"[^>]* src="(\/assets\/[^"]+\.js)"/.exec(
    index.body.toString(),
  )?.[1];
  if (!script) throw new Error('no main script in the served page');
  const built = readFileSync(`build/page${script}`);

  for (const acceptEncoding of ['br, gzip', 'gzip', 'identity']) {
    const served = await rawGet(host.url, script, {
      Cookie: host.cookie,
      'Accept-Encoding': acceptEncoding,
    });
    expect(served.status).toBe(200);
    expect(served.headers['content-encoding']).toBeUndefined();
    expect(served.headers['transfer-encoding']).toBeUndefined();
    expect(served.headers['content-length']).toBe(String(built.length));
    expect(served.body.equals(built)).toBe(true);
  }
});

test('bridge calls without the secret, from a foreign origin or through a foreign Host are refused', async ({
  host,
}) => {
  const secret = await bridgeSecret(host);
  const port = new URL(host.url).port;
  const call = JSON.stringify({
    command: 'plugin:path|resolve_directory',
    args: { directory: 14 },
  });
  const post = (headers: Record<string, string>) =>
    rawRequest(host.url, {
      method: 'POST',
      path: '/__ostrel/invoke',
      headers: { 'Content-Type': 'application/json', Cookie: host.cookie, ...headers },
      body: call,
    });

  const allowed = await post({ 'X-Ostrel-Secret': secret });
  expect(allowed.status).toBe(200);
  expect(JSON.parse(allowed.body)).toEqual({ ok: true, result: host.dataDir });

  expect((await post({})).status).toBe(403);
  expect((await post({ 'X-Ostrel-Secret': '0'.repeat(64) })).status).toBe(403);
  expect((await post({ 'X-Ostrel-Secret': secret, Origin: 'http://evil.example' })).status).toBe(
    403,
  );
  expect((await post({ 'X-Ostrel-Secret': secret, Host: `evil.example:${port}` })).status).toBe(
    403,
  );
  const rebound = await rawRequest(host.url, {
    method: 'GET',
    path: '/',
    headers: { Host: `evil.example:${port}`, Cookie: host.cookie },
  });
  expect(rebound.status).toBe(403);
  expect(rebound.body).not.toContain(secret);
});

const REFUSED_TEXT =
  "Accès refusé. Ouvrez l'adresse complète affichée au démarrage d'Ostrel (avec son jeton).";

test('without the access token or its cookie, the page, an asset and the bridge are refused', async ({
  host,
}) => {
  const secret = await bridgeSecret(host);
  const page = await rawRequest(host.url, {
    method: 'GET',
    path: '/',
    headers: { Accept: 'text/html' },
  });
  expect(page.status).toBe(403);
  expect(page.body).toContain(REFUSED_TEXT);
  expect(page.body).not.toContain(secret);

  const asset = await rawRequest(host.url, { method: 'GET', path: '/images/logo.png' });
  expect(asset).toEqual({ status: 403, body: 'Forbidden: missing or wrong access token' });

  const call = JSON.stringify({
    command: 'plugin:path|resolve_directory',
    args: { directory: 14 },
  });
  for (const cookie of [undefined, `${host.cookie.split('=')[0]}=${'0'.repeat(64)}`]) {
    const bridge = await rawRequest(host.url, {
      method: 'POST',
      path: '/__ostrel/invoke',
      headers: { 'X-Ostrel-Secret': secret, ...(cookie ? { Cookie: cookie } : {}) },
      body: call,
    });
    expect(bridge.status).toBe(403);
  }
  const wrongToken = await rawRequest(host.url, {
    method: 'GET',
    path: `/?token=${'0'.repeat(64)}`,
  });
  expect(wrongToken.status).toBe(403);
});

test('the printed address trades its token for a cookie and leaves the address bar', async ({
  browser,
  host,
}) => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(host.url);
  await expect(page).toHaveURL(host.origin);
  const [cookie] = await context.cookies();
  expect(cookie).toMatchObject({
    name: host.cookie.split('=')[0],
    value: host.token,
    httpOnly: true,
    sameSite: 'Strict',
    path: '/',
  });
  expect(await page.evaluate(() => document.cookie)).toBe(''); // out of the page's scripts' reach

  await page.reload();
  await expect(page).toHaveURL(host.origin);
  expect(await invoke(page, 'plugin:path|resolve_directory', { directory: 14 })).toEqual({
    result: host.dataDir,
  });
  await context.close();

  // Another browser, or another user's process, that has only the address without the token.
  const stranger = await browser.newContext();
  const strangerPage = await stranger.newPage();
  const refused = await strangerPage.goto(host.origin);
  expect(refused?.status()).toBe(403);
  await expect(strangerPage.getByText(REFUSED_TEXT)).toBeVisible();
  expect(
    await strangerPage.evaluate(() =>
      Object.prototype.hasOwnProperty.call(window, '__OSTREL_HOST__'),
    ),
  ).toBe(false);
  await screenshot(strangerPage, 'host-access-refused');
  await stranger.close();
});

test('bridge headers are checked before the body is read, and a body is read only up to 64 MB', async ({
  host,
}) => {
  const secret = await bridgeSecret(host);
  const port = new URL(host.url).port;
  const head = (headers: string[]) =>
    [
      `POST /__ostrel/invoke HTTP/1.1`,
      `Host: 127.0.0.1:${port}`,
      `Cookie: ${host.cookie}`,
      ...headers,
      '',
    ].join('\r\n');

  // A gigabyte announced and none of it sent: the answer comes at once, from the headers.
  expect(await rawExchange(host.url, head(['Content-Length: 1073741824']))).toBe(
    'HTTP/1.1 403 Forbidden',
  );
  expect(
    await rawExchange(host.url, head([`X-Ostrel-Secret: ${secret}`, 'Content-Length: 67108865'])),
  ).toBe('HTTP/1.1 413 Payload Too Large');
  // A body sent in chunks has no length to check first: it is cut off at the byte past
  // the limit (64 chunks of 1 MB, then one more byte).
  const chunk = Buffer.concat([
    Buffer.from('100000\r\n'),
    Buffer.alloc(1 << 20, 0x20),
    Buffer.from('\r\n'),
  ]);
  expect(
    await rawExchange(
      host.url,
      head([`X-Ostrel-Secret: ${secret}`, 'Transfer-Encoding: chunked']),
      [...Array.from({ length: 64 }, () => chunk), Buffer.from('1\r\n ')],
    ),
  ).toBe('HTTP/1.1 413 Payload Too Large');
  // Other requests carry no body at all.
  expect(
    await rawExchange(
      host.url,
      [
        `GET / HTTP/1.1`,
        `Host: 127.0.0.1:${port}`,
        `Cookie: ${host.cookie}`,
        'Transfer-Encoding: chunked',
        '',
      ].join('\r\n'),
    ),
  ).toBe('HTTP/1.1 400 Bad Request');

  // A call within the limit still goes through.
  const call = JSON.stringify({
    command: 'plugin:path|resolve_directory',
    args: { directory: 14 },
  });
  expect(
    await rawExchange(
      host.url,
      head([`X-Ostrel-Secret: ${secret}`, `Content-Length: ${Buffer.byteLength(call)}`]),
      [Buffer.from(call)],
    ),
  ).toBe('HTTP/1.1 200 OK');
});

test('a NUL in a path is refused before it can shorten the path', async ({ app, host }) => {
  const photos = `${host.dataDir}/haccp_photos`;
  expect(await invoke(app, 'create_dir_all', { path: photos })).toEqual({ result: null });
  // The system would stop reading at the NUL and create <data>/escaped.bin.
  const path = `${host.dataDir}/escaped.bin\u0000/../haccp_photos/a.jpg`;
  for (const [command, args] of [
    ['write_binary_file', { path, contents: [65] }],
    ['create_dir_all', { path }],
    ['plugin:fs|read_file', { path }],
  ] as const) {
    expect(await invoke(app, command, args)).toEqual({
      rejected: `path holds a control character: ${host.dataDir}/escaped.bin\\u0000/../haccp_photos/a.jpg`,
    });
  }
  expect(existsSync(`${host.dataDir}/escaped.bin`)).toBe(false);
  expect(await invoke(app, 'read_directory', { path: photos })).toEqual({ result: [] });
});
