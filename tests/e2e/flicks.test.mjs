// Swipes do what the help says: flicks played at real speeds through Chromium's touch input,
// as a user makes them, from a short tap-like flick to a long slow slide. A natural brisk
// flick (a fifth to a third of the screen in a tenth of a second or so) is one step, never
// two; a slow slide is none. While the finger is still down, the rhythm display shows the
// value a step set, or a hint to flick faster after a slide too slow to count. The tables of
// flicks, steps and what the display showed are printed with the results.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';
import { FRAME_MS } from './support/touch.mjs';

const suite = appSuite();

const LENGTHS = [0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5];
const DURATIONS_MS = [48, 80, 96, 160, 320];

// What the help promises: one step for a brisk flick, none for a slow slide.
function promised(length, ms) {
  const speed = length / (ms / 1000); // screens a second
  if (speed >= 2 && length >= 0.2 && length <= 0.35) return 1;
  if (speed < 1) return 0;
  return null; // between the two: whatever the rules make of it
}

// What the rhythm display shows for the finger: the value a step set (S), the value a flick
// on its way would set (P), the hint to flick faster (H), or nothing (-).
function shown(app) {
  return app.page.evaluate(() => {
    const el = (name) => document.querySelector(`[data-widget="${name}"]`);
    const opacity = Number(getComputedStyle(el('swipeFeedback')).opacity);
    const value = el('swipeValue').textContent;
    if (opacity === 0) return { mark: '-' };
    if (el('swipeHint').textContent !== '') return { mark: 'H', hint: el('swipeHint').textContent };
    return { mark: opacity === 1 ? 'S' : 'P', value };
  });
}

function table(t, title, rows) {
  t.diagnostic(`${title} (rows: share of the screen; columns: milliseconds)`);
  t.diagnostic(`       ${DURATIONS_MS.map((ms) => String(ms).padStart(4)).join('')}`);
  for (const [length, row] of rows) {
    t.diagnostic(`${String(length).padStart(5)}  ${row.map((n) => String(n).padStart(4)).join('')}`);
  }
}

test('a natural brisk flick is one step and a slow slide none, at real speeds', async (t) => {
  const app = await suite.open();
  const { width, height } = app.page.viewportSize();
  const steps = [];
  const display = [];
  for (const length of LENGTHS) {
    const stepRow = [];
    const displayRow = [];
    for (const ms of DURATIONS_MS) {
      const frames = Math.round(ms / FRAME_MS);
      // Up from low on the screen, off the controls; down again after, to stay within limits.
      const before = Number(await app.text('centerText'));
      await app.finger.drag({ x: width * 0.4, y: height * 0.85 }, { x: 0, y: (-length * height) / frames }, frames, {
        lift: false,
      });
      const seen = await shown(app);
      await app.finger.lift();
      const after = await app.text('centerText');
      const n = Math.round((Number(after) - before) / 0.25);
      stepRow.push(n);
      displayRow.push(seen.mark);
      for (let k = 0; k < n; k++) await app.page.keyboard.press('ArrowDown');
      await app.advance(FRAME_MS);
      const flick = `${length} of the screen in ${ms} ms`;
      const expected = promised(length, ms);
      if (expected !== null) assert.equal(n, expected, flick);
      if (expected === 1) assert.deepEqual(seen, { mark: 'S', value: after }, flick);
      if (expected === 0) assert.deepEqual(seen, { mark: 'H', hint: 'Flick faster' }, flick);
    }
    steps.push([length, stepRow]);
    display.push([length, displayRow]);
  }
  table(t, 'steps per flick', steps);
  table(t, 'what the rhythm display showed, the finger still down: S the value set, P a preview, H the hint', display);
});
