// The frame loop sleeps at rest, and every host event that reaches the core wakes it, so that
// what the event changed shows at once: a share's outcome, a decoded clip, a storage answer
// (another tab's save), a media event (an action of the system's media controls).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { holdClips } from './support/listen.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();
const WAKE_TIMEOUT_MS = 5000;

// From now on the page counts the animation frames the app asks for.
function countFrameRequests(app) {
  return app.page.evaluate(() => {
    window.frameRequests = 0;
    if (window.frameRequestsCounted) return;
    window.frameRequestsCounted = true;
    const request = window.requestAnimationFrame.bind(window);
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
// What the page still awaits on the real clock (a clip decoded, a storage answer, the other
// tab's first save) rightly wakes it for a frame, on a slow machine even after the app's own
// motion has settled: such a round is let pass, and the loop must then sleep within a few.
async function expectAsleep(app) {
  let requests = 0;
  for (let round = 0; round < 5; ++round) {
    await app.advance(3000);
    await countFrameRequests(app);
    await app.advance(2000);
    requests = await app.page.evaluate(() => window.frameRequests);
    if (requests === 0) return;
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  assert.equal(requests, 0, 'the loop sleeps');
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
