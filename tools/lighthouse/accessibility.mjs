// Lighthouse's accessibility audit of the built web app as `make run` serves it, in Debian's
// Chromium, headless, as a phone: one user flow through the states a user meets, each audited
// where a user meets it: the launch (the welcome page over the main screen), the main screen,
// each mode with its first page, the gesture guide, the help and info pages, a running, locked
// and paused session, the settings panel and its pages, the journal, privacy and heart pages,
// the night display. Prints each state's score and the audits that cost it points;
// the flow's report is kept in build/lighthouse/. This measures, it does not test.
//   node tools/lighthouse/accessibility.mjs       build/web (or the site in LIGHTHOUSE_SITE)
import { mkdirSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import * as chromeLauncher from 'chrome-launcher';
import { startFlow } from 'lighthouse';
import puppeteer from 'puppeteer-core';

import { startServer } from '../web-server.mjs';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const SITE = process.env.LIGHTHOUSE_SITE ?? `${ROOT}build/web`;
const REPORTS = `${ROOT}build/lighthouse`;
const CHROMIUM = process.env.CHROME_PATH ?? '/usr/bin/chromium';
// Long enough for any slide or fade of the interface to end (they run on the page's clock).
const SETTLE_MS = 1500;

const server = await startServer({ root: SITE });
// Chromium's sandbox cannot start as root.
const flags = ['--headless=new', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];
const chrome = await chromeLauncher.launch({ chromePath: CHROMIUM, chromeFlags: flags });
let flowResult;
let html;
try {
  const browser = await puppeteer.connect({ browserURL: `http://127.0.0.1:${chrome.port}` });
  const page = await browser.newPage();
  const flow = await startFlow(page, { flags: { onlyCategories: ['accessibility'], logLevel: 'error' } });
  const widget = (name) => `[data-widget="${name}"]`;
  const settle = () => new Promise((ok) => setTimeout(ok, SETTLE_MS));
  // A press, then the state it leads to: `shown(...args)` is a test in the page that must hold
  // after it, so that each audit is of the state it is named after.
  const press = async (name, shown, ...args) => {
    await page.click(widget(name));
    await page.waitForFunction(shown, { timeout: 10000 }, ...args);
    await settle();
  };
  const trigger = (name, value) =>
    document.querySelector(`[data-widget="${name}"]`)?.getAttribute('data-trigger') === value;
  const attribute = (name, attr, value) =>
    document.querySelector(`[data-widget="${name}"]`)?.getAttribute(attr) === value;
  // In sight and not behind a dialog: the page it is on is in front.
  const usable = (name) => {
    const el = document.querySelector(`[data-widget="${name}"]`);
    return !!el && el.checkVisibility({ visibilityProperty: true }) && !el.closest('[inert]') && el.getBoundingClientRect().right <= window.innerWidth;
  };

  const settled = () => true;
  // A text panel's page opens, is audited as `name`, and closes by its centre button.
  const panelPage = async (name, panel = 'infoPanel') => {
    await page.waitForFunction(trigger, { timeout: 10000 }, panel, 'Open');
    await settle();
    await flow.snapshot({ name });
    await press(`${panel}CenterBttn`, trigger, panel, 'Close');
  };

  await flow.navigate(server.url('/'), { name: 'launch (welcome page)' });
  await page.waitForFunction(trigger, { timeout: 30000 }, 'infoPanel', 'Open');
  await settle();
  await flow.snapshot({ name: 'launch, settled' });
  await press('infoPanelCenterBttn', trigger, 'infoPanel', 'Close');
  await flow.snapshot({ name: 'main screen' });
  await press('normalModeButton', attribute, 'normalModeButton', 'aria-expanded', 'true');
  await flow.snapshot({ name: 'mode selector open' });
  // Each mode, with the page each shows the first time.
  await press('targetModeButton', settled);
  await panelPage('target mode page');
  await flow.snapshot({ name: 'target mode' });
  await press('targetModeButton', attribute, 'targetModeButton', 'aria-expanded', 'true');
  await press('advancedModeButton', settled);
  await panelPage('advanced mode page');
  await flow.snapshot({ name: 'advanced mode' });
  await press('advancedModeButton', attribute, 'advancedModeButton', 'aria-expanded', 'true');
  await press('normalModeButton', attribute, 'normalModeButton', 'aria-expanded', 'false');
  await press('helpLayerButton', usable, 'helpLayerFullScreenButton');
  await flow.snapshot({ name: 'gesture guide' });
  await press('helpLayerFullScreenButton', (name) => !!document.querySelector(`[data-widget="${name}"]`)?.disabled, 'helpLayerFullScreenButton');
  await press('helpButton', trigger, 'infoPanel', 'Open');
  await flow.snapshot({ name: 'help page 1' });
  await press('infoPanelRightBttn', settled);
  await panelPage('help page 2');
  await press('infoPanelButton', settled);
  await panelPage('info page');

  await press('startBttn', attribute, 'startBttnIcon', 'data-picture', 'pause');
  await flow.snapshot({ name: 'running session' });
  await press('lockButton', usable, 'unlockSlider');
  await flow.snapshot({ name: 'locked' });
  // The slider to its end by the keyboard (on a dimmed screen the first key only wakes it).
  await page.focus(widget('unlockSlider'));
  for (let key = 0; key < 3 && !(await page.evaluate(usable, 'startBttn')); key++) {
    await page.keyboard.press('End');
    await settle();
  }
  await press('startBttn', attribute, 'startBttnIcon', 'data-picture', 'play');
  await flow.snapshot({ name: 'paused' });

  await press('settingsButton', trigger, 'settingsPanelAnimator', 'Open');
  await flow.snapshot({ name: 'settings panel' });
  for (const [button, back, name] of [
    ['displayButton', 'displayBackButton', 'settings, display page'],
    ['audioButton', 'audioBackButton', 'settings, sound page'],
    ['vibrationsButton', 'vibrationsBackButton', 'settings, vibrations page'],
  ]) {
    await press(button, usable, back);
    await flow.snapshot({ name });
    await press(back, usable, button);
  }
  await press('settingsJournalButton', settled);
  await panelPage('journal page', 'journalPanel');
  await press('settingsButton', trigger, 'settingsPanelAnimator', 'Open');
  await press('privacyPolicyButton', settled);
  await panelPage('privacy policy', 'privacyPanel');
  await press('heartButton', usable, 'heartCloseButton');
  await flow.snapshot({ name: 'heart page' });
  await press('heartCloseButton', usable, 'nightDisplayButton');
  await press('nightDisplayButton', settled);
  await panelPage('night display page');
  await flow.snapshot({ name: 'night display' });

  flowResult = await flow.createFlowResult();
  html = await flow.generateReport();
  await browser.disconnect();
} finally {
  chrome.kill();
  await server.close();
}

mkdirSync(REPORTS, { recursive: true });
writeFileSync(`${REPORTS}/accessibility.html`, html);
writeFileSync(`${REPORTS}/accessibility.json`, JSON.stringify(flowResult, null, 1));

const first = flowResult.steps[0].lhr;
console.log(
  `Lighthouse ${first.lighthouseVersion}, accessibility, Chromium ${first.environment.hostUserAgent.match(/Chrome\/([\d.]+)/)?.[1]}`,
);
for (const { name, lhr } of flowResult.steps) {
  const score = Math.round(lhr.categories.accessibility.score * 100);
  console.log(`${name.padEnd(28)} ${score}`);
  // What cost it points: each failed audit with the elements it names.
  for (const ref of lhr.categories.accessibility.auditRefs) {
    const audit = lhr.audits[ref.id];
    if (ref.weight === 0 || audit.score === null || audit.score === 1) continue;
    console.log(`  ${audit.id}: ${audit.title}`);
    for (const item of audit.details?.items ?? []) console.log(`    ${item.node?.selector ?? ''} ${item.node?.explanation ?? ''}`);
  }
}
console.log(`\nreport: ${REPORTS}/accessibility.html`);
