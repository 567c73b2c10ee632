// The heart-rate strap in the browser, through a test double of Web Bluetooth whose
// notifications carry the real bytes: connecting, the live figures on the main screen, a lost
// strap tried again, a browser without Web Bluetooth, and a whole resonance test on the
// page's accelerated clock.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { installStrap, removeBluetooth } from './support/bluetooth.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();

async function connected(app) {
  await app.tap('heartButton');
  assert.equal(await app.panelOpen('heartPanel'), true);
  await app.tap('heartConnectButton');
  await app.advance(100);
  assert.equal(await app.text('heartStatusText'), 'Heart-rate strap connected.');
}

// A beat a second at 60 per minute, as the strap notifies it.
async function beats(app, seconds, rr = 1000) {
  for (let i = 0; i < seconds; i++) {
    await app.page.evaluate((rr) => window.testStrap.notifyBeats(60000 / rr, [rr]), rr);
    await app.advance(1000);
  }
}

test('a connected strap shows its rate, trace and swing under the rhythm, dimmed with it', async () => {
  const app = await suite.open({ initScripts: [installStrap] });
  assert.equal(await app.widget('heartHUD').isVisible(), false);
  await connected(app);
  assert.equal(await app.page.evaluate(() => window.testStrap.requests), 1);
  await app.tap('heartCloseButton');
  await beats(app, 5);
  assert.equal(await app.widget('heartHUD').isVisible(), true);
  assert.equal(await app.text('heartRateText'), '60\u00a0bpm');
  assert.equal(await app.widget('heartHUD').getAttribute('aria-label'), 'Heart rate 60 beats per minute');
  assert.match(await app.widget('heartTrace').getAttribute('d'), /^M[\d. ]+ L/);
  // The figures sit in the rhythm's group: they dim with it.
  assert.equal(await app.widget('heartHUD').evaluate((el) => el.closest('[data-widget="freqHUD"]') !== null), true);
  await app.tap('startBttn');
  await app.advance(7000);
  assert.equal(await app.opacity('freqHUD'), 0);
});

test('during a session the trace is redrawn at most once a second, by its path alone', async () => {
  const app = await suite.open({ initScripts: [installStrap] });
  await connected(app);
  await app.tap('heartCloseButton');
  await app.tap('startBttn');
  await app.page.evaluate(() => {
    window.heartWrites = { path: 0, other: 0 };
    new MutationObserver((records) => {
      for (const r of records) {
        if (r.type === 'attributes' && r.attributeName === 'd') window.heartWrites.path++;
        else window.heartWrites.other++;
      }
    }).observe(document.querySelector('[data-widget="heartHUD"]'), {
      attributes: true,
      subtree: true,
      characterData: true,
      childList: true,
    });
  });
  // Two notifications a second, for twenty seconds.
  for (let i = 0; i < 40; i++) {
    await app.page.evaluate(() => window.testStrap.notifyBeats(60, [500]));
    await app.advance(500);
  }
  const writes = await app.page.evaluate(() => window.heartWrites);
  assert.ok(writes.path >= 10 && writes.path <= 21, `the path was written ${writes.path} times in 20 s`);
  // The figures' texts change with the beats, not with the frames.
  assert.ok(writes.other <= 3 * 40, `${writes.other} other writes for 40 notifications`);
});

test('a lost strap is told and connected again, and the session goes on', async () => {
  const app = await suite.open({ initScripts: [installStrap] });
  await connected(app);
  await app.tap('heartCloseButton');
  await app.tap('startBttn');
  await beats(app, 3);
  await app.page.evaluate(() => {
    window.testStrap.refuse(1);
    window.testStrap.drop();
  });
  await app.advance(100);
  assert.equal(await app.text('messageText'), 'Heart-rate strap lost: trying to connect it again…');
  // The first try fails, the second finds it.
  await app.advance(6500);
  assert.equal(await app.page.evaluate(() => window.testStrap.connections), 3);
  assert.equal(await app.text('messageText'), 'Heart-rate strap connected again.');
  assert.equal(await app.page.evaluate(() => window.testStrap.requests), 1, 'no new choice asked of the user');
  assert.match(await app.widget('startBttnIcon').getAttribute('src'), /pause/, 'the session still runs');
  assert.equal(await app.page.evaluate(() => window.testStrap.notifyBeats(60, [1000])), true);
});

test('a browser without Web Bluetooth says it cannot connect a sensor', async () => {
  const app = await suite.open({ initScripts: [removeBluetooth] });
  await app.tap('heartButton');
  assert.equal(await app.widget('heartConnectButton').isVisible(), false);
  assert.equal(
    await app.text('heartStatusText'),
    'This browser cannot connect a heart-rate sensor. Use Chrome on Android or on a computer.',
  );
  assert.equal(await app.widget('resonanceTestButton').isDisabled(), true);
});

test('a whole resonance test on accelerated time names the rhythm the heart swings widest at', async () => {
  const app = await suite.open({ initScripts: [installStrap] });
  await connected(app);
  await app.page.evaluate(() => window.testStrap.startHeart({ resonance: 5 }));
  await app.tap('resonanceTestButton');
  assert.equal(await app.panelOpen('heartPanel'), false, 'the breather shows');
  assert.equal(await app.text('centerText'), '6.5');
  // Five blocks of two minutes and four pauses of 15 s.
  for (let t = 0; t < 5 * 120 + 4 * 15 + 5; t += 10) await app.advance(10000);
  assert.equal(await app.panelOpen('heartPanel'), true, 'the result shows');
  assert.match(await app.text('resonanceBestText'), /^Your resonance rhythm: 5\u00a0breaths per minute\./);
  assert.equal(await app.text('resonanceRate3'), '5');
  assert.equal(await app.widget('resonanceBar3').getAttribute('aria-valuenow'), '100');
  assert.equal(await app.text('centerText'), '5.5', "the user's own rhythm is back");
  await app.tap('resonanceUseButton');
  assert.equal(await app.text('centerText'), '5');
  // The result is kept on the device.
  await app.reload();
  await app.tap('heartButton');
  assert.equal(await app.widget('resonanceResult').isVisible(), true);
  assert.match(await app.text('resonanceBestText'), /^Your resonance rhythm: 5\u00a0breaths per minute\./);
  assert.deepEqual(app.consoleErrors, []);
});
