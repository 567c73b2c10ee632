// The site's server: validators on every answer, a bodiless 304 for a copy that is still
// current, and a first visit (the page, then the service worker filling its cache) that
// downloads no file twice.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { startServer as serve } from '../../tools/web-server.mjs';
import { launchBrowser, newPhonePage } from './support/browser.mjs';
import { startServer } from './support/server.mjs';

function get(server, path, headers = {}) {
  return new Promise((resolve, reject) => {
    request(server.url(path), { headers }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    })
      .on('error', reject)
      .end();
  });
}

let folder;
let site;
before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'tobrel-server-'));
  writeFileSync(join(folder, 'page.html'), '<p>plain</p>');
  writeFileSync(join(folder, 'page.html.br'), 'brotli bytes');
  writeFileSync(join(folder, 'page.html.gz'), 'gzip bytes');
  site = await serve({ root: folder });
});
after(async () => {
  await site.close();
  rmSync(folder, { recursive: true, force: true });
});

const ENCODINGS = [
  { accept: undefined, body: '<p>plain</p>' },
  { accept: 'gzip', body: 'gzip bytes' },
  { accept: 'br, gzip', body: 'brotli bytes' },
];

test('each copy of a file has its own validator, and a request holding it gets a bodiless 304', async () => {
  const tags = new Set();
  for (const { accept, body } of ENCODINGS) {
    const encoding = accept ? { 'Accept-Encoding': accept } : {};
    const full = await get(site, '/page.html', encoding);
    assert.equal(full.status, 200, accept);
    assert.equal(full.body.toString(), body);
    assert.ok(full.headers.etag && full.headers['last-modified'], accept);
    tags.add(full.headers.etag);

    const again = await get(site, '/page.html', { ...encoding, 'If-None-Match': full.headers.etag });
    assert.equal(again.status, 304, accept);
    assert.equal(again.body.length, 0);
    assert.equal(again.headers.etag, full.headers.etag);
    assert.equal(again.headers['content-encoding'], undefined);
    const weak = await get(site, '/page.html', { ...encoding, 'If-None-Match': `"x", W/${full.headers.etag}` });
    assert.equal(weak.status, 304, `${accept}: a weak tag in a list`);
  }
  assert.equal(tags.size, ENCODINGS.length, 'another encoding is another copy');
  // The plain copy's tag does not stand for the brotli copy.
  const plainTag = (await get(site, '/page.html')).headers.etag;
  const other = await get(site, '/page.html', { 'Accept-Encoding': 'br', 'If-None-Match': plainTag });
  assert.equal(other.status, 200);
  assert.equal(other.body.toString(), 'brotli bytes');
});

test('If-Modified-Since answers 304 unless the file is newer, and If-None-Match takes precedence', async () => {
  const modified = new Date('2026-03-01T10:00:00Z');
  utimesSync(join(folder, 'page.html'), modified, modified);
  const cases = [
    { since: modified.toUTCString(), status: 304 },
    { since: new Date(modified.getTime() + 60000).toUTCString(), status: 304 },
    { since: new Date(modified.getTime() - 1000).toUTCString(), status: 200 },
    { since: 'not a date', status: 200 },
    { since: modified.toUTCString(), match: '"stale"', status: 200 },
  ];
  for (const { since, match, status } of cases) {
    const headers = { 'If-Modified-Since': since, ...(match ? { 'If-None-Match': match } : {}) };
    assert.equal((await get(site, '/page.html', headers)).status, status, JSON.stringify({ since, match }));
  }
  assert.equal((await get(site, '/page.html')).headers['last-modified'], modified.toUTCString());
});

test('a changed file no longer matches its old validator', async () => {
  const old = (await get(site, '/page.html')).headers.etag;
  writeFileSync(join(folder, 'page.html'), '<p>plain, and longer</p>');
  const changed = await get(site, '/page.html', { 'If-None-Match': old });
  assert.equal(changed.status, 200);
  assert.equal(changed.body.toString(), '<p>plain, and longer</p>');
  assert.notEqual(changed.headers.etag, old);
});

// The browser half: the app's own site in Chromium, each answer the server gives recorded.
test('a first visit downloads each file once: the service worker revalidates what the page loaded', async () => {
  const server = await startServer();
  const answers = [];
  let lastHeard = Date.now();
  server.http.on('request', (req, res) => {
    lastHeard = Date.now();
    res.on('finish', () => {
      lastHeard = Date.now();
      answers.push({ path: req.url, status: res.statusCode });
    });
  });
  // The page asks for some files later (the pictures of what it has not shown yet), when it
  // gets to them: until the server has heard nothing for a second.
  const quiet = async () => {
    for (const deadline = Date.now() + 20000; Date.now() - lastHeard < 1000 && Date.now() < deadline; ) {
      await new Promise((ok) => setTimeout(ok, 100));
    }
  };
  const browser = await launchBrowser();
  try {
    const { page, consoleErrors } = await newPhonePage(browser, server.origin);
    await page.goto(server.url('/'));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await quiet();
    assert.deepEqual(consoleErrors, []);
    const downloads = new Map();
    for (const { path, status } of answers) if (status === 200) downloads.set(path, (downloads.get(path) ?? 0) + 1);
    const twice = [...downloads].filter(([, count]) => count > 1).map(([path]) => path);
    assert.deepEqual(twice, [], 'downloaded again');
    assert.equal((downloads.get('/') ?? 0) + (downloads.get('/index.html') ?? 0), 1, 'the page, by either address');
    const kept = await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys()).find((name) => name.startsWith('tobrel-')));
      return Promise.all(['./', './index.html'].map(async (address) => (await cache.match(address))?.text()));
    });
    assert.ok(kept[0]?.includes('data-widget="breather"'), 'the page is kept for offline use');
    assert.equal(kept[1], kept[0], 'under both its addresses');
    assert.ok(answers.some(({ status }) => status === 304), 'the worker revalidated the files the page had loaded');
    assert.ok(downloads.has('/tobrel.wasm'));
  } finally {
    await browser.close();
    await server.close();
  }
});
