// The frame loop sleeps at rest, and every host event that reaches the core wakes it, so that
// what the event changed shows at once: a share's outcome, a decoded clip, a storage answer
// (another tab's save), a media event (an action of the system's media controls).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';

const suite = appSuite();
const WAKE_TIMEOUT_MS = 15000;

// From now on the page counts the animation frames the app asks for.
function countFrameRequests(app) {
  return app.page.evaluate(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.frameRequests = 0;
    window.requestAnimationFrame = (callback) => {
      window.frameRequests++;
      return request(callback);
    };
  });
}

// Whether the loop asked for a frame since counting began, waiting for it a while (the event
// comes on the real clock, not the page's paused one).
async function woke(app) {
  try {
    await app.page.waitForFunction(() => window.frameRequests > 0, null, { timeout: WAKE_TIMEOUT_MS });
    return true;
  } catch {
    return false;
  }
}

// The loop is asleep once what moves has settled: the clock moves on and no frame is asked for.
async function expectAsleep(app) {
  await app.advance(3000);
  await countFrameRequests(app);
  await app.advance(2000);
  assert.equal(await app.page.evaluate(() => window.frameRequests), 0, 'the loop sleeps');
}

test("a share's outcome that comes while the loop sleeps shows at the next frame", async () => {
  const app = await suite.open();
  // A clipboard that takes its time, as a real one may: the test says when it is done.
  await app.page.evaluate(() => {
    delete Navigator.prototype.share;
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: () => new Promise((done) => (window.copied = done)) },
    });
  });
  await app.tap('startBttn');
  await app.advance(1000);
  await app.tap('startBttn');
  await app.tap('shareBttn');
  await expectAsleep(app);
  await app.page.evaluate(() => window.copied());
  assert.equal(await woke(app), true);
  await app.advance(16);
  assert.equal(await app.text('messageText'), 'Text copied to the clipboard.');
  await app.advance(300);
  assert.equal(await app.opacity('messageBox'), 1);
});

// The page's fetches of the sound clips wait until the test lets them go.
function holdClips() {
  const fetch = window.fetch.bind(window);
  const held = [];
  window.releaseClips = () => held.splice(0).forEach((go) => go());
  window.fetch = (input, init) =>
    String(input?.url ?? input).includes('AudioClips/')
      ? new Promise((go) => held.push(go)).then(() => fetch(input, init))
      : fetch(input, init);
}

test('a clip decoded while the loop sleeps wakes it', async () => {
  const app = await suite.open({ initScripts: [holdClips] });
  await expectAsleep(app);
  await app.page.evaluate(() => window.releaseClips());
  assert.equal(await woke(app), true);
});

test("another tab's save, heard while this tab's loop sleeps, shows at its next frame", async () => {
  const first = await suite.open();
  const second = await first.openTab();
  await second.page.bringToFront();
  await expectAsleep(second);
  await first.page.bringToFront();
  await first.swipe('up');
  await first.hide(); // going to the background saves
  assert.equal(await woke(second), true);
  await second.page.bringToFront();
  await second.advance(16);
  assert.equal(await second.text('centerText'), '5.75');
});

// Keeps the handlers the page gives the system's media controls (the lock screen's play...).
function keepMediaHandlers() {
  window.mediaHandlers = {};
  navigator.mediaSession.setActionHandler = (action, handler) => {
    window.mediaHandlers[action] = handler;
  };
}

test("a media control's action while the loop sleeps wakes it and acts at its next frame", async () => {
  const app = await suite.open({ initScripts: [keepMediaHandlers] });
  await expectAsleep(app);
  await app.page.evaluate(() => window.mediaHandlers.play());
  assert.equal(await woke(app), true);
  await app.advance(16);
  assert.equal(await app.widget('startBttnIcon').getAttribute('data-picture'), 'pause');
});
