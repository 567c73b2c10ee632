// Sound offline: a first visit leaves every clip (each set's and the end sound) in the
// service worker's cache, so that the next visit plays a session with no network; a clip
// that is still missing offline is said once on screen.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { WEB_DIR } from './support/server.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();
const CLIPS = readdirSync(join(WEB_DIR, 'AudioClips')).filter((name) => name.endsWith('.mp3'));

// In the page: the clips the app's cache holds, by file name.
async function cachedClips() {
  await navigator.serviceWorker.ready;
  const names = (await caches.keys()).filter((name) => name.startsWith('tobrel-'));
  const clips = [];
  for (const name of names) {
    for (const request of await (await caches.open(name)).keys()) {
      const path = new URL(request.url).pathname;
      if (path.includes('/AudioClips/')) clips.push(path.substring(path.lastIndexOf('/') + 1));
    }
  }
  return clips.sort();
}

// In the page: takes the clips out of the app's cache, as an install that has not finished
// leaves it.
async function forgetClips() {
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    for (const request of await cache.keys()) if (request.url.includes('/AudioClips/')) await cache.delete(request);
  }
}

async function installed(app) {
  // The first visit's clips were fetched before the worker controlled the page: only its
  // install can have cached them.
  assert.deepEqual(await app.page.evaluate(cachedClips), [...CLIPS].sort());
}

test('a first visit leaves every clip in the cache, and the next visit plays offline', async () => {
  assert.ok(CLIPS.length > 4, 'the site has its clips');
  const app = await suite.open();
  await installed(app);
  await app.context.setOffline(true);
  await app.reload();
  await app.tap('startBttn');
  await app.advance(3000);
  const silent = app.consoleWarnings.filter((line) => line.includes('cannot be played'));
  assert.deepEqual(silent, []);
  assert.equal(await app.text('messageText'), '');
});

test('offline, clips still missing from the cache are said once on screen', async () => {
  const app = await suite.open();
  await installed(app);
  await app.page.evaluate(forgetClips);
  await app.context.setOffline(true);
  await app.reload();
  const said = 'A sound could not be loaded, perhaps for want of a connection: its phases stay silent.';
  // The failed fetch takes real time; the page's frames run as the test moves its clock.
  await app.until(async () => (await app.text('messageText')) === said);
  assert.equal(await app.text('messageText'), said);
  // Gone after its few seconds, it does not come back for the same failure.
  await app.advance(6000);
  await app.tap('startBttn');
  await app.advance(3000);
  assert.equal(await app.opacity('messageBox'), 0);
});
