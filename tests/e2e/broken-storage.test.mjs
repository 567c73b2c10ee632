// Stores that fail the way browsers' stores do: a localStorage that throws on every call,
// one that throws while the journal is cleared, no store at all, a database of a newer
// version, damaged records in IndexedDB. The app starts every time, keeps what it can, says
// what it cannot, and saves a change within a second without waiting for the page to hide.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';

const suite = appSuite();

// In the page, before the app: the listed localStorage calls throw, as a corrupt storage file
// makes them.
function throwingLocalStorage(calls) {
  const fail = () => {
    throw new DOMException('The storage file is corrupt', 'UnknownError');
  };
  for (const call of calls) {
    if (call === 'length') Object.defineProperty(Storage.prototype, 'length', { get: fail });
    else Storage.prototype[call] = fail;
  }
}

// In the page, before the app: neither store may be used (as in some private modes).
function noStorageAtAll() {
  const refuse = () => {
    throw new DOMException('The user denied permission to access the database', 'SecurityError');
  };
  Object.defineProperty(window, 'localStorage', { get: refuse });
  IDBFactory.prototype.open = refuse;
}

// In a page of the site: opens the app's database at `version` (a newer app raising it) and
// damages the settings file's record as `damage` says: 'mode' takes its mode away, 'folder'
// makes it a folder. The journal goes, so that IndexedDB alone holds the settings.
async function inDatabase({ damage, version }) {
  const path = '/data/UserSettings.xml';
  const done = (request) =>
    new Promise((ok, fail) => {
      request.onsuccess = () => ok(request.result);
      request.onerror = () => fail(request.error);
    });
  for (const key of Object.keys(localStorage)) if (key.startsWith('tobrel-journal:')) localStorage.removeItem(key);
  const db = await done(indexedDB.open('/data', version));
  try {
    const store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
    if (damage === 'mode') {
      const entry = await done(store.get(path));
      delete entry.mode;
      await done(store.put(entry, path));
    } else if (damage === 'folder') {
      await done(store.put({ timestamp: new Date(), mode: 16877 }, path));
    }
    return db.version;
  } finally {
    db.close();
  }
}

async function swipeAndHide(app, direction) {
  await app.swipe(direction);
  await app.hide();
}

test('a localStorage that throws on every call keeps neither the app from starting nor IndexedDB from saving', async () => {
  const calls = ['getItem', 'setItem', 'removeItem', 'key', 'clear', 'length'];
  const app = await suite.open({ initScripts: [{ content: `(${throwingLocalStorage})(${JSON.stringify(calls)})` }] });
  assert.equal(await app.text('centerText'), '5.5');
  await swipeAndHide(app, 'up');
  await app.waitForStoredFile('UserSettings.xml', '<Frequency>5.75<');
  await app.reload();
  assert.equal(await app.text('centerText'), '5.75');
  assert.deepEqual(app.consoleErrors, []);
});

test('a removeItem that throws while IndexedDB is written lets every later save through', async () => {
  const app = await suite.open({ initScripts: [{ content: `(${throwingLocalStorage})(["removeItem"])` }] });
  await swipeAndHide(app, 'up');
  await app.waitForStoredFile('UserSettings.xml', '<Frequency>5.75<');
  await app.show();
  await swipeAndHide(app, 'up');
  await app.waitForStoredFile('UserSettings.xml', '<Frequency>6<');
  assert.deepEqual(app.consoleErrors, []);
});

// In the page, before the app: IndexedDB refuses to open.
function noIndexedDB() {
  IDBFactory.prototype.open = () => {
    throw new DOMException('The user denied permission to access the database', 'SecurityError');
  };
}

test('without IndexedDB the journal in localStorage keeps the settings, and nothing needs saying', async () => {
  const app = await suite.open({ initScripts: [noIndexedDB] });
  assert.equal(await app.text('messageText'), '');
  await swipeAndHide(app, 'up');
  await app.reload();
  assert.equal(await app.text('centerText'), '5.75');
  assert.equal(await app.text('messageText'), '');
  assert.deepEqual(app.consoleErrors, []);
});

test('with no store at all the app starts and says once that the settings cannot be kept', async () => {
  const app = await suite.open({ initScripts: [noStorageAtAll] });
  const said = 'In this browser mode your settings cannot be kept once the page is closed.';
  assert.equal(await app.text('messageText'), said);
  await app.swipe('up');
  assert.equal(await app.text('centerText'), '5.75');
  // The toast goes after its few seconds and does not come back in this page.
  await app.advance(6000);
  await app.swipe('up');
  await app.advance(2000);
  assert.equal(await app.opacity('messageBox'), 0);
  assert.deepEqual(app.consoleErrors, []);
});

test('settings in a database of a newer version are read, and saved again without losing it', async () => {
  const app = await suite.open();
  await swipeAndHide(app, 'up');
  await app.waitForStoredFile('UserSettings.xml', '<Frequency>5.75<');
  // A newer app raised the database's version; then the app was rolled back.
  const version = await app.reloadAfterVisit(inDatabase, { damage: 'none', version: 22 });
  assert.equal(version, 22);
  assert.equal(await app.text('centerText'), '5.75');
  await app.show();
  await swipeAndHide(app, 'up');
  await app.waitForStoredFile('UserSettings.xml', '<Frequency>6<');
  const kept = await app.page.evaluate(
    () =>
      new Promise((ok) => {
        const request = indexedDB.open('/data');
        request.onsuccess = () => {
          ok(request.result.version);
          request.result.close();
        };
      }),
  );
  assert.equal(kept, 22);
  // (The page of the site visited meanwhile has no icon: its 404 is not the app's.)
  const said = [...app.consoleErrors, ...app.consoleWarnings];
  assert.ok(!said.some((line) => /TypeError|uncaught/.test(line)), said.join('\n'));
  assert.ok(app.consoleWarnings.some((line) => line.includes('newer version')), 'the console says why');
});

test('a stored record without a mode is repaired, keeps its settings, and saving goes on', async () => {
  const app = await suite.open();
  await swipeAndHide(app, 'up');
  await app.waitForStoredFile('UserSettings.xml', '<Frequency>5.75<');
  await app.reloadAfterVisit(inDatabase, { damage: 'mode', version: 21 });
  assert.equal(await app.text('centerText'), '5.75');
  assert.ok(app.consoleWarnings.some((line) => line.includes('repaired')), 'the repair is logged');
  await app.show();
  await swipeAndHide(app, 'up');
  await app.waitForStoredFile('UserSettings.xml', '<Frequency>6<');
});

test('a folder stored where the settings file belongs is moved aside, said, and saving goes on', async () => {
  const app = await suite.open();
  await app.hide();
  await app.waitForStoredFile('UserSettings.xml', '<Frequency>5.5<');
  await app.reloadAfterVisit(inDatabase, { damage: 'folder', version: 21 });
  assert.equal(await app.text('messageText'), 'Your settings could not be read: the default settings are in use.');
  await app.show();
  await swipeAndHide(app, 'up');
  await app.waitForStoredFile('UserSettings.xml', '<Frequency>5.75<');
  const aside = await app.page.evaluate(
    () =>
      new Promise((ok) => {
        const request = indexedDB.open('/data');
        request.onsuccess = () => {
          const keys = request.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
          keys.onsuccess = () => ok(keys.result);
        };
      }),
  );
  assert.ok(aside.includes('/data/UserSettings.damaged-1.xml'), aside.join(', '));
});

test('a change is saved within a second, though the page never turns hidden', async () => {
  const app = await suite.open();
  await app.swipe('up');
  await app.advance(1100);
  // Killed now, the browser would leave IndexedDB holding the change.
  await app.waitForStoredFile('UserSettings.xml', '<Frequency>5.75<');
});
