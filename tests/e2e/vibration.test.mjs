// Vibration cues in an Android browser: the end of each inhalation and exhalation and the
// end of the session reach navigator.vibrate with the lengths of the settings.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ANDROID_USER_AGENT } from './support/browser.mjs';
import { vibrations, vibrationScript } from './support/listen.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();

const IPHONE =
  'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1';

test('phase ends and the session end vibrate for their lengths on Android', async () => {
  const app = await suite.open({ userAgent: ANDROID_USER_AGENT, initScripts: [vibrationScript] });
  await app.tap('startBttn');
  // The default rhythm: 5.5 breaths a minute, an inhalation and an exhalation of 5.45 s each.
  await app.advance(5600);
  assert.deepEqual(await vibrations(app), [[100]]);
  await app.advance(5500);
  assert.deepEqual(await vibrations(app), [[100], [200]]);
  await app.advance(290000);
  // The end of the session: a 300 ms wait (a pulse of nothing, then 300 ms off), then three
  // 300 ms pulses 300 ms apart.
  assert.deepEqual((await vibrations(app)).at(-1), [0, 300, 300, 300, 300, 300, 300]);
  assert.deepEqual(app.consoleErrors, []);
});

test('an iPhone, whose browser cannot vibrate, runs its cues silently', async () => {
  const app = await suite.open({
    userAgent: IPHONE,
    initScripts: [
      () => {
        delete window.Navigator.prototype.vibrate;
      },
    ],
  });
  assert.equal(await app.page.evaluate(() => 'vibrate' in navigator), false);
  await app.tap('startBttn');
  await app.advance(301000);
  assert.equal(await app.text('counterText'), '05:00');
  assert.deepEqual(app.consoleErrors, []);
});
