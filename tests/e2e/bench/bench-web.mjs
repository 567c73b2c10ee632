// The browser benchmark: Tobrel running a session for 20 s in headless Chromium on a phone
// profile, with its sound on and off, next to the floor (a page that only animates a circle).
// It prints main-thread time per second, frames per second, bytes loaded, time to first
// paint and JS heap, and for the session with sound the lag from the frame in which the
// breather changes phase to the moment its clip is heard (on the audio output's clock).
// Real time: this measures, it does not test.
import { fileURLToPath } from 'node:url';

import { launchBrowser, newPhonePage } from '../support/browser.mjs';
import { startServer } from '../support/server.mjs';

const RUN_SECONDS = 20;

// Counts the distinct animation frames in which the page ran a callback of its own, and
// keeps the start of the current one.
function countFrames() {
  const original = window.requestAnimationFrame.bind(window);
  let last = -1;
  window.__benchFrames = 0;
  window.requestAnimationFrame = (callback) =>
    original((time) => {
      if (time !== last) {
        last = time;
        window.__benchFrames++;
        window.__benchFrameStart = time;
      }
      callback(time);
    });
}

// For every clip started (not the silent sound that unlocks the audio), the start of the
// frame that started it and the moment the audio output will play its first sample: the
// output's clock now, plus what lies between the context's time and the output.
function probeClipStarts() {
  const { AudioBufferSourceNode } = window;
  const start = AudioBufferSourceNode.prototype.start;
  window.__clipStarts = [];
  AudioBufferSourceNode.prototype.start = function (...args) {
    if (this.buffer && this.buffer.duration > 0.05) {
      const context = this.context;
      const stamp = context.getOutputTimestamp();
      const heard = stamp.performanceTime + (context.currentTime - stamp.contextTime) * 1000;
      window.__clipStarts.push({
        frame: window.__benchFrameStart,
        heard,
        outputLatency: ((context.outputLatency || 0) + (context.baseLatency || 0)) * 1000,
      });
    }
    return start.apply(this, args);
  };
}

// From the frame of each phase change (every clip after the first, which the press starts)
// to the moment its clip is heard: the median and the worst, in milliseconds.
async function phaseChangeLag(tab) {
  const starts = (await tab.evaluate(() => window.__clipStarts)).slice(1);
  if (starts.length === 0) return { 'phase change to sound (ms)': NaN };
  const lags = starts.map((s) => s.heard - s.frame).sort((a, b) => a - b);
  return {
    'phase changes': lags.length,
    'phase change to sound, median (ms)': lags[Math.floor(lags.length / 2)],
    'phase change to sound, worst (ms)': lags.at(-1),
    'audio output latency (ms)': starts[0].outputLatency,
  };
}

async function metrics(cdp) {
  const { metrics: list } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(list.map(({ name, value }) => [name, value]));
}

async function measure(browser, server, path, { begin = async () => {}, state = async () => '-', audio } = {}) {
  const session = await newPhonePage(browser, server.origin);
  const tab = session.page;
  await tab.addInitScript(countFrames);
  await tab.addInitScript(probeClipStarts);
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
  const sound = audio ? await phaseChangeLag(tab) : {};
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
    ...sound,
  };
}

// Tobrel: wait for the core's first frame, then press start as a user would.
async function startSession(tab) {
  await tab.waitForFunction(
    () => document.querySelector('[data-widget="breather"]')?.style.getPropertyValue('--scale') !== '',
  );
  await tab.locator('[data-widget="startBttn"]').tap();
}

// The same with the sound turned off first, with the sound button.
async function startSilentSession(tab) {
  await tab.waitForFunction(
    () => document.querySelector('[data-widget="breather"]')?.style.getPropertyValue('--scale') !== '',
  );
  await tab.locator('[data-widget="audioSwitchButton"]').tap();
  await tab.locator('[data-widget="startBttn"]').tap();
}

// The session's counter: shows that the session ran all along.
function sessionCounter(tab) {
  return tab.locator('[data-widget="counterText"]').textContent();
}

function table(columns) {
  const names = Object.keys(columns);
  const rows = [...new Set(names.flatMap((n) => Object.keys(columns[n])))];
  const cell = (v) => {
    if (v === undefined) return '';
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
    Tobrel: await measure(browser, app, '/', { begin: startSession, state: sessionCounter, audio: true }),
    'sound off': await measure(browser, app, '/', { begin: startSilentSession, state: sessionCounter }),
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
