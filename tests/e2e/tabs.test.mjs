// Two tabs of the app in one browser share its storage: whichever saves last is what the
// next load finds, and neither tab's writing to IndexedDB drops the other's change.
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
  for (let i = 0; i < 100 && (await journal(app)).length > 0; i++) await app.page.waitForTimeout(20);
  assert.deepEqual(await journal(app), []);
}

test('the tab that saved last wins, in either order', async () => {
  const first = await suite.open();
  const second = await first.openTab();
  await swipeIn(first, 'up');
  await first.hide();
  await swipeIn(second, 'down');
  await second.hide();
  await second.waitForStoredFile('UserSettings.xml', '5.25');
  await journalEmptied(first);
  await first.reload();
  assert.equal(await first.text('centerText'), '5.25');

  // Now the first tab (freshly loaded with 5.25) changes it again, last.
  await swipeIn(first, 'up');
  await swipeIn(first, 'up');
  await first.hide();
  await first.waitForStoredFile('UserSettings.xml', '5.75');
  await second.reload();
  assert.equal(await second.text('centerText'), '5.75');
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
  await swipeIn(second, 'down');
  await second.hide();
  await second.close();
  await first.page.evaluate(() => window.heldStorage.then((release) => release()));
  await first.waitForStoredFile('UserSettings.xml', '5.25');
  await journalEmptied(first);
  await first.reload();
  assert.equal(await first.text('centerText'), '5.25');
});
