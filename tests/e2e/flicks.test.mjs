// Swipes do what the help says: flicks played at real speeds through Chromium's touch input,
// as a user makes them, from a short tap-like flick to a long slow slide. A natural brisk
// flick (a fifth to a third of the screen in a tenth of a second or so) is one step, never
// two; a slow slide is none. The table of flicks and steps is printed with the results.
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

test('a natural brisk flick is one step and a slow slide none, at real speeds', async (t) => {
  const app = await suite.open();
  const { width, height } = app.page.viewportSize();
  const rows = [];
  for (const length of LENGTHS) {
    const row = [];
    for (const ms of DURATIONS_MS) {
      const frames = Math.round(ms / FRAME_MS);
      // Up from low on the screen, off the controls; down again after, to stay within limits.
      const before = Number(await app.text('centerText'));
      await app.finger.drag({ x: width * 0.4, y: height * 0.85 }, { x: 0, y: (-length * height) / frames }, frames);
      const steps = Math.round((Number(await app.text('centerText')) - before) / 0.25);
      row.push(steps);
      for (let k = 0; k < steps; k++) await app.page.keyboard.press('ArrowDown');
      await app.advance(FRAME_MS);
      const expected = promised(length, ms);
      if (expected !== null) assert.equal(steps, expected, `${length} of the screen in ${ms} ms`);
    }
    rows.push(`${String(length).padStart(5)}  ${row.map((n) => String(n).padStart(4)).join('')}`);
  }
  t.diagnostic('steps per flick (rows: share of the screen; columns: milliseconds)');
  t.diagnostic(`       ${DURATIONS_MS.map((ms) => String(ms).padStart(4)).join('')}`);
  for (const row of rows) t.diagnostic(row);
});
