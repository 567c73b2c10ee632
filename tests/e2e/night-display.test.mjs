// The night display in a dark room: at the top of each inhale the breather covers the screen,
// but as a soft glow, and the texts over it stay readable (4.5:1 at least), in every colour.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';

const suite = appSuite();
const FRAME_MS = 16;
const SETTLE_MS = 1200;
// The texts of the top of the screen that the grown breather lies under.
const TEXTS = ['centerText', 'centerLabelText', 'counterText', 'durationText'];

// In the page: the breather's light as it shows over the black background (its colour scaled
// by its group's opacity) and, for each text, whether the breather's disc covers it and its
// contrast with it, the text's colour mixed with the breather by the text's own opacity and
// its groups'.
function contrastsOverTheBreather(names) {
  const channels = (css) => css.match(/[\d.]+/g).map(Number);
  const linear = (v) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
  const luminance = ([r, g, b]) => 0.2126 * linear(r / 255) + 0.7152 * linear(g / 255) + 0.0722 * linear(b / 255);
  const widget = (name) => document.querySelector(`[data-widget="${name}"]`);
  const opacityOf = (el) => {
    let opacity = 1;
    for (let e = el; e; e = e.parentElement) opacity *= Number(getComputedStyle(e).opacity);
    return opacity;
  };
  const tint = channels(getComputedStyle(widget('breatherImage')).getPropertyValue('--tint'));
  const shown = tint.slice(0, 3).map((c) => c * opacityOf(widget('breatherImage')));
  const disc = widget('breather').getBoundingClientRect();
  const [cx, cy, radius] = [disc.left + disc.width / 2, disc.top + disc.height / 2, disc.width / 2];
  const result = { breatherLuminance: luminance(shown), texts: {} };
  for (const name of names) {
    const el = widget(name);
    const box = el.getBoundingClientRect();
    const corners = [box.left, box.right].flatMap((x) => [box.top, box.bottom].map((y) => [x, y]));
    const covered = corners.every(([x, y]) => Math.hypot(x - cx, y - cy) <= radius);
    const [r, g, b, a = 1] = channels(getComputedStyle(el).color);
    const alpha = a * opacityOf(el);
    const ink = [r, g, b].map((c, i) => c * alpha + shown[i] * (1 - alpha));
    const [hi, lo] = [luminance(ink), luminance(shown)].sort((x, y) => y - x);
    result.texts[name] = { covered, contrast: Math.round(((hi + 0.05) / (lo + 0.05)) * 100) / 100 };
  }
  return result;
}

test('the night breather glows softly and the texts over it stay readable, in every colour', async () => {
  const app = await suite.open();
  const press = async (name) => {
    await app.tap(name);
    await app.advance(SETTLE_MS);
  };
  // The first night display shows its help page.
  await press('nightDisplayButton');
  await press('infoPanelCenterBttn');
  // The brightest colours of the palette: cyan (the default), yellow, white.
  for (const colour of [0, 4, 6]) {
    await press('settingsButton');
    await press('displayButton');
    await press(`breatherSwatch${colour}`);
    await press('displayBackButton');
    await press('settingsCloseButton');
    await app.tap('startBttn');
    // A touch halfway through the inhale keeps the controls up past its top.
    await app.advance(3000);
    await app.finger.drag({ x: 60, y: 600 }, { x: 0, y: 0 }, 0);
    // Up to the top of the inhale (5.5 breaths a minute: 5.45 s), where the breather is
    // largest, and no further: the exhale shrinks it again.
    let seen;
    for (let waited = 0; waited < 3000; waited += FRAME_MS * 4) {
      await app.advance(FRAME_MS * 4);
      seen = await app.page.evaluate(contrastsOverTheBreather, TEXTS);
      if (Object.values(seen.texts).every((t) => t.covered)) break;
    }
    assert.ok(seen.breatherLuminance > 0.005 && seen.breatherLuminance <= 0.021, `colour ${colour}: ${seen.breatherLuminance}`);
    for (const [name, { covered, contrast }] of Object.entries(seen.texts)) {
      assert.ok(covered, `colour ${colour}: the breather covers ${name}`);
      assert.ok(contrast >= 4.5, `colour ${colour}: ${name} at ${contrast}:1`);
    }
    await press('startBttn');
    await press('stopBttn');
  }
});
