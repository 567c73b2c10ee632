// Temporary probe (not committed): trace a dimmed session and break the main thread down.
import { launchBrowser, newPhonePage } from '../support/browser.mjs';
import { startServer } from '../support/server.mjs';
const SECONDS = Number(process.env.S ?? 10);
const server = await startServer();
const browser = await launchBrowser();
const s = await newPhonePage(browser, server.origin);
const tab = s.page;
await tab.goto(server.url('/'), { waitUntil: 'load' });
await tab.waitForFunction(() => document.querySelector('[data-widget="centerText"]').textContent !== '');
const welcome = tab.locator('[data-widget="infoPanel"][data-trigger="Open"]');
if (await welcome.waitFor({ timeout: 3000 }).then(() => true, () => false)) await tab.locator('[data-widget="infoPanelCenterBttn"]').tap();
if (process.env.SILENT) await tab.locator('[data-widget="audioSwitchButton"]').tap();
await tab.locator('[data-widget="startBttn"]').tap();
await tab.waitForTimeout(8000);
await browser.startTracing(tab, { categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'blink', 'cc', 'benchmark'] });
await tab.waitForTimeout(SECONDS * 1000);
const { traceEvents } = JSON.parse((await browser.stopTracing()).toString());
const main = traceEvents.find((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
const on = traceEvents.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X').sort((a, b) => a.ts - b.ts);
// top-level tasks and their direct children
const tops = on.filter((e) => e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask');
const kids = {};
let total = 0;
for (const t of tops) {
  total += t.dur;
  const inside = on.filter((e) => e !== t && e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur && e.name !== t.name);
  // the first-level children
  let end = -1; const first = [];
  for (const e of inside) { if (e.ts >= end) { first.push(e); end = e.ts + e.dur; } }
  const key = first.map((e) => e.name).join('+') || '(none)';
  kids[key] = kids[key] ?? { n: 0, ms: 0 };
  kids[key].n++; kids[key].ms += t.dur / 1000;
}
console.log('tasks', tops.length, 'total ms/s', (total / 1000 / SECONDS).toFixed(2));
for (const [k, v] of Object.entries(kids).sort((a, b) => b[1].ms - a[1].ms).slice(0, 25)) console.log((v.ms / SECONDS).toFixed(3).padStart(8), String(v.n).padStart(6), k.slice(0, 150));
const byName = {};
for (const e of on) byName[e.name] = (byName[e.name] ?? 0) + e.dur / 1000 / SECONDS;
console.log(Object.entries(byName).sort((a, b) => b[1] - a[1]).slice(0, 30).map(([k, v]) => `${v.toFixed(2).padStart(7)} ${k}`).join('\n'));
const src = {};
for (const e of on) if (e.name === 'ThreadControllerImpl::RunTask') { const k = JSON.stringify(e.args?.task ?? e.args); src[k] = src[k] ?? { n: 0, ms: 0 }; src[k].n++; src[k].ms += e.dur / 1000 / SECONDS; }
for (const [k, v] of Object.entries(src).sort((a, b) => b[1].ms - a[1].ms).slice(0, 15)) console.log(v.ms.toFixed(3), v.n, k.slice(0, 200));
await browser.close(); await server.close();
