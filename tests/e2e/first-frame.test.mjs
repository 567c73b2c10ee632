// The first frame: before the WebAssembly has arrived the page already shows its final
// layout (the HTML and the style sheet hold it), so that the core's first frame moves nothing.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';

const suite = appSuite();

// With the controls and displays the page hides until the core shows them (the gesture guide's
// veil, the rhythm's side values and the bar of the steady part, the quit control a tab has not).
const WIDGETS = ['startBttn', 'lockButton', 'counterText', 'durationText', 'progressBar', 'centerText', 'breather',
  'breatherMin', 'breatherMax', 'quitButton', 'steadyDurBar', 'leftText', 'leftLabelText', 'rightText',
  'rightLabelText', 'helpLayerBackground'];

// Where each widget is drawn, rounded to the pixel, and whether it is drawn at all.
function boxes(page) {
  return page.evaluate((names) => {
    const out = {};
    for (const name of names) {
      const el = document.querySelector(`[data-widget="${name}"]`);
      const r = el.getBoundingClientRect();
      const style = getComputedStyle(el);
      out[name] = {
        box: [r.x, r.y, r.width, r.height].map(Math.round),
        drawn: style.visibility !== 'hidden' && style.display !== 'none',
        background: getComputedStyle(document.querySelector('[data-widget="mainBackground"]')).backgroundColor,
      };
    }
    return out;
  }, WIDGETS);
}

// The page without its program, on a first visit: what a visitor sees while the WebAssembly
// loads. (A page beside an open app would get the program from its service worker.)
function firstFrame() {
  return suite.visit({ missing: ['/tobrel.wasm'] });
}

test('the page paints its final layout before the core has run', async () => {
  const app = await suite.open();
  const ready = await boxes(app.page);
  const page = await firstFrame();
  const first = await boxes(page);
  for (const name of WIDGETS) assert.deepEqual(first[name], ready[name], name);
  for (const name of ['stopBttn', 'shareBttn']) {
    assert.equal(await page.locator(`[data-widget="${name}"]`).isDisabled(), true, name);
  }
});

// A text in the first frame, even a space or generated content, makes it look up a font first,
// which takes milliseconds before anything shows.
test('the first frame shows no text', async () => {
  const texts = await (await firstFrame()).evaluate(() => {
    const found = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const range = document.createRange();
      range.selectNodeContents(node);
      if (range.getClientRects().length > 0) found.push(`"${node.data}" in ${node.parentElement.className}`);
    }
    for (const el of document.body.querySelectorAll('*')) {
      for (const pseudo of ['::before', '::after']) {
        const content = getComputedStyle(el, pseudo).content;
        if (content !== 'none' && content !== 'normal' && el.checkVisibility()) found.push(`${pseudo} of ${el.className}`);
      }
    }
    return found;
  });
  assert.deepEqual(texts, []);
});

// The largest paint is the first frame's: the breather (its light is a picture), not one of the
// texts or pictures that come later. Read on a first visit, the welcome page open.
test('the breather of the first frame stays the largest contentful paint', async () => {
  const page = await suite.visit();
  await page.waitForFunction(() => document.querySelector('[data-widget="centerText"]').textContent !== '');
  await page.waitForTimeout(1000);
  const largest = await page.evaluate(
    () =>
      new Promise((resolve) => {
        new PerformanceObserver((list) => {
          const entry = list.getEntries().at(-1);
          resolve({ widget: entry.element?.dataset.widget, time: entry.startTime });
        }).observe({ type: 'largest-contentful-paint', buffered: true });
      }),
  );
  const firstPaint = await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime);
  assert.deepEqual(largest, { widget: 'breatherImage', time: firstPaint });
});
