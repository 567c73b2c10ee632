// The first visit: the page comes up with the default session, in English, without an
// error and without reaching any other origin.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { stringOf } from './support/strings.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();

test('the page loads with no console error and no request outside its origin', async () => {
  const app = await suite.open();
  // The offline copy is part of loading: wait until the service worker has installed.
  await app.page.evaluate(() => navigator.serviceWorker.ready);
  await app.advance(1000);
  assert.deepEqual(app.consoleErrors, []);
  assert.deepEqual(app.foreignRequests, []);
});

test('the main screen shows the default session in English', async () => {
  const app = await suite.open();
  await app.advance(100);
  assert.equal(await app.text('centerText'), '5.5');
  assert.equal(await app.text('centerLabelText'), stringOf('English', 'freqlabel'));
  assert.equal(await app.text('durationText'), '05:00');
  assert.equal(await app.text('counterText'), '00:00');
  assert.equal(await app.text('unlockLabel'), stringOf('English', 'label_unlock'));
  // Stop and share belong to a paused or finished session.
  assert.equal(await app.widget('stopBttn').isHidden(), true);
  assert.equal(await app.widget('shareBttn').isHidden(), true);
  assert.equal(await app.widget('startBttn').isEnabled(), true);
});
