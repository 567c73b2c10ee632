// The practice journal in the browser: a session of a minute or more is kept on the device and
// shows on the journal page (a dialog, in both languages, its charts named for a screen reader);
// it survives a reload and a closed tab, exports as a CSV file, and is deleted only once the
// user confirms.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';

const suite = appSuite();

const HEADER =
  'start,plannedSeconds,actualSeconds,completed,mode,startFrequency,endFrequency,inhale,exhale,ratio,soundSet';

// A finger on the background wakes the controls, which a running session has dimmed.
async function wake(app) {
  const { width, height } = app.page.viewportSize();
  await app.finger.drag({ x: 0.4 * width, y: 0.6 * height }, { x: 0, y: 0 }, 0, { holdMs: 16 });
  await app.advance(400);
}

// A session of `seconds`, paused then stopped.
async function practise(app, seconds) {
  await app.tap('startBttn');
  await app.advance(seconds * 1000);
  await wake(app);
  await app.tap('startBttn');
  await app.tap('stopBttn');
}

async function openJournal(app) {
  await app.tap('journalButton');
  await app.advance(400);
  assert.equal(await app.panelOpen('journalPanel'), true);
}

test('a session shows on the journal page, a dialog whose charts have words', async () => {
  const app = await suite.open();
  await practise(app, 65);
  await openJournal(app);
  assert.equal(await app.widget('journalPanel').getAttribute('role'), 'dialog');
  assert.equal(await app.text('journalTitle'), 'Practice journal');
  assert.match(await app.text('journalSession0'), /: 1\u00a0minute, Normal, 5\.5 a minute, stopped$/);
  assert.equal(await app.widget('journalSession1').isVisible(), false);
  assert.equal(await app.widget('journalEmptyText').isVisible(), false);
  // The week chart is a picture named by its numbers; its bars are not read one by one.
  const chart = app.widget('journalWeekChart');
  assert.equal(await chart.getAttribute('role'), 'img');
  assert.match(await chart.getAttribute('aria-label'), /^Minutes per day this week: Monday \d+, Tuesday \d+, .*Sunday \d+\.$/);
  assert.match(await chart.getAttribute('aria-label'), / 1[,.]/);
  // Drawn as bars: the day with a minute has the highest, in the breather's colour.
  const bars = await app.page.evaluate(() =>
    [...document.querySelectorAll('[data-widget^="journalDayBar"]')].map((bar) => ({
      height: bar.getBoundingClientRect().height,
      color: getComputedStyle(bar).backgroundColor,
    })),
  );
  const tallest = Math.max(...bars.map((b) => b.height));
  assert.ok(tallest > 50, `the tallest bar is ${tallest} px high`);
  assert.equal(bars.filter((b) => b.height === tallest).length, 1);
  const breather = await app.widget('journalWeekChart').evaluate((el) => getComputedStyle(el).color);
  assert.equal(bars[0].color, breather);
  assert.match(
    await app.widget('journalWeeksChart').getAttribute('aria-label'),
    /^Minutes per week, from the oldest to this week: 0, 0, 0, 0, 0, 0, 0, 1\.$/,
  );
  // The focus is in the dialog, and Escape closes it.
  assert.match((await app.focusedWidget()) ?? '', /^journal/);
  await app.page.keyboard.press('Escape');
  await app.advance(400);
  assert.equal(await app.panelOpen('journalPanel'), false);
  // So does the back gesture, which leaves the app where it was.
  const appUrl = app.page.url();
  await openJournal(app);
  await app.page.goBack();
  await app.advance(400);
  assert.equal(await app.panelOpen('journalPanel'), false);
  assert.equal(app.page.url(), appUrl);
  assert.deepEqual(app.consoleErrors, []);
});

test('the journal page in French, opened from the settings', async () => {
  const app = await suite.open({ locale: 'fr-FR' });
  await practise(app, 61);
  await app.tap('settingsButton');
  await app.advance(600);
  await app.tap('settingsJournalButton');
  await app.advance(600);
  assert.equal(await app.panelOpen('journalPanel'), true);
  assert.equal(await app.text('journalTitle'), 'Journal de pratique');
  assert.equal(await app.text('journalStreakText'), 'Série en cours\u00a0: 0\u00a0jour. Plus longue série\u00a0: 0\u00a0jour.');
  assert.match(await app.text('journalSession0'), / à \d\d:\d\d\u00a0: 1\u00a0minute, Normal, 5,5 par minute, interrompue$/);
  assert.match(await app.widget('journalWeekChart').getAttribute('aria-label'), /^Minutes par jour cette semaine\u00a0: lundi /);
  assert.equal(await app.text('journalPanelLeftBttnText'), 'Exporter');
});

test('the journal survives a reload and a closed tab', async () => {
  const app = await suite.open();
  await practise(app, 62);
  await app.reload();
  await openJournal(app);
  assert.match(await app.text('journalSession0'), /: 1\u00a0minute,/);
  await app.tap('journalPanelCenterBttn');

  // A second session left running as the tab goes away: kept as it stood.
  await app.tap('startBttn');
  await app.advance(90000);
  await app.hide();
  const tab = await app.openTab();
  await app.page.close();
  await openJournal(tab);
  assert.match(await tab.text('journalSession0'), /: 2\u00a0minutes, Normal, 5\.5 a minute, stopped$/);
  assert.match(await tab.text('journalSession1'), /: 1\u00a0minute,/);
});

test('the export downloads the whole journal as CSV', async () => {
  const app = await suite.open();
  await practise(app, 61);
  await openJournal(app);
  const download = app.page.waitForEvent('download');
  await app.tap('journalPanelLeftBttn');
  const file = await download;
  assert.match(file.suggestedFilename(), /^Tobrel-journal-\d{4}-\d\d-\d\d\.csv$/);
  const text = await new Promise((ok, fail) => {
    file
      .createReadStream()
      .then((stream) => {
        let data = '';
        stream.on('data', (chunk) => (data += chunk));
        stream.on('end', () => ok(data));
        stream.on('error', fail);
      }, fail);
  });
  const lines = text.trim().split('\n');
  assert.equal(lines[0], HEADER);
  assert.equal(lines.length, 2);
  assert.match(lines[1], /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d,300,61,false,Normal,5\.5,5\.5,5\.4545455,5\.4545455,1,soundset_tone$/);
  await app.advance(100);
  assert.equal(await app.text('messageText'), 'Journal exported.');
});

test('where the browser shares files, the export is shared as a file', async () => {
  const app = await suite.open({
    initScripts: [
      () => {
        navigator.canShare = (data) => Array.isArray(data?.files);
        navigator.share = (data) => {
          window.sharedFiles = data.files;
          return Promise.resolve();
        };
      },
    ],
  });
  await practise(app, 61);
  await openJournal(app);
  await app.tap('journalPanelLeftBttn');
  const shared = await app.page.evaluate(async () =>
    Promise.all((window.sharedFiles ?? []).map(async (f) => ({ name: f.name, type: f.type, text: await f.text() }))),
  );
  assert.equal(shared.length, 1);
  assert.equal(shared[0].type, 'text/csv');
  assert.equal(shared[0].text.split('\n')[0], HEADER);
  assert.match(shared[0].text.split('\n')[1], /,61,false,Normal,/);
});

test("another tab's sessions show on this tab's journal page", async () => {
  const first = await suite.open();
  const second = await first.openTab();
  // The second tab has read its journal (empty) before the first keeps a session.
  await second.page.bringToFront();
  await openJournal(second);
  await second.tap('journalPanelCenterBttn');
  await first.page.bringToFront();
  await practise(first, 61);
  await second.page.bringToFront();
  // The other tab's save comes in real time: the page is opened again until it shows it.
  await second.until(
    async () => {
      await openJournal(second);
      if (await second.widget('journalSession0').isVisible()) return true;
      await second.tap('journalPanelCenterBttn');
      return false;
    },
    { frames: false },
  );
  assert.match(await second.text('journalSession0'), /: 1\u00a0minute, Normal, 5\.5 a minute, stopped$/);
});

test('deleting asks first, in a dialog that Escape and the back gesture close before the page', async () => {
  const app = await suite.open();
  await practise(app, 61);
  await openJournal(app);
  await app.tap('journalPanelRightBttn');
  await app.advance(400);
  assert.equal(await app.panelOpen('journalQuestion'), true);
  assert.equal(await app.widget('journalQuestion').getAttribute('role'), 'alertdialog');
  assert.equal(await app.text('journalQuestionText'), 'Delete the whole journal? This cannot be undone.');
  assert.match((await app.focusedWidget()) ?? '', /^journalQuestion/);
  // Escape cancels the question, not the page.
  await app.page.keyboard.press('Escape');
  await app.advance(400);
  assert.equal(await app.panelOpen('journalQuestion'), false);
  assert.equal(await app.panelOpen('journalPanel'), true);
  assert.equal(await app.widget('journalSession0').isVisible(), true);
  // So does the back gesture, and the next one closes the page, not the app.
  const appUrl = app.page.url();
  await app.tap('journalPanelRightBttn');
  await app.advance(400);
  await app.page.goBack();
  await app.advance(400);
  assert.equal(await app.panelOpen('journalQuestion'), false);
  assert.equal(await app.panelOpen('journalPanel'), true);
  await app.page.goBack();
  await app.advance(400);
  assert.equal(await app.panelOpen('journalPanel'), false);
  assert.equal(app.page.url(), appUrl);

  await openJournal(app);
  await app.tap('journalPanelRightBttn');
  await app.advance(400);
  await app.tap('journalQuestionRightBttn');
  await app.advance(400);
  assert.equal(await app.panelOpen('journalQuestion'), false);
  assert.equal(await app.widget('journalEmptyText').isVisible(), true);
  assert.equal(await app.widget('journalSession0').isVisible(), false);
  assert.equal(await app.text('messageText'), 'Journal deleted.');
  await app.reload();
  await openJournal(app);
  assert.equal(await app.widget('journalEmptyText').isVisible(), true);
});
