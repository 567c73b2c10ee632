// Tobrel opened in a phone page, as a test sees it: widgets found by data-widget, the
// page's clock held still between steps and moved on only by the test, a finger for
// swipes, and the page sent to the background the way the browser does it.
import { newPhonePage, slowDown, watchedPage } from './browser.mjs';
import { Finger, swipe } from './touch.mjs';

const FRAME_MS = 16;
const READY_TIMEOUT_MS = 20000;
const PAUSE_AHEAD_MS = 1000;
// How long a test waits for what comes in real time (another tab, IndexedDB, the network): long
// enough for a slow or loaded machine; only a test that fails waits that long.
const SETTLE_TIMEOUT_MS = 20000;

export class TobrelApp {
  constructor({
    context,
    page,
    consoleErrors,
    consoleWarnings,
    foreignRequests,
    requests,
    pageRequests = [],
    ownsContext = true,
  }) {
    this.context = context;
    this.ownsContext = ownsContext;
    this.page = page;
    this.consoleErrors = consoleErrors;
    this.consoleWarnings = consoleWarnings;
    this.foreignRequests = foreignRequests;
    this.requests = requests;
    this.pageRequests = pageRequests;
  }

  // A new phone context (empty storage) with the app loaded and its clock paused; the
  // options are those of newPhonePage. The first launch greets with the welcome page:
  // closed with its OK button unless `keepWelcome` is given.
  static async open(browser, server, { keepWelcome = false, ...options } = {}) {
    const app = new TobrelApp(await newPhonePage(browser, server.origin, options));
    await app.page.clock.install();
    await app.page.goto(server.url('/'));
    await app.#ready();
    app.finger = await Finger.on(app.page);
    if (!keepWelcome) await app.tap('infoPanelCenterBttn');
    return app;
  }

  // The app loads again after its stored file `name` was changed (`from` replaced by `to`)
  // while it was away, as an older version of the app would have left it. The page leaves
  // for another file of the site (leaving saves) and the change is made from there.
  async reloadWithStoredFileEdited(name, from, to) {
    const edited = await this.reloadAfterVisit(journalEditedFile, { name, from, to });
    if (!edited) throw new Error(`no stored ${name} with "${from}"`);
  }

  // The app loads again after `work(arg)` ran in a page of the site without the app (its
  // connections to the stores closed), as another program of the browser would change them;
  // returns what `work` gave.
  async reloadAfterVisit(work, arg) {
    const appUrl = this.page.url();
    await this.page.clock.resume();
    await this.page.goto(new URL('manifest.webmanifest', appUrl).href);
    const result = await this.page.evaluate(work, arg);
    await this.page.goto(appUrl);
    await this.#ready();
    return result;
  }

  // Whether the text panel NAME is open (its "Open" trigger fired last).
  async panelOpen(name) {
    return (await this.widget(name).getAttribute('data-trigger')) === 'Open';
  }

  // The app in a second tab of the same browser: the same storage, its own page and clock.
  async openTab() {
    const { context, consoleErrors, consoleWarnings, foreignRequests, requests } = this;
    const page = watchedPage(await context.newPage(), this);
    await slowDown(page);
    const shared = { context, consoleErrors, consoleWarnings, foreignRequests, requests };
    const tab = new TobrelApp({ ...shared, page, ownsContext: false });
    await page.clock.install();
    await page.goto(this.page.url());
    await tab.#ready();
    tab.finger = await Finger.on(page);
    return tab;
  }

  close() {
    return this.ownsContext ? this.context.close() : this.page.close();
  }

  // The core has run: it gives the breather its scale and the centre slot its text.
  // Loading takes real time, so the clock runs freely until then, and stops after.
  async #ready() {
    await this.page.waitForFunction(
      () =>
        document.querySelector('[data-widget="breather"]')?.style.transform !== '' &&
        document.querySelector('[data-widget="centerText"]')?.textContent !== '',
      null,
      { timeout: READY_TIMEOUT_MS },
    );
    // The core shows its first state before its first frame, and that frame only starts what
    // launch set moving (the mode selector's first fold). Were the jump below that first frame,
    // the fold would stay near its start; so the first frame runs now. The clock may run (a
    // first load) or be paused already (a second tab: the clock is the context's).
    await this.advance(FRAME_MS);
    // The jump leaves room for the time the pause takes to arrive; at most one frame runs in it.
    const now = await this.page.evaluate(() => Date.now());
    await this.page.clock.pauseAt(now + PAUSE_AHEAD_MS);
  }

  // Loads the page again, in the same context: what a user sees on coming back later.
  async reload() {
    await this.page.clock.resume();
    await this.page.reload();
    await this.#ready();
  }

  widget(name) {
    return this.page.locator(`[data-widget="${name}"]`);
  }

  text(name) {
    return this.widget(name).textContent();
  }

  // The opacity the core gave a widget (1 until it gives one).
  opacity(name) {
    return this.widget(name).evaluate((el) => Number(el.style.opacity || 1));
  }

  // The widget that holds the keyboard's focus, by name.
  focusedWidget() {
    return this.page.evaluate(() => document.activeElement?.closest('[data-widget]')?.dataset.widget);
  }

  // The breather's scale as it shows (its transform's scale times its designed size), and
  // the size it is drawn at, by the page's clock. The animations the core hands the page
  // start at page times but play on the document's timeline, which runs in real time while the
  // test holds the page's clock: for the reading they are put at the page's moment, then back.
  async breather() {
    return this.widget('breather').evaluate((el) => {
      const animations = el.getAnimations().filter((a) => a.startTime !== null);
      const played = animations.map((a) => a.currentTime);
      for (const a of animations) a.currentTime = performance.now() - a.startTime;
      const width = el.getBoundingClientRect().width;
      const shown = new DOMMatrixReadOnly(getComputedStyle(el).transform).a;
      animations.forEach((a, i) => (a.currentTime = played[i]));
      return { scale: Math.round(shown * Number(el.dataset.scaleBase) * 100) / 100, width };
    });
  }

  // The scale the core gave a limit outline.
  scaleOf(name) {
    return this.widget(name).evaluate((el) => Number(el.style.getPropertyValue('--scale')));
  }

  // Moves the page's clock on; the app runs one frame per 16 ms.
  advance(ms) {
    return this.page.clock.runFor(ms);
  }

  // A finger tap on a control, then a frame for the app to answer it.
  async tap(name) {
    await this.widget(name).tap();
    await this.advance(FRAME_MS);
  }

  swipe(direction) {
    return swipe(this.finger, direction);
  }

  // The page goes to the background (another app or tab comes to the front), as the
  // browser tells it: the visibility state turns hidden and visibilitychange is fired. A
  // hidden page gets no animation frames, so no frame follows.
  hide() {
    return this.#setVisible(false);
  }

  // The page comes to the front again.
  show() {
    return this.#setVisible(true);
  }

  #setVisible(visible) {
    return this.page.evaluate((visible) => {
      Object.defineProperty(document, 'visibilityState', {
        configurable: true,
        get: () => (visible ? 'visible' : 'hidden'),
      });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => !visible });
      document.dispatchEvent(new Event('visibilitychange'));
    }, visible);
  }

  // Waits until `check()` holds, for what comes in real time from outside the page's clock
  // (another tab's message, IndexedDB, the network), with a frame of the page every 20 ms of it
  // unless `frames` is false, so that the app shows what came. After `timeout` ms it gives up:
  // the caller's assertion tells what is missing.
  async until(check, { timeout = SETTLE_TIMEOUT_MS, frames = true } = {}) {
    const deadline = Date.now() + timeout;
    while (!(await check()) && Date.now() < deadline) {
      await new Promise((ok) => setTimeout(ok, 20));
      if (frames) await this.advance(FRAME_MS);
    }
  }

  // Waits until the app's data folder in IndexedDB holds a file `name` whose text
  // contains `part`: written there, it survives the page.
  async waitForStoredFile(name, part, { timeout } = {}) {
    const stored = () => this.page.evaluate(storedFileContains, { name, part });
    await this.until(stored, { timeout, frames: false });
    if (!(await stored())) throw new Error(`no stored ${name} with "${part}"`);
  }
}

// In the page: the text of the stored file `name` (its latest save: in the journal, else in
// IndexedDB) with `from` replaced by `to`, put where the app restores a save from at its
// next load (the save journal); false if there is no such file with `from`.
async function journalEditedFile({ name, from, to }) {
  const journalled = Object.keys(localStorage).find((k) => k.startsWith('tobrel-journal:') && k.endsWith(`/${name}`));
  if (journalled) {
    const text = localStorage.getItem(journalled);
    localStorage.setItem(journalled, text.replace(from, to));
    return text.includes(from);
  }
  const read = (request) =>
    new Promise((ok, fail) => {
      request.onsuccess = () => ok(request.result);
      request.onerror = () => fail(request.error);
    });
  for (const { name: dbName } of await indexedDB.databases()) {
    const db = await read(indexedDB.open(dbName));
    try {
      for (const store of db.objectStoreNames) {
        const keys = await read(db.transaction(store, 'readonly').objectStore(store).getAllKeys());
        const key = keys.find((k) => typeof k === 'string' && k.endsWith(`/${name}`));
        if (key === undefined) continue;
        const entry = await read(db.transaction(store, 'readonly').objectStore(store).get(key));
        const text = new TextDecoder().decode(entry.contents);
        localStorage.setItem(`tobrel-journal:${key}`, text.replace(from, to));
        return text.includes(from);
      }
    } finally {
      db.close();
    }
  }
  return false;
}

// In the page: whether any IndexedDB store holds a file record (a path key, a `contents`
// byte array) for a file `name` whose text contains `part`.
async function storedFileContains({ name, part }) {
  const read = (request) =>
    new Promise((ok, fail) => {
      request.onsuccess = () => ok(request.result);
      request.onerror = () => fail(request.error);
    });
  for (const { name: dbName } of await indexedDB.databases()) {
    const db = await read(indexedDB.open(dbName));
    try {
      for (const store of db.objectStoreNames) {
        const keys = await read(db.transaction(store, 'readonly').objectStore(store).getAllKeys());
        const key = keys.find((k) => typeof k === 'string' && k.endsWith(`/${name}`));
        if (key === undefined) continue;
        const entry = await read(db.transaction(store, 'readonly').objectStore(store).get(key));
        if (entry?.contents && new TextDecoder().decode(entry.contents).includes(part)) return true;
      }
    } finally {
      db.close();
    }
  }
  return false;
}
