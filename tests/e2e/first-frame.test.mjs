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

test('the page paints its final layout before the core has run', async () => {
  const app = await suite.open();
  const ready = await boxes(app.page);
  // The same page without its program: what a visitor sees while the WebAssembly loads.
  const page = await app.context.newPage();
  await page.route('**/tobrel.wasm', (route) => route.abort());
  await page.goto(app.page.url());
  const first = await boxes(page);
  for (const name of WIDGETS) assert.deepEqual(first[name], ready[name], name);
  for (const name of ['stopBttn', 'shareBttn']) {
    assert.equal(await page.locator(`[data-widget="${name}"]`).isDisabled(), true, name);
  }
});
