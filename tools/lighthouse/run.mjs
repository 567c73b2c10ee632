// Lighthouse's mobile performance audit of the built web app as `make run` serves it
// (tools/web-server.mjs, with its compressed copies), in Debian's Chromium, headless. Each run
// loads the app in a fresh profile (a first visit); the median run by score is reported, with
// its main metrics and the audits that cost it points, and its report is kept in
// build/lighthouse/. Real time and simulated throttling: this measures, it does not test.
//   node tools/lighthouse/run.mjs        LIGHTHOUSE_RUNS (default 3) runs of build/web
import { mkdirSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

import { startServer } from '../web-server.mjs';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const SITE = process.env.LIGHTHOUSE_SITE ?? `${ROOT}build/web`;
const REPORTS = `${ROOT}build/lighthouse`;
const RUNS = Number(process.env.LIGHTHOUSE_RUNS ?? 3);
const CHROMIUM = process.env.CHROME_PATH ?? '/usr/bin/chromium';
const METRICS = [
  ['first-contentful-paint', 'First Contentful Paint'],
  ['largest-contentful-paint', 'Largest Contentful Paint'],
  ['total-blocking-time', 'Total Blocking Time'],
  ['cumulative-layout-shift', 'Cumulative Layout Shift'],
  ['speed-index', 'Speed Index'],
  ['interactive', 'Time to Interactive'],
];

const server = await startServer({ root: SITE });
// Chromium's sandbox cannot start as root.
const flags = ['--headless=new', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];
const runs = [];
try {
  for (let i = 0; i < RUNS; i++) {
    const chrome = await chromeLauncher.launch({ chromePath: CHROMIUM, chromeFlags: flags });
    try {
      const result = await lighthouse(
        server.url('/'),
        { port: chrome.port, output: 'html', onlyCategories: ['performance'], logLevel: 'error' },
        // The default configuration: a mobile phone, simulated slow 4G and a four times slower CPU.
        undefined,
      );
      const score = Math.round(result.lhr.categories.performance.score * 100);
      console.log(`run ${i + 1}: performance ${score}`);
      runs.push({ score, lhr: result.lhr, html: result.report });
    } finally {
      chrome.kill();
    }
  }
} finally {
  await server.close();
}

runs.sort((a, b) => a.score - b.score);
const median = runs[Math.floor(runs.length / 2)];
mkdirSync(REPORTS, { recursive: true });
writeFileSync(`${REPORTS}/report.html`, median.html);
writeFileSync(`${REPORTS}/report.json`, JSON.stringify(median.lhr, null, 1));

const { audits } = median.lhr;
console.log(
  `\nLighthouse ${median.lhr.lighthouseVersion}, mobile, Chromium ${median.lhr.environment.hostUserAgent.match(/Chrome\/([\d.]+)/)?.[1]}`,
);
console.log(`performance: ${median.score} (median of ${runs.map((r) => r.score).join(', ')})`);
for (const [id, name] of METRICS) {
  if (audits[id]) console.log(`  ${name.padEnd(26)} ${audits[id].displayValue ?? ''}`);
}
// What the median run says could be better, most costly first.
const flagged = Object.values(audits)
  .filter((a) => a.score !== null && a.score < 0.9 && ['metricSavings', 'numeric', 'binary'].includes(a.scoreDisplayMode))
  .filter((a) => !METRICS.some(([id]) => id === a.id));
if (flagged.length > 0) {
  console.log('\nflagged:');
  for (const a of flagged) console.log(`  ${a.id}: ${a.title}${a.displayValue ? ` (${a.displayValue})` : ''}`);
}
console.log(`\nreport: ${REPORTS}/report.html`);
