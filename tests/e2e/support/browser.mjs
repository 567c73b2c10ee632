// The browser fixture: Debian's Chromium through playwright-core, a phone-shaped context
// per test (so each test starts with empty storage), and a record of what a page must
// never do: log an error or reach outside the app's own origin.
import { chromium } from 'playwright-core';

const CHROMIUM = process.env.TOBREL_CHROMIUM ?? '/usr/bin/chromium';
// TOBREL_CPU_SLOWDOWN=N runs the pages' scripts N times slower (Chromium's CPU throttling), as
// on a slow phone or a loaded machine: a test that passes only on a fast one shows there.
const CPU_SLOWDOWN = Number(process.env.TOBREL_CPU_SLOWDOWN ?? 1);

// A mid-size phone held upright.
export const PHONE = {
  viewport: { width: 390, height: 844 },
  screen: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

// The user agent of Chrome on an Android phone: the platform whose vibrations take lengths.
export const ANDROID_USER_AGENT =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36';

export function launchBrowser() {
  // Chromium's sandbox cannot start as root.
  const asRoot = process.getuid?.() === 0;
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: asRoot ? ['--no-sandbox'] : [],
  });
}

// A fresh phone context with a page whose console errors and warnings, uncaught exceptions
// and requests (to the app's origin by path, to other origins whole) are collected. Requests
// made by the app's service worker count too, since they are the context's; `pageRequests`
// holds the page's own alone. `userAgent`
// makes the phone another one; `initScripts` run in the page before the app; `missing`
// lists paths of the site that fail to load; `viewport` gives the phone another screen size.
export async function newPhonePage(
  browser,
  origin,
  { locale = 'en-US', userAgent, initScripts = [], missing = [], viewport } = {},
) {
  const screen = viewport ? { viewport, screen: viewport } : {};
  const context = await browser.newContext({ ...PHONE, ...screen, locale, ...(userAgent ? { userAgent } : {}) });
  for (const script of initScripts) await context.addInitScript(script);
  for (const path of missing) await context.route(`${origin}${path}`, (route) => route.abort());
  const consoleErrors = [];
  const consoleWarnings = [];
  const foreignRequests = [];
  const requests = [];
  context.on('request', (request) => {
    const url = new URL(request.url());
    // data: and blob: addresses are made inside the page and never touch the network.
    if (url.protocol === 'data:' || url.protocol === 'blob:') return;
    if (url.origin !== origin) foreignRequests.push(request.url());
    else requests.push(url.pathname);
  });
  const page = watchedPage(await context.newPage(), { consoleErrors, consoleWarnings });
  await slowDown(page);
  // The page's own requests to the app's origin, without its service worker's.
  const pageRequests = [];
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.origin === origin) pageRequests.push(url.pathname);
  });
  return { context, page, consoleErrors, consoleWarnings, foreignRequests, requests, pageRequests };
}

// A page whose console errors and uncaught exceptions go to `consoleErrors`, its console
// warnings to `consoleWarnings`.
export function watchedPage(page, { consoleErrors, consoleWarnings }) {
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
    if (message.type() === 'warning') consoleWarnings.push(message.text());
  });
  page.on('pageerror', (error) => consoleErrors.push(`uncaught: ${error.message}`));
  return page;
}

// The page's scripts at the speed TOBREL_CPU_SLOWDOWN asks for.
export async function slowDown(page) {
  if (CPU_SLOWDOWN > 1) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  }
}
