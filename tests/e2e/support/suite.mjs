// What every browser test file shares: one server and one browser for the file, and a
// fresh app (new context, empty storage) for each test, closed after it.
import { after, afterEach, before } from 'node:test';

import { TobrelApp } from './app.mjs';
import { launchBrowser, newPhonePage } from './browser.mjs';
import { startServer } from './server.mjs';

// One server and one browser for the file: `server` and `browser` are there once it starts.
export function browserSuite() {
  const held = { server: null, browser: null };
  before(async () => {
    held.server = await startServer();
    held.browser = await launchBrowser();
  });
  after(async () => {
    await held.browser?.close();
    await held.server?.close();
  });
  return held;
}

export function appSuite() {
  const held = browserSuite();
  const opened = [];
  afterEach(async () => {
    await Promise.all(opened.splice(0).map((app) => app.close()));
  });
  return {
    get server() {
      return held.server;
    },
    get browser() {
      return held.browser;
    },
    async open(options) {
      const app = await TobrelApp.open(held.browser, held.server, options);
      opened.push(app);
      return app;
    },
    // The app loaded as a visitor loads it the first time: a fresh page on the real clock that
    // nothing drives (its context closed after the test).
    async visit(options) {
      const session = await newPhonePage(held.browser, held.server.origin, options);
      opened.push(session.context);
      await session.page.goto(held.server.url('/'));
      return session.page;
    },
  };
}
