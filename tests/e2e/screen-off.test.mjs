// Breathing with the screen off: the sound page's switch, a hidden page that goes on or
// pauses, the lock screen's media controls, and sound planned on the audio clock that plays on
// time while the page's scripts are held up.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { listenScript } from './support/listen.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();

// Keeps the handlers the page gives the system's media controls, and what it shows there.
function mediaSessionScript() {
  window.tobrelMedia = { handlers: {}, metadata: null, state: 'none', position: null };
  const session = navigator.mediaSession;
  session.setActionHandler = (action, handler) => {
    window.tobrelMedia.handlers[action] = handler;
  };
  session.setPositionState = (position) => {
    window.tobrelMedia.position = position ?? null;
  };
  Object.defineProperty(session, 'metadata', {
    configurable: true,
    get: () => window.tobrelMedia.metadata,
    set: (value) => {
      window.tobrelMedia.metadata = value && { title: value.title, artist: value.artist };
    },
  });
  Object.defineProperty(session, 'playbackState', {
    configurable: true,
    get: () => window.tobrelMedia.state,
    set: (value) => {
      window.tobrelMedia.state = value;
    },
  });
}

function open() {
  return suite.open({ initScripts: [listenScript, mediaSessionScript] });
}

async function openSoundPage(app) {
  for (const button of ['settingsButton', 'audioButton']) {
    await app.tap(button);
    await app.advance(400);
  }
}

async function closeSettings(app) {
  await app.tap('audioBackButton');
  await app.advance(400);
  await app.tap('settingsCloseButton');
  await app.advance(400);
}

async function guideWithScreenOff(app) {
  await openSoundPage(app);
  await app.widget('screenOffGuidanceToggle').tap();
  await app.advance(16);
  await closeSettings(app);
}

test('the sound page offers to keep guiding with the screen off, and says when it cannot', async () => {
  const app = await open();
  await openSoundPage(app);
  const toggle = app.widget('screenOffGuidanceToggle');
  assert.equal(await app.text('label_screen_off_guidance'), 'Keep guiding with the screen off');
  assert.equal(await toggle.isChecked(), false);
  assert.match(await app.text('screenOffGuidanceNote'), /^The session goes on, guided by sound/);
  await toggle.tap();
  await app.advance(16);
  assert.equal(await toggle.isChecked(), true);
  await closeSettings(app);
  // With the sound off the row says why it does nothing.
  await app.tap('audioSwitchButton');
  await openSoundPage(app);
  assert.match(await app.text('screenOffGuidanceNote'), /^No effect while the sound is off/);
  await closeSettings(app);
  await app.waitForStoredFile('UserSettings.xml', '<GuideWithScreenOff>true</GuideWithScreenOff>');
});

test('a hidden page pauses the session, unless the switch keeps it guiding', async () => {
  for (const guide of [false, true]) {
    const app = await open();
    if (guide) await guideWithScreenOff(app);
    await app.tap('startBttn');
    await app.advance(2000);
    await app.hide();
    await app.advance(20000);
    await app.show();
    await app.advance(100);
    assert.equal(await app.text('counterText'), guide ? '00:22' : '00:02', `switch ${guide}`);
    assert.match(await app.widget('startBttnIcon').getAttribute('src'), guide ? /pause/ : /play/);
    await app.close();
  }
});

test("the lock screen's play, pause and stop act like the start and stop controls", async () => {
  const app = await open();
  const media = () => app.page.evaluate(() => window.tobrelMedia);
  const act = async (action) => {
    await app.page.evaluate((action) => window.tobrelMedia.handlers[action](), action);
    await app.advance(100);
  };
  assert.deepEqual(Object.keys((await media()).handlers).sort(), ['pause', 'play', 'stop']);
  await act('play');
  await app.advance(2000);
  let shown = await media();
  assert.equal(shown.state, 'playing');
  assert.deepEqual(shown.metadata, { title: 'Tobrel', artist: '5.5 breaths per minute · 04:58 left' });
  // The system moves the position on by itself from the one given with the text.
  assert.equal(shown.position.duration, 300);
  assert.equal(shown.position.playbackRate, 1);
  assert.ok(Math.abs(shown.position.position - 2) < 0.05, `position ${shown.position.position}`);
  await act('pause');
  shown = await media();
  assert.equal(shown.state, 'paused');
  assert.match(await app.widget('startBttnIcon').getAttribute('src'), /play/);
  await act('play');
  assert.match(await app.widget('startBttnIcon').getAttribute('src'), /pause/);
  await act('stop');
  assert.equal(await app.text('counterText'), '00:00');
  assert.equal((await media()).state, 'none');
  assert.equal((await media()).position, null);
});

// The page's scripts held up for seconds (a throttled or frozen page): the clips planned on the
// audio clock start when planned all the same.
test('with the page hidden and its scripts blocked, the phases sound on time', async () => {
  const app = await open();
  await guideWithScreenOff(app);
  await app.page.clock.resume();
  await app.tap('startBttn');
  await new Promise((resolve) => setTimeout(resolve, 500));
  await app.hide();
  // A busy loop of 6.5 s: no timer, no frame, no event of the page runs meanwhile.
  await app.page.evaluate(() => {
    const from = performance.now();
    while (performance.now() - from < 6500);
  });
  const plans = await app.page.evaluate(() =>
    window.tobrelClipPlans.filter((plan) => !plan.off).sort((a, b) => a.when - b.when),
  );
  // The first clip starts as the press reaches the page; the next ones were planned ahead, a
  // phase apart: 60 / 5.5 / 2 seconds.
  assert.ok(plans.length >= 3, `clips planned: ${JSON.stringify(plans)}`);
  const gap = plans[2].when - plans[1].when;
  assert.ok(Math.abs(gap - 60 / 5.5 / 2) < 0.002, `the third phase sounded ${gap} s after the second`);
  const heard = await app.page.evaluate(() => window.tobrelClipStarts().length);
  assert.ok(heard >= 2, `${heard} clips started while the page was blocked`);
});
