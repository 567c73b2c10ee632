// Two tabs of the app in one browser share its storage. A tab hears of the other's save at
// once and takes in what it changed, so no change made in one tab is lost because of the
// other: a change of the same setting is the later one's, changes of different settings all
// stay, whether the tabs save one after the other or at the same moment, and neither tab's
// writing to IndexedDB drops the other's change.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';

const suite = appSuite();

const journal = (app) =>
  app.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('tobrel-journal:')));

// Chromium gives a tab behind another hardly any frames: a swipe goes to the tab in front.
async function swipeIn(app, direction) {
  await app.page.bringToFront();
  await app.swipe(direction);
}

async function journalEmptied(app) {
  await app.until(async () => (await journal(app)).length === 0, { frames: false });
  assert.deepEqual(await journal(app), []);
}

// The frame that shows what the tab heard (the page's clock is held still between steps; the
// other tab's message comes in real time).
async function heard(app, name, text) {
  await app.page.bringToFront();
  await app.until(async () => (await app.text(name)) === text);
  assert.equal(await app.text(name), text, `${name} in the other tab`);
}

test('the tab that saved last wins, in either order', async () => {
  const first = await suite.open();
  const second = await first.openTab();
  await swipeIn(first, 'up');
  await first.hide();
  // The second tab heard of the first one's save: its swipe goes on from there.
  await heard(second, 'centerText', '5.75');
  await swipeIn(second, 'up');
  await second.hide();
  await second.waitForStoredFile('UserSettings.xml', '<Frequency>6<');
  await journalEmptied(first);
  await first.reload();
  assert.equal(await first.text('centerText'), '6');

  // Now the first tab (freshly loaded with 6) changes it again, last.
  await swipeIn(first, 'down');
  await swipeIn(first, 'down');
  await first.hide();
  await first.waitForStoredFile('UserSettings.xml', '<Frequency>5.5<');
  await second.reload();
  assert.equal(await second.text('centerText'), '5.5');
});

for (const firstSaves of [true, false]) {
  test(`changes of different settings in two tabs both stay, the ${firstSaves ? 'first' : 'second'} tab saving first`, async () => {
    const first = await suite.open();
    const second = await first.openTab();
    const [early, late] = firstSaves ? [first, second] : [second, first];
    await swipeIn(early, 'up');
    await early.hide();
    await heard(late, 'centerText', '5.75');
    await swipeIn(late, 'right');
    await late.hide();
    await late.waitForStoredFile('UserSettings.xml', '<Duration>360<');
    await late.waitForStoredFile('UserSettings.xml', '<Frequency>5.75<');
    await early.show();
    await heard(early, 'durationText', '06:00');
    await early.reload();
    assert.equal(await early.text('centerText'), '5.75');
    assert.equal(await early.text('durationText'), '06:00');
  });
}

test('changes of different settings in two tabs saved at the same moment both stay', async () => {
  const first = await suite.open();
  const second = await first.openTab();
  await swipeIn(first, 'up');
  await swipeIn(second, 'right');
  await Promise.all([first.hide(), second.hide()]);
  // Each tab takes in the other's change and, holding what the store lacks, saves it at once,
  // hidden as it is: no frame of either page runs meanwhile.
  await first.waitForStoredFile('UserSettings.xml', '<Duration>360<');
  await first.waitForStoredFile('UserSettings.xml', '<Frequency>5.75<');
  await journalEmptied(first);
  await first.reload();
  assert.equal(await first.text('centerText'), '5.75');
  assert.equal(await first.text('durationText'), '06:00');
});

test('a tab closed before IndexedDB had its change keeps it, though another tab writes meanwhile', async () => {
  const first = await suite.open();
  const second = await first.openTab();
  // Hold the tabs' storage lock, so that neither tab reaches IndexedDB until both have saved.
  await first.page.evaluate(() => {
    window.heldStorage = new Promise((held) => {
      navigator.locks.request('tobrel-storage', () => new Promise((release) => held(release)));
    });
    return window.heldStorage.then(() => true);
  });
  await swipeIn(first, 'up');
  await first.hide();
  await heard(second, 'centerText', '5.75');
  await swipeIn(second, 'up');
  await second.hide();
  await second.close();
  await first.page.evaluate(() => window.heldStorage.then((release) => release()));
  await first.waitForStoredFile('UserSettings.xml', '<Frequency>6<');
  await journalEmptied(first);
  await first.reload();
  assert.equal(await first.text('centerText'), '6');
});
