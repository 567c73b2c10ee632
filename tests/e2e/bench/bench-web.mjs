// The browser benchmark: Tobrel running a session for 20 s in headless Chromium on a phone
// profile, next to the floor (a page that only animates a circle). It prints main-thread
// time per second, frames per second, bytes loaded, time to first paint and JS heap.
// Real time: this measures, it does not test.
import { fileURLToPath } from 'node:url';

import { launchBrowser, newPhonePage } from '../support/browser.mjs';
import { startServer } from '../support/server.mjs';

const RUN_SECONDS = 20;

// Counts the distinct animation frames in which the page ran a callback of its own.
function countFrames() {
  const original = window.requestAnimationFrame.bind(window);
  let last = -1;
  window.__benchFrames = 0;
  window.requestAnimationFrame = (callback) =>
    original((time) => {
      if (time !== last) {
        last = time;
        window.__benchFrames++;
      }
      callback(time);
    });
}

async function metrics(cdp) {
  const { metrics: list } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(list.map(({ name, value }) => [name, value]));
}

async function measure(browser, server, path, { begin = async () => {}, state = async () => '-' } = {}) {
  const session = await newPhonePage(browser, server.origin);
  const tab = session.page;
  await tab.addInitScript(countFrames);
  const cdp = await session.context.newCDPSession(tab);
  await cdp.send('Performance.enable');
  await cdp.send('Network.enable');
  let bytes = 0;
  let requests = 0;
  cdp.on('Network.loadingFinished', ({ encodedDataLength }) => {
    bytes += encodedDataLength;
    requests++;
  });
  // A service worker fetches on its own (the offline copy): counted apart.
  const workerSizes = [];
  session.context.on('requestfinished', (request) => {
    if (request.serviceWorker()) workerSizes.push(request.sizes());
  });

  await tab.goto(server.url(path), { waitUntil: 'load' });
  await begin(tab);
  const m0 = await metrics(cdp);
  const f0 = await tab.evaluate(() => window.__benchFrames);
  await tab.waitForTimeout(RUN_SECONDS * 1000);
  const m1 = await metrics(cdp);
  const f1 = await tab.evaluate(() => window.__benchFrames);
  const after = await state(tab);
  const paint = await tab.evaluate(() =>
    Object.fromEntries(performance.getEntriesByType('paint').map((e) => [e.name, e.startTime])),
  );
  const workerBytes = (await Promise.all(workerSizes)).reduce(
    (sum, { responseBodySize, responseHeadersSize }) => sum + responseBodySize + responseHeadersSize,
    0,
  );
  await session.context.close();

  const seconds = m1.Timestamp - m0.Timestamp;
  const perSecond = (name) => ((m1[name] - m0[name]) * 1000) / seconds;
  return {
    'main thread (ms/s)': perSecond('TaskDuration'),
    'script (ms/s)': perSecond('ScriptDuration'),
    'style+layout (ms/s)': perSecond('RecalcStyleDuration') + perSecond('LayoutDuration'),
    'frames/s': (f1 - f0) / seconds,
    'loaded (KiB)': bytes / 1024,
    requests,
    'service worker (KiB)': workerBytes / 1024,
    'first paint (ms)': paint['first-paint'] ?? NaN,
    'first contentful paint (ms)': paint['first-contentful-paint'] ?? NaN,
    'JS heap (MiB)': m1.JSHeapUsedSize / (1024 * 1024),
    errors: session.consoleErrors.length,
    'state at the end': after,
  };
}

// Tobrel: wait for the core's first frame, then press start as a user would.
async function startSession(tab) {
  await tab.waitForFunction(
    () => document.querySelector('[data-widget="breather"]')?.style.transform !== '',
  );
  await tab.locator('[data-widget="startBttn"]').tap();
}

// The session's counter: shows that the session ran all along.
function sessionCounter(tab) {
  return tab.locator('[data-widget="counterText"]').textContent();
}

function table(columns) {
  const names = Object.keys(columns);
  const rows = Object.keys(columns[names[0]]);
  const cell = (v) => {
    if (typeof v !== 'number') return String(v);
    if (Number.isNaN(v)) return '-';
    return Number.isInteger(v) ? String(v) : v.toFixed(1);
  };
  const width = Math.max(...rows.map((r) => r.length));
  const colWidth = Math.max(...names.map((n) => n.length), 10);
  const line = (label, values) => [label.padEnd(width), ...values.map((v) => v.padStart(colWidth))].join('  ');
  return [
    line('', names),
    ...rows.map((r) => line(r, names.map((n) => cell(columns[n][r])))),
  ].join('\n');
}

const app = await startServer();
const floor = await startServer({ root: fileURLToPath(new URL('.', import.meta.url)) });
const browser = await launchBrowser();
try {
  const results = {
    Tobrel: await measure(browser, app, '/', { begin: startSession, state: sessionCounter }),
    floor: await measure(browser, floor, '/floor.html'),
  };
  console.log(
    `Browser benchmark: ${RUN_SECONDS} s of a running session, phone profile, headless Chromium ${browser.version()}`,
  );
  console.log(table(results));
} finally {
  await browser.close();
  await app.close();
  await floor.close();
}
