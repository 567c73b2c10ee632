// What every browser test file shares: one server and one browser for the file, and a
// fresh app (new context, empty storage) for each test, closed after it.
import { after, afterEach, before } from 'node:test';

import { TobrelApp } from './app.mjs';
import { launchBrowser, newPhonePage } from './browser.mjs';
import { startServer } from './server.mjs';

export function appSuite() {
  let server;
  let browser;
  const opened = [];
  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
  });
  afterEach(async () => {
    await Promise.all(opened.splice(0).map((app) => app.close()));
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
  return {
    async open(options) {
      const app = await TobrelApp.open(browser, server, options);
      opened.push(app);
      return app;
    },
    // The app loaded as a visitor loads it the first time: a fresh page on the real clock that
    // nothing drives (its context closed after the test).
    async visit(options) {
      const session = await newPhonePage(browser, server.origin, options);
      opened.push(session.context);
      await session.page.goto(server.url('/'));
      return session.page;
    },
  };
}
