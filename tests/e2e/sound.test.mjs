// The guidance sounds in the browser: a started session sounds at once, a pause and the
// sound button silence it, the end of the session plays the end sound, and the page
// downloads only the clips of the chosen sound set.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { clipStarts, holdClips, lagAfterPress, listenScript, outputLevel, SILENT, waitForOutput } from './support/listen.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();

function open() {
  return suite.open({ initScripts: [listenScript] });
}

test('a session sounds within 200 ms of the first press, and the pause silences it', async (t) => {
  const app = await open();
  assert.ok((await outputLevel(app)) <= SILENT, 'nothing sounds before a press');

  await app.tap('startBttn');
  assert.notEqual(await waitForOutput(app, { sounding: true, timeoutMs: 1000 }), null, 'the session makes no sound');
  // From the press to the moment its first sound reaches the speakers.
  const lag = await lagAfterPress(app);
  t.diagnostic(`first sound ${lag?.toFixed(0)} ms after the press`);
  assert.ok(lag !== null && lag < 200, `the first sound came ${lag} ms after the press`);

  await app.tap('startBttn');
  // The quick fade is planned on the audio clock, which runs in real time whatever the page's
  // clock does: 0.4 s of it.
  await app.advance(500);
  assert.notEqual(await waitForOutput(app, { sounding: false, timeoutMs: 800 }), null, 'the pause leaves sound');
  assert.deepEqual(app.consoleErrors, []);
});

test('the sound button silences a running session and brings the sound back', async () => {
  const app = await open();
  const button = app.widget('audioSwitchButton');
  assert.equal(await button.getAttribute('aria-pressed'), 'true');
  await app.tap('startBttn');
  await app.advance(300);
  assert.notEqual(await waitForOutput(app, { sounding: true, timeoutMs: 1000 }), null);

  await app.tap('audioSwitchButton');
  assert.match(await button.locator('img').getAttribute('src'), /sound_off/);
  assert.equal(await button.getAttribute('aria-pressed'), 'false');
  await app.advance(500);
  assert.notEqual(await waitForOutput(app, { sounding: false, timeoutMs: 800 }), null, 'sound off leaves sound');

  await app.tap('audioSwitchButton');
  assert.match(await button.locator('img').getAttribute('src'), /sound_on/);
  assert.notEqual(await waitForOutput(app, { sounding: true, timeoutMs: 1000 }), null, 'sound on stays silent');
});

test('the end of the session plays the end sound', async () => {
  const app = await open();
  await app.tap('startBttn');
  // The default session lasts five minutes; the guidance has faded two seconds after it.
  await app.advance(302000);
  assert.equal(await app.text('counterText'), '05:00');
  // The end sound is the one clip of 6.5 s. It follows the last clip's fade on the audio clock,
  // in real time: up to its 1.2 s.
  let starts = await clipStarts(app);
  for (let waited = 0; waited < 2000 && Math.abs(starts.at(-1) - 6.55) >= 0.06; waited += 50) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    starts = await clipStarts(app);
  }
  assert.ok(Math.abs(starts.at(-1) - 6.55) < 0.06, `the last clip started lasts ${starts.at(-1)} s`);
  assert.equal(starts.filter((seconds) => Math.abs(seconds - 6.55) < 0.06).length, 1);
  assert.notEqual(await waitForOutput(app, { sounding: true, timeoutMs: 1000 }), null, 'no end sound');
});

test('every phase change plays the next clip of the chosen sound set', async () => {
  const app = await open();
  // The singing bowls, chosen in the list of the settings panel's Audio page (its change
  // event, as a finger makes it).
  for (const button of ['settingsButton', 'audioButton']) {
    await app.tap(button);
    await app.advance(400);
  }
  await app.widget('soundsetDropdown').evaluate((el) => {
    el.selectedIndex = 1;
    el.dispatchEvent(new Event('change', { bubbles: true }));
  });
  await app.tap('audioBackButton');
  await app.advance(400);
  await app.tap('settingsCloseButton');
  await app.advance(400);
  await app.tap('startBttn');
  // Halfway through the fifth phase of 5.45 s. The sound is planned ahead on the audio clock,
  // which runs in real time while the page's clock stands still between steps: from the middle
  // of a phase, its clip has started 2.7 s ago and the next one is 2.7 s away, however slowly
  // the test goes on.
  await app.advance(Math.round(4.5 * 5455));
  const starts = await clipStarts(app);
  assert.equal(starts.length, 5, `clips started: ${starts}`);
  // Every guidance clip lasts 18.6 s (it fills the longest phase at 3 breaths per minute); the
  // bowls' are told by their requests.
  for (const seconds of starts) assert.ok(Math.abs(seconds - 18.57) < 0.06, `clips of ${starts} s`);
  const clips = app.requests.filter((path) => path.includes('/AudioClips/bowl_'));
  assert.deepEqual([...new Set(clips)].sort(), ['/AudioClips/bowl_in.mp3', '/AudioClips/bowl_out.mp3']);
});

test('a clip still loading when the clocks part starts once', async () => {
  const app = await suite.open({ initScripts: [listenScript, holdClips] });
  await app.tap('startBttn');
  // The page's clock runs faster than the audio clock: at every frame the coming phases are put
  // on the audio clock again, while their clips load.
  await app.advance(1000);
  await app.page.evaluate(() => window.releaseClips());
  // The page's clock stands still from now on; the audio clock runs on: the first phase's clip
  // starts late, once, and the second phase's about 4.5 s later, once. The third is 5.5 s
  // further on.
  let starts = [];
  for (let waited = 0; waited < 8000 && starts.length < 2; waited += 50) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    starts = await clipStarts(app);
  }
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.equal((await clipStarts(app)).length, 2);
});

// (The service worker caches every clip when it installs, for offline sessions: the page's
// own requests are those the set makes.)
test('only the clips of the chosen sound set are downloaded', async () => {
  const app = await open();
  await app.tap('startBttn');
  await app.advance(6000);
  const clips = app.pageRequests.filter((path) => path.includes('/AudioClips/')).map((path) => path.split('/').pop());
  assert.deepEqual([...new Set(clips)].sort(), ['end_session.mp3', 'tone_in.mp3', 'tone_out.mp3']);
});

test('a clip that cannot be loaded leaves its phase silent, told once, and the session goes on', async () => {
  const app = await suite.open({ initScripts: [listenScript], missing: ['/AudioClips/tone_out.mp3'] });
  await app.tap('startBttn');
  assert.notEqual(await waitForOutput(app, { sounding: true, timeoutMs: 1000 }), null, 'the first phase is silent');
  // Four phase changes: the exhalations' clip is missing, the inhalations' is not.
  await app.advance(11000);
  await app.advance(11000);
  const told = app.consoleWarnings.filter((line) => line.includes('tone_out.mp3'));
  assert.equal(told.length, 1, told.join('\n'));
  assert.match(told[0], /cannot be played/);
  assert.match(await app.text('counterText'), /^00:2\d$/, 'the session ran on');
  // The browser's own line about the failed request is all.
  assert.deepEqual(
    app.consoleErrors.filter((line) => !line.startsWith('Failed to load resource')),
    [],
  );
});
