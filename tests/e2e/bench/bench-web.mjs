// The browser benchmark: Tobrel in headless Chromium on a phone profile, beside two floors (a
// page that only moves one element by its transform from requestAnimationFrame, and a circle
// of the breather's own size grown and shrunk by one CSS keyframe animation, which the
// compositor plays alone), in the same run and interleaved: each round measures the floors, a
// running session with its sound, the same with the sound off (and once more, with the CSS
// floor, over a window that opens once the session has settled), the same with a heart-rate
// strap's figures on the main screen, and Tobrel at rest (loaded, nothing started). It prints
// the medians
// over the rounds: main-thread time and the CPU time of all Chromium processes per second
// (and its parts: the GPU process's drawing and the rest, the renderer's main thread, its
// compositor and the rest, the audio service, the browser and the others),
// the frames the page ran and those the compositor drew per second, long drawn frames, bytes
// loaded, the moment the start control works (the core's first frame on the page; a press on
// start must then start the session, or the figure is left out) and the JS heap, and for the
// session with sound the lag from the frame in which the breather changes phase to the moment
// its clip is heard (on the audio output's clock); then the ratios to the floors, the bytes a
// first and a second visit download (counted on the server's sockets, the service worker's
// requests with the page's) beside the site's own compressed size, the first contentful paint
// of Tobrel beside that of a page of one line, and a breakdown of the renderer's main thread by
// trace event for the floor and the session. The lag of the sound is from each turn of the
// breather as the page shows it (the end of its motion) to the moment the output plays the
// phase's clip (planned ahead on the audio clock). Beside Tobrel at rest, the same after a short
// session (its audio output opened once, then suspended). Last, a session guided with the
// screen off (SCREEN_OFF_MINUTES, default 10; 0 leaves it out): the page hidden, its main
// thread blocked by busy loops of 20 s, the onsets of its phases and of its end sound stamped on
// the audio thread, against the ideal schedule, and the phases whose clip the page started more
// than once (how an onset that is off came to be).
// Real time: this measures, it does not test.
//   node bench-web.mjs            BENCH_ROUNDS (5) rounds of BENCH_SECONDS (20) s windows,
//                                 and FIRST_PAINT_LOADS (4) loads a round of each first page
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { installStrap } from '../support/bluetooth.mjs';
import { PHONE, launchBrowser, newPhonePage } from '../support/browser.mjs';
import { startServer } from '../support/server.mjs';
import {
  ONSETS_PATH,
  ONSETS_PROCESSOR,
  onsetErrors,
  restartedPhases,
  screenOffSession,
  stampOnsets,
} from './screen-off.mjs';

const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 5);
const RUN_SECONDS = Number(process.env.BENCH_SECONDS ?? 20);
const REST_SECONDS = RUN_SECONDS / 2;
const FIRST_PAINT_LOADS = Number(process.env.FIRST_PAINT_LOADS ?? 4);
const SCREEN_OFF_MINUTES = Number(process.env.SCREEN_OFF_MINUTES ?? 10);
const SCREEN_OFF_BLOCKS = 4;
const SCREEN_OFF_BLOCK_SECONDS = 20;
const SETTLED_SECONDS = 10;
const TRACE_SECONDS = 5;
const DRAWN_SECONDS = 3;
// The parts of all Chromium's CPU time printed beneath it (see cpuShare).
const SHARES = [
  'GPU process: drawing',
  'GPU process: other',
  'renderer: main thread',
  'renderer: compositor',
  'renderer: other',
  'audio service',
  'browser and other',
];
// A frame that took longer than one and a half frames of 60 Hz: at least one was dropped.
const LONG_FRAME_MS = 25;

// Counts the distinct animation frames in which the page ran a callback of its own (a page
// that hands its motion to the compositor runs few), and keeps the start of the current one.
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

// The frames the compositor drew over `seconds` (whoever moved what), and the intervals
// between them that were long: what the eye sees.
async function drawnFrames(browser, tab, seconds) {
  await browser.startTracing(tab, { categories: ['disabled-by-default-devtools.timeline.frame'] });
  await tab.waitForTimeout(seconds * 1000);
  const { traceEvents } = JSON.parse((await browser.stopTracing()).toString());
  const compositor = new Set(
    traceEvents
      .filter((e) => e.name === 'thread_name' && e.args?.name === 'Compositor')
      .map((e) => `${e.pid}:${e.tid}`),
  );
  const draws = traceEvents
    .filter((e) => e.name === 'DrawFrame' && compositor.has(`${e.pid}:${e.tid}`))
    .map((e) => e.ts / 1000)
    .sort((a, b) => a - b);
  let long = 0;
  for (let i = 1; i < draws.length; i++) if (draws[i] - draws[i - 1] > LONG_FRAME_MS) long++;
  return { 'frames drawn/s': draws.length / seconds, 'long frames drawn': long };
}

// For every clip started (not the silent sound that unlocks the audio), the start of the
// frame that started it and the moment the audio output will play its first sample: the
// output's clock now, plus what lies between the context's time and the output.
// Each clip the page plans, at the time the output will play it (page time, through the
// output's time stamp when it is planned), unless it is called off before; and the turns of
// the breather as the page shows them (the end of each motion of its scale that ran to its end).
function probeClipStarts() {
  const { AudioBufferSourceNode } = window;
  const start = AudioBufferSourceNode.prototype.start;
  const stop = AudioBufferSourceNode.prototype.stop;
  window.__clipStarts = [];
  AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
    if (this.buffer && this.buffer.duration > 0.05) {
      const context = this.context;
      const stamp = context.getOutputTimestamp();
      const at = Math.max(when, context.currentTime);
      this.__plan = {
        at,
        heard: stamp.performanceTime + (at - stamp.contextTime) * 1000,
        off: false,
        outputLatency: ((context.outputLatency || 0) + (context.baseLatency || 0)) * 1000,
      };
      window.__clipStarts.push(this.__plan);
    }
    return start.call(this, when, ...rest);
  };
  AudioBufferSourceNode.prototype.stop = function (when = 0, ...rest) {
    if (this.__plan && Math.max(when, this.context.currentTime) <= this.__plan.at) this.__plan.off = true;
    return stop.call(this, when, ...rest);
  };
  // Each motion replaces the one before, which is cancelled (its start time then reads null):
  // the start is kept as it is cancelled.
  window.__motions = [];
  const animate = Element.prototype.animate;
  Element.prototype.animate = function (...args) {
    const animation = animate.apply(this, args);
    if (this.dataset?.widget === 'breather') window.__motions.push({ animation, start: null });
    return animation;
  };
  const cancel = window.Animation.prototype.cancel;
  window.Animation.prototype.cancel = function () {
    const motion = window.__motions.find((m) => m.animation === this);
    if (motion) motion.start = this.startTime;
    return cancel.call(this);
  };
}

// From each turn of the breather (every phase change after the press) to the moment its clip
// is heard: the median and the worst, in milliseconds.
async function phaseChangeLag(tab) {
  const { starts, turns } = await tab.evaluate(() => {
    // A motion's animation holds its last value past the motion's end, which is the input of
    // its easing's next to last point.
    const motions = window.__motions
      .map(({ start, animation: { startTime, effect } }) => {
        const { duration, easing } = effect.getTiming();
        return { start: start ?? startTime, duration: (duration * parseFloat(easing.split(',').at(-2).trim().split(' ')[1])) / 100 };
      })
      .filter((m) => m.start !== null)
      .map((m) => ({ start: m.start, end: m.start + m.duration }));
    // A motion ran to its end when the next one began at or after it.
    const ends = motions.filter((m, i) => i + 1 < motions.length && motions[i + 1].start >= m.end - 1).map((m) => m.end);
    return { starts: window.__clipStarts.filter((s) => !s.off), turns: ends };
  });
  const heard = starts.map((s) => s.heard).sort((a, b) => a - b);
  const lags = turns
    .filter((t) => t > heard[0] + 100)
    .map((t) => heard.reduce((best, h) => (Math.abs(h - t) < Math.abs(best) ? h - t : best), Infinity))
    .filter((lag) => Math.abs(lag) < 1000)
    .sort((a, b) => Math.abs(a) - Math.abs(b));
  if (lags.length === 0) return { 'phase change to sound (ms)': NaN };
  return {
    'phase changes': lags.length,
    'phase change to sound, median (ms)': lags[Math.floor(lags.length / 2)],
    'phase change to sound, worst (ms)': lags.at(-1),
    'audio output latency (ms)': starts[0].outputLatency,
  };
}

// Stamps the moment the core's first frame is on the page (the rhythm's value written, the
// breather scaled): its controls are bound by then, so from the next event on a press works.
// Watched from inside the page, so that no polling of the harness competes with the loading.
function stampFirstFrame() {
  document.addEventListener('DOMContentLoaded', () => {
    const value = document.querySelector('[data-widget="centerText"]');
    const breather = document.querySelector('[data-widget="breather"]');
    if (!value || !breather) return; // not Tobrel (the floor)
    const check = () => {
      if (window.__benchFirstFrame === undefined && value.textContent !== '' && breather.style.transform !== '') {
        window.__benchFirstFrame = performance.now();
      }
    };
    const observer = new MutationObserver(check);
    observer.observe(value, { childList: true, characterData: true, subtree: true });
    observer.observe(breather, { attributes: true, attributeFilter: ['style'] });
  });
}

// Where a process's thread spends its CPU, by the process's kind (its --type, an audio
// service by its sub-type) and, in the GPU process and the renderers, by the thread: what the
// paired differences of two pages say their cost comes from.
function cpuShare(pid, tid, commandLine, threadName) {
  const type = /--type=(\S+)/.exec(commandLine)?.[1];
  if (type === 'gpu-process') return threadName.startsWith('VizCompositor') ? 'GPU process: drawing' : 'GPU process: other';
  if (type === 'renderer') {
    if (tid === pid) return 'renderer: main thread';
    return threadName === 'Compositor' ? 'renderer: compositor' : 'renderer: other';
  }
  if (type === 'utility' && /--utility-sub-type=audio\./.test(commandLine)) return 'audio service';
  return 'browser and other';
}

// CPU seconds (user and system) of every process below this one: the browser and its
// renderer, GPU and utility processes, in all and by cpuShare.
function chromiumCpuSeconds() {
  // The name may hold spaces: the fields follow its closing parenthesis.
  const fieldsOf = (stat) => stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const cpuOf = (fields) => (Number(fields[11]) + Number(fields[12])) / 100; // USER_HZ
  const parents = new Map();
  const processSeconds = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = fieldsOf(readFileSync(`/proc/${entry}/stat`, 'utf8'));
      parents.set(Number(entry), Number(fields[1]));
      processSeconds.set(Number(entry), cpuOf(fields));
    } catch {
      // gone meanwhile
    }
  }
  // All of a process's time (its threads that ended included), its living threads by share.
  const seconds = { all: 0 };
  for (const pid of parents.keys()) {
    let ours = false;
    for (let p = parents.get(pid); p !== undefined && p > 1 && !ours; p = parents.get(p)) ours = p === process.pid;
    if (!ours) continue;
    seconds.all += processSeconds.get(pid);
    try {
      // A renderer writes its arguments over its command line as one text.
      const commandLine = readFileSync(`/proc/${pid}/cmdline`, 'utf8').replace(/\0/g, ' ');
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        const stat = readFileSync(`/proc/${pid}/task/${task}/stat`, 'utf8');
        const share = cpuShare(pid, Number(task), commandLine, stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')));
        seconds[share] = (seconds[share] ?? 0) + cpuOf(fieldsOf(stat));
      }
    } catch {
      // gone meanwhile
    }
  }
  return seconds;
}

async function metrics(cdp) {
  const { metrics: list } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(list.map(({ name, value }) => [name, value]));
}

// The renderer main thread's time per second by trace event name, over `seconds`.
async function traceBreakdown(browser, tab, seconds) {
  await browser.startTracing(tab, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
  await tab.waitForTimeout(seconds * 1000);
  const { traceEvents } = JSON.parse((await browser.stopTracing()).toString());
  const main = traceEvents.find((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
  const totals = {};
  for (const e of traceEvents) {
    if (e.ph !== 'X' || e.pid !== main?.pid || e.tid !== main?.tid) continue;
    totals[e.name] = (totals[e.name] ?? 0) + e.dur / 1000 / seconds;
  }
  return totals;
}

async function measure(
  browser,
  server,
  path,
  { begin = async () => {}, settle = 1, seconds = RUN_SECONDS, trace = false, audio = false, initScripts = [] } = {},
) {
  const session = await newPhonePage(browser, server.origin, { initScripts });
  const tab = session.page;
  await tab.addInitScript(countFrames);
  await tab.addInitScript(probeClipStarts);
  await tab.addInitScript(stampFirstFrame);
  const cdp = await session.context.newCDPSession(tab);
  await cdp.send('Performance.enable');
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', ({ encodedDataLength }) => {
    bytes += encodedDataLength;
  });

  await tab.goto(server.url(path), { waitUntil: 'load' });
  const ready = await begin(tab);
  // Let the page settle (first frames, the service worker's copy) before the window.
  await tab.waitForTimeout(settle * 1000);
  const m0 = await metrics(cdp);
  const c0 = chromiumCpuSeconds();
  const f0 = await tab.evaluate(() => window.__benchFrames);
  await tab.waitForTimeout(seconds * 1000);
  const m1 = await metrics(cdp);
  const c1 = chromiumCpuSeconds();
  const f1 = await tab.evaluate(() => window.__benchFrames);
  const drawn = await drawnFrames(browser, tab, DRAWN_SECONDS);
  const sound = audio ? await phaseChangeLag(tab) : {};
  const breakdown = trace ? await traceBreakdown(browser, tab, TRACE_SECONDS) : null;
  await session.context.close();

  const elapsed = m1.Timestamp - m0.Timestamp;
  const perSecond = (name) => ((m1[name] - m0[name]) * 1000) / elapsed;
  return {
    result: {
      'main thread (ms/s)': perSecond('TaskDuration'),
      'all Chromium (ms/s)': ((c1.all - c0.all) * 1000) / elapsed,
      ...Object.fromEntries(
        SHARES.map((share) => [`  ${share} (ms/s)`, (((c1[share] ?? 0) - (c0[share] ?? 0)) * 1000) / elapsed]),
      ),
      'script (ms/s)': perSecond('ScriptDuration'),
      'style (ms/s)': perSecond('RecalcStyleDuration'),
      'layout (ms/s)': perSecond('LayoutDuration'),
      'page frames/s': (f1 - f0) / elapsed,
      ...drawn,
      'loaded (KiB)': bytes / 1024,
      'start control ready (ms)': ready ?? NaN,
      'JS heap (MiB)': m1.JSHeapUsedSize / (1024 * 1024),
      errors: session.consoleErrors.length,
      ...sound,
    },
    breakdown,
  };
}

// Tobrel is ready once the core has written its first frame: from then on the start control
// works. Returns the time from navigation to then. The welcome page that a first launch
// (each round's fresh context) opens in its first frames is then closed with its OK button.
async function appReady(tab) {
  await tab.waitForFunction(() => window.__benchFirstFrame !== undefined);
  const ready = await tab.evaluate(() => window.__benchFirstFrame);
  const welcome = tab.locator('[data-widget="infoPanel"][data-trigger="Open"]');
  if (await welcome.waitFor({ timeout: 2000 }).then(() => true, () => false)) {
    await tab.locator('[data-widget="infoPanelCenterBttn"]').tap();
  }
  return ready;
}

// Then a user presses start, and the session must have started (the control shows pause):
// the time counts as the start control's only if it did.
async function startSession(tab) {
  const ready = await appReady(tab);
  await tab.locator('[data-widget="startBttn"]').tap();
  const icon = tab.locator('[data-widget="startBttnIcon"]');
  const started = await tab
    .waitForFunction((el) => el.getAttribute('data-picture') === 'pause', await icon.elementHandle(), { timeout: 2000 })
    .then(() => true, () => false);
  return started ? ready : NaN;
}

// A session of a few seconds, paused and stopped: then the app rests with its audio output
// opened once (which it suspends while nothing is planned).
async function afterSession(tab) {
  await appReady(tab);
  const press = (name) => tab.locator(`[data-widget="${name}"]`).tap();
  await press('startBttn');
  await tab.waitForTimeout(3000);
  await press('startBttn');
  await tab.waitForTimeout(500);
  await press('stopBttn');
  await tab.waitForTimeout(5000);
}

// The sound page's switch "Keep guiding with the screen off", turned on.
async function guideWithScreenOff(tab) {
  await appReady(tab);
  for (const name of ['settingsButton', 'audioButton', 'screenOffGuidanceToggle', 'audioBackButton', 'settingsCloseButton']) {
    await tab.locator(`[data-widget="${name}"]`).tap();
    await tab.waitForTimeout(500);
  }
}

// The same with the sound turned off first, with the sound button.
async function startSilentSession(tab) {
  await appReady(tab);
  await tab.locator('[data-widget="audioSwitchButton"]').tap();
  await tab.locator('[data-widget="startBttn"]').tap();
}

// A session with the sound off, measured once it has settled: its controls dim 5 s after the
// start and fade out in 1 s, and the window opens SETTLED_SECONDS after the start. In its first
// seconds the counter shows, and turns once a second; from then on, in the default "breather
// only" display, the page wakes once a phase. The floor is measured over the same window.
async function startSettledSilentSession(tab) {
  await startSilentSession(tab);
  await tab.waitForTimeout(SETTLED_SECONDS * 1000);
  const faded = await tab.evaluate(() =>
    ['topHUD', 'hud'].every((name) => getComputedStyle(document.querySelector(`[data-widget="${name}"]`)).opacity === '0'),
  );
  if (!faded) throw new Error(`the controls have not faded out ${SETTLED_SECONDS} s after the start`);
}

// A session with a heart-rate strap connected (the browser tests' Web Bluetooth double, its
// heart notifying once a second): the main screen's figures and trace change with each
// notification, on top of the session.
async function startStrapSession(tab) {
  await appReady(tab);
  await tab.locator('[data-widget="heartButton"]').tap();
  await tab.locator('[data-widget="heartConnectButton"]').tap();
  await tab.waitForFunction(() => window.testStrap?.connected);
  await tab.evaluate(() => window.testStrap.startHeart());
  await tab.locator('[data-widget="heartCloseButton"]').tap();
  await tab.locator('[data-widget="startBttn"]').tap();
}

// The first contentful paint of a page loaded as a visitor loads it: in a fresh browser
// context, through a bare DevTools target that watches nothing while the page loads. A
// Playwright page reports every request the page makes, from the page's main thread, which
// delays the first paint of a page that asks for many files (Tobrel's by about 5 ms) and not
// that of a page of one line. Read once the page has had the time to load.
async function firstPaint(browserSession, url) {
  let nextId = 1;
  const replies = new Map();
  const onMessage = ({ message }) => {
    const reply = JSON.parse(message);
    replies.get(reply.id)?.(reply);
    replies.delete(reply.id);
  };
  browserSession.on('Target.receivedMessageFromTarget', onMessage);
  const { browserContextId } = await browserSession.send('Target.createBrowserContext', {});
  try {
    const { targetId } = await browserSession.send('Target.createTarget', { url: 'about:blank', browserContextId });
    const { sessionId } = await browserSession.send('Target.attachToTarget', { targetId, flatten: false });
    const send = (method, params = {}) =>
      new Promise((resolve) => {
        const id = nextId++;
        replies.set(id, resolve);
        browserSession.send('Target.sendMessageToTarget', { sessionId, message: JSON.stringify({ id, method, params }) });
      });
    const { width, height } = PHONE.viewport;
    await send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: PHONE.deviceScaleFactor, mobile: true });
    await send('Page.navigate', { url });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const reply = await send('Runtime.evaluate', {
      expression: "performance.getEntriesByName('first-contentful-paint')[0]?.startTime",
      returnByValue: true,
    });
    return reply.result?.result?.value ?? NaN;
  } finally {
    browserSession.off('Target.receivedMessageFromTarget', onMessage);
    await browserSession.send('Target.disposeBrowserContext', { browserContextId });
  }
}

// The bytes the server has written so far, headers and bodies, on every connection.
function socketBytes(server) {
  let closed = 0;
  const open = new Set();
  server.http.on('connection', (socket) => {
    open.add(socket);
    socket.on('close', () => {
      closed += socket.bytesWritten;
      open.delete(socket);
    });
  });
  return () => closed + [...open].reduce((sum, socket) => sum + socket.bytesWritten, 0);
}

// What a visitor downloads on a first visit (a fresh browser: the page, what it loads, and what
// the service worker fetches as it installs), then on a second visit in the same browser, each
// once its page is ready and has settled.
async function visitBytes(browser, server, sent) {
  const session = await newPhonePage(browser, server.origin);
  const visit = async (tab) => {
    const before = sent();
    await tab.addInitScript(stampFirstFrame);
    await tab.goto(server.url('/'), { waitUntil: 'load' });
    await appReady(tab);
    await tab.evaluate(() => navigator.serviceWorker.ready);
    await tab.waitForTimeout(3000);
    return sent() - before;
  };
  try {
    const first = await visit(session.page);
    await session.page.close();
    const second = await visit(await session.context.newPage());
    return { first, second };
  } finally {
    await session.context.close();
  }
}

// The site's own size as it is served compressed: each file's brotli copy where the build wrote
// one, else the file itself.
function compressedSiteBytes(root) {
  let total = 0;
  const walk = (folder) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const path = join(folder, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (!/\.(br|gz)$/.test(entry.name)) {
        total += statSync(`${path}.br`, { throwIfNoEntry: false })?.size ?? statSync(path).size;
      }
    }
  };
  walk(root);
  return total;
}

function median(values) {
  const sorted = values.filter((v) => typeof v === 'number' && !Number.isNaN(v)).sort((a, b) => a - b);
  if (sorted.length === 0) return NaN;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function medians(results) {
  const keys = [...new Set(results.flatMap((r) => Object.keys(r)))];
  return Object.fromEntries(keys.map((k) => [k, median(results.map((r) => r[k]))]));
}

function table(columns) {
  const names = Object.keys(columns);
  const rows = [...new Set(names.flatMap((n) => Object.keys(columns[n])))];
  const cell = (v) => {
    if (v === undefined) return '';
    if (typeof v !== 'number') return String(v);
    if (Number.isNaN(v)) return '-';
    return Number.isInteger(v) ? String(v) : v.toFixed(v < 10 ? 2 : 1);
  };
  const width = Math.max(...rows.map((r) => r.length));
  const colWidth = Math.max(...names.map((n) => n.length), 10);
  const line = (label, values) => [label.padEnd(width), ...values.map((v) => v.padStart(colWidth))].join('  ');
  return [line('', names), ...rows.map((r) => line(r, names.map((n) => cell(columns[n][r]))))].join('\n');
}

// The events that take the most of the session's main thread, beside the floor's.
function breakdownTable(floor, session) {
  const names = Object.keys(session)
    .sort((a, b) => session[b] - session[a])
    .slice(0, 12);
  return table({
    'floor (ms/s)': Object.fromEntries(names.map((n) => [n, floor[n] ?? 0])),
    'session (ms/s)': Object.fromEntries(names.map((n) => [n, session[n]])),
  });
}

// A session guided with the screen off (SCREEN_OFF_MINUTES long): its phase onsets and its end
// sound as the audio thread stamps them, against the ideal schedule.
async function screenOff(browser, server, phase) {
  const session = await newPhonePage(browser, server.origin);
  const tab = session.page;
  await tab.addInitScript(stampFirstFrame);
  await tab.addInitScript(stampOnsets);
  await session.context.route(server.url(ONSETS_PATH), (route) =>
    route.fulfill({ body: ONSETS_PROCESSOR, contentType: 'text/javascript' }),
  );
  await tab.goto(server.url('/'), { waitUntil: 'load' });
  const { stamped, starts } = await screenOffSession(tab, {
    minutes: SCREEN_OFF_MINUTES,
    blockSeconds: SCREEN_OFF_BLOCK_SECONDS,
    blocks: SCREEN_OFF_BLOCKS,
    enable: guideWithScreenOff,
    start: (page) => page.locator('[data-widget="startBttn"]').tap(),
  });
  await session.context.close();
  if (stamped.length < 3) throw new Error(`the audio thread stamped ${stamped.length} onsets`);
  // The two guidance sources sound first; the end-of-session source last, once.
  const byTime = [...stamped].sort((a, b) => a.time - b.time);
  const guides = [...new Set(byTime.map((o) => o.source))].slice(0, 2);
  const guidance = byTime.filter((o) => guides.includes(o.source));
  const ending = byTime.filter((o) => !guides.includes(o.source)).at(-1);
  const count = Math.round((SCREEN_OFF_MINUTES * 60) / phase);
  const { origin, errors, firstLate } = onsetErrors(guidance, phase, count);
  // The end sound follows the last clip's fade from the session's end: 0.8 of the soft tone's 1.5 s.
  const end = ending ? (ending.time - (origin + SCREEN_OFF_MINUTES * 60 + 0.8 * 1.5)) * 1000 : NaN;
  const leads = [...new Set(stamped.map((o) => (o.lead * 1000).toFixed(1)))].join(', ');
  const restarted = restartedPhases(starts, origin, phase, count);
  return { onsets: stamped.length, errors, firstLate, end, leads, restarted };
}

const app = await startServer();
const appBytesSent = socketBytes(app);
const floorServer = await startServer({ root: fileURLToPath(new URL('.', import.meta.url)) });
const browser = await launchBrowser();
try {
  const runs = { floor: [], keyframes: [], session: [], silent: [], keyframesSettled: [], silentSettled: [], strap: [], rest: [], restAfter: [] };
  const visits = { first: [], second: [] };
  const paints = { app: [], line: [] };
  const browserSession = await browser.newBrowserCDPSession();
  let traces = null;
  for (let round = 0; round < ROUNDS; round++) {
    for (let load = 0; load < FIRST_PAINT_LOADS; load++) {
      paints.app.push(await firstPaint(browserSession, app.url('/')));
      paints.line.push(await firstPaint(browserSession, floorServer.url('/line.html')));
    }
    const { first, second } = await visitBytes(browser, app, appBytesSent);
    visits.first.push(first);
    visits.second.push(second);
    const trace = round === 0;
    const floor = await measure(browser, floorServer, '/floor.html', { trace });
    const keyframes = await measure(browser, floorServer, '/keyframes.html');
    const session = await measure(browser, app, '/', { begin: startSession, trace, audio: true });
    const silent = await measure(browser, app, '/', { begin: startSilentSession });
    const keyframesSettled = await measure(browser, floorServer, '/keyframes.html', { settle: SETTLED_SECONDS + 1 });
    const silentSettled = await measure(browser, app, '/', { begin: startSettledSilentSession });
    const strap = await measure(browser, app, '/', { begin: startStrapSession, initScripts: [installStrap] });
    const rest = await measure(browser, app, '/', { begin: appReady, seconds: REST_SECONDS });
    const restAfter = await measure(browser, app, '/', { begin: afterSession, seconds: REST_SECONDS });
    runs.floor.push(floor.result);
    runs.keyframes.push(keyframes.result);
    runs.session.push(session.result);
    runs.silent.push(silent.result);
    runs.keyframesSettled.push(keyframesSettled.result);
    runs.silentSettled.push(silentSettled.result);
    runs.strap.push(strap.result);
    runs.rest.push(rest.result);
    runs.restAfter.push(restAfter.result);
    if (trace) traces = { floor: floor.breakdown, session: session.breakdown };
  }
  // BENCH_ROUNDS=0 leaves the rounds out (the screen-off run alone).
  if (ROUNDS > 0) {
    const floor = medians(runs.floor);
    const keyframes = medians(runs.keyframes);
    const session = medians(runs.session);
    const silent = medians(runs.silent);
    const keyframesSettled = medians(runs.keyframesSettled);
    const silentSettled = medians(runs.silentSettled);
    const strap = medians(runs.strap);
    const rest = medians(runs.rest);
    const restAfter = medians(runs.restAfter);
    console.log(
      `Browser benchmark: medians of ${ROUNDS} rounds, ${RUN_SECONDS} s windows (${REST_SECONDS} s at rest), ` +
        `phone profile 390x844@3, headless Chromium ${browser.version()}`,
    );
    console.log(
      table({
        'rAF floor': floor,
        'CSS floor': keyframes,
        'Tobrel session': session,
        'sound off': silent,
        'CSS floor, later': keyframesSettled,
        'sound off, settled': silentSettled,
        'heart strap': strap,
        'Tobrel at rest': rest,
        'rest after a session': restAfter,
      }),
    );
    const ratios = (page, base) =>
      `main thread ${(page['main thread (ms/s)'] / base['main thread (ms/s)']).toFixed(2)}x, ` +
      `all Chromium ${(page['all Chromium (ms/s)'] / base['all Chromium (ms/s)']).toFixed(2)}x`;
    console.log(`\nsession / rAF floor: ${ratios(session, floor)}`);
    console.log(`session / CSS floor: ${ratios(session, keyframes)}`);
    console.log(`sound off / CSS floor: ${ratios(silent, keyframes)}`);
    console.log(
      `sound off, settled / CSS floor over the same window (from ${SETTLED_SECONDS + 1} s after the start, ` +
        `the controls faded out): ${ratios(silentSettled, keyframesSettled)}`,
    );
    console.log(`heart strap / sound on: ${ratios(strap, session)}`);
    console.log(`at rest: main thread ${rest['main thread (ms/s)'].toFixed(2)} ms/s`);
    console.log(
      `at rest after a session (its audio output opened, then suspended): all Chromium ` +
        `${restAfter['all Chromium (ms/s)'].toFixed(2)} ms/s (goal: 3 or less), main thread ` +
        `${restAfter['main thread (ms/s)'].toFixed(2)} ms/s`,
    );
    const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
    const site = compressedSiteBytes(app.root);
    const firstVisit = median(visits.first);
    console.log(
      `downloaded: first visit ${kib(firstVisit)} (${(firstVisit / site).toFixed(2)}x the site's ` +
        `${kib(site)} compressed), second visit ${kib(median(visits.second))} (medians of ${ROUNDS})`,
    );
    const within = (values, ms) => values.filter((v) => v <= ms).length;
    console.log(
      `first contentful paint: Tobrel ${median(paints.app).toFixed(1)} ms ` +
        `(${within(paints.app, 60)} of ${paints.app.length} loads within 60 ms), ` +
        `a page of one line ${median(paints.line).toFixed(1)} ms (medians of ${paints.app.length} loads each)`,
    );
  }
  if (SCREEN_OFF_MINUTES > 0) {
    const phase = 60 / 5.5 / 2;
    const { onsets, errors, firstLate, end, leads, restarted } = await screenOff(browser, app, phase);
    const sorted = errors.map(Math.abs).sort((a, b) => a - b);
    console.log(
      `\nscreen off: a ${SCREEN_OFF_MINUTES}-minute session with the page hidden and its main thread blocked ` +
        `${SCREEN_OFF_BLOCKS} times for ${SCREEN_OFF_BLOCK_SECONDS} s; onsets stamped on the audio thread ` +
        `(${onsets} of them): error against the ideal schedule median ${sorted[Math.floor(sorted.length / 2)].toFixed(2)} ms, ` +
        `worst ${sorted.at(-1).toFixed(2)} ms over ${errors.length} phases (goal: within 5); ` +
        `end-of-session sound ${end.toFixed(2)} ms; the first clip ${firstLate.toFixed(1)} ms after the schedule's origin (the press)`,
    );
    console.log(`each phase's onset error (ms), in order: ${errors.map((e) => e.toFixed(1)).join(' ')}`);
    console.log(`each clip's lead to its first sample above the stamp's threshold (ms): ${leads}`);
    const restarts = restarted.map((r) => `#${r.phase} at ${r.starts.map((ms) => ms.toFixed(1)).join(', ')}`);
    console.log(
      `phases whose clip the page started more than once (each start against the ideal onset, ms): ${restarts.join('; ') || 'none'}`,
    );
  }
  if (traces) {
    console.log(`\nRenderer main thread by trace event (${TRACE_SECONDS} s, first round; events nest):`);
    console.log(breakdownTable(traces.floor, traces.session));
  }
} finally {
  await browser.close();
  await app.close();
  await floorServer.close();
}
