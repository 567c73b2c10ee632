// Settings outlive the page: a user swipes, switches to another app (the page goes to the
// background, where the app saves), and finds the same settings when the page loads again.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';

const suite = appSuite();

test('swiped settings survive going to the background and a reload', async () => {
  const app = await suite.open();
  await app.swipe('up');
  await app.swipe('right');
  assert.equal(await app.text('centerText'), '5.75');
  assert.equal(await app.text('durationText'), '06:00');

  await app.hide();
  await app.waitForStoredFile('UserSettings.xml', '5.75');
  await app.reload();

  assert.equal(await app.text('centerText'), '5.75');
  assert.equal(await app.text('durationText'), '06:00');
});

test('a reload right after a swipe keeps it', async () => {
  const app = await suite.open();
  await app.swipe('up');
  assert.equal(await app.text('centerText'), '5.75');
  // Leaving saves, though the page never turned hidden and IndexedDB had no time.
  await app.reload();
  assert.equal(await app.text('centerText'), '5.75');
});

test('once IndexedDB holds the settings, the save journal is emptied', async () => {
  const app = await suite.open();
  await app.swipe('up');
  await app.hide();
  await app.waitForStoredFile('UserSettings.xml', '5.75');
  const journal = () =>
    app.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('tobrel-journal:')));
  await app.until(async () => (await journal()).length === 0, { frames: false });
  assert.deepEqual(await journal(), []);
});

test('a session running when the page goes to the background is paused on return', async () => {
  const app = await suite.open();
  await app.tap('startBttn');
  await app.advance(2500);
  const counter = await app.text('counterText');
  await app.hide();
  await app.show();
  await app.advance(3000);
  assert.equal(await app.text('counterText'), counter);
  assert.match(await app.widget('startBttnIcon').getAttribute('src'), /play/);
  assert.equal(await app.widget('stopBttn').isVisible(), true);
});
