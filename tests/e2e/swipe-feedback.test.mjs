// While a finger is down, the rhythm display shows what it is doing, at real speeds through
// Chromium's touch input: a slide too slow to count shows a hint to flick faster, a brisk
// flick the value it is about to set and then the value it set; all of it fades when the
// finger lifts, and only a step of the swipe's rules changes the rhythm. The page writes
// nothing but the feedback's opacity from frame to frame; keys and the wheel show nothing.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';
import { FRAME_MS } from './support/touch.mjs';

const suite = appSuite();
const UP = '\u2191';
const DOWN = '\u2193';
// Longer than the fade after the finger lifts.
const FADE_MS = 1000;

// A finger put down low on the screen (off the controls) and moved up by `share` of the
// screen's height in each of `moves` frames; it stays down.
async function slideUp(app, share, moves) {
  const { width, height } = app.page.viewportSize();
  await app.finger.drag({ x: width * 0.4, y: height * 0.8 }, { x: 0, y: -share * height }, moves, { lift: false });
}

// What the rhythm display shows for the finger.
function feedback(app) {
  return app.page.evaluate(() => {
    const el = (name) => document.querySelector(`[data-widget="${name}"]`);
    return {
      opacity: Number(getComputedStyle(el('swipeFeedback')).opacity),
      arrow: el('swipeArrow').textContent,
      value: el('swipeValue').textContent,
      hint: el('swipeHint').textContent,
    };
  });
}

test('a slide too slow to count shows a hint to flick faster, and changes nothing', async () => {
  const app = await suite.open();
  // Two thirds of a screen a second, over a fifth of the screen.
  await slideUp(app, 0.01, 20);
  const shown = await feedback(app);
  assert.equal(shown.hint, 'Flick faster');
  assert.equal(shown.arrow, UP);
  assert.equal(shown.value, '');
  assert.equal(shown.opacity, 1);
  assert.equal(await app.text('centerText'), '5.5');
  await app.finger.lift();
  await app.advance(FADE_MS);
  assert.equal((await feedback(app)).opacity, 0);
  assert.equal(await app.text('centerText'), '5.5');
});

test('a brisk flick shows the value it is about to set, then the value it set', async () => {
  const app = await suite.open();
  // Two and a half screens a second: an eighth of the screen is not yet a step.
  await slideUp(app, 0.04, 3);
  let shown = await feedback(app);
  assert.deepEqual([shown.arrow, shown.value, shown.hint], [UP, '5.75', '']);
  assert.ok(shown.opacity > 0.3 && shown.opacity < 1, `a preview at ${shown.opacity}`);
  assert.equal(await app.text('centerText'), '5.5');
  await app.finger.lift();
  await app.advance(FADE_MS);
  assert.equal((await feedback(app)).opacity, 0);
  assert.equal(await app.text('centerText'), '5.5');

  // A quarter of the screen: one step.
  await slideUp(app, 0.04, 6);
  shown = await feedback(app);
  assert.deepEqual([shown.arrow, shown.value, shown.hint, shown.opacity], [UP, '5.75', '', 1]);
  assert.equal(await app.text('centerText'), '5.75');
  await app.finger.lift();
  await app.advance(FADE_MS);
  assert.equal((await feedback(app)).opacity, 0);

  await slideUp(app, -0.04, 6);
  shown = await feedback(app);
  assert.deepEqual([shown.arrow, shown.value, shown.opacity], [DOWN, '5.5', 1]);
  await app.finger.lift();
});

test('from frame to frame the feedback changes only its opacity; its texts change with what it shows', async () => {
  const app = await suite.open();
  await app.page.evaluate(() => {
    const root = document.querySelector('[data-widget="swipeFeedback"]');
    const seen = (window.tobrelFeedbackWrites = { texts: 0, styles: new Set(), opacities: 0 });
    new MutationObserver((records) => {
      for (const r of records) {
        if (r.type === 'attributes') {
          for (const property of r.target.style) seen.styles.add(property);
          if (r.target === root) seen.opacities++;
        } else {
          seen.texts++;
        }
      }
    }).observe(root, { subtree: true, attributes: true, characterData: true, childList: true });
  });
  const writes = () =>
    app.page.evaluate(() => {
      const seen = window.tobrelFeedbackWrites;
      const result = { texts: seen.texts, styles: [...seen.styles], opacities: seen.opacities };
      Object.assign(seen, { texts: 0, styles: new Set(), opacities: 0 });
      return result;
    });
  // A flick of nine frames: its preview brightens frame by frame, then it steps.
  await slideUp(app, 0.035, 9);
  let w = await writes();
  assert.deepEqual(w.styles, ['opacity']);
  assert.ok(w.opacities >= 4, `${w.opacities} opacity writes`);
  // The arrow and the value when the preview appears, the value again at the step.
  assert.ok(w.texts <= 3, `${w.texts} text writes`);
  await app.finger.lift();
  await app.advance(FADE_MS);
  await writes();
  // A slow slide of twenty frames: the arrow and the hint once.
  await slideUp(app, 0.01, 20);
  w = await writes();
  assert.deepEqual(w.styles, ['opacity']);
  assert.ok(w.texts <= 3, `${w.texts} text writes`);
  await app.finger.lift();
});

test('in the night display the feedback is as dim as the rhythm, and screen readers are not told it', async () => {
  const app = await suite.open();
  await app.tap('nightDisplayButton');
  // The first time, the night display's page tells what it does.
  await app.tap('infoPanelCenterBttn');
  await slideUp(app, 0.01, 20);
  const colours = await app.page.evaluate(() => {
    const colour = (name) => getComputedStyle(document.querySelector(`[data-widget="${name}"]`)).color;
    return { hint: colour('swipeHint'), rhythm: colour('centerText') };
  });
  assert.equal(colours.hint, colours.rhythm);
  assert.equal((await feedback(app)).hint, 'Flick faster');
  assert.equal(await app.widget('swipeFeedback').getAttribute('aria-hidden'), 'true');
  await app.finger.lift();
});

test('keys and the mouse wheel change the rhythm without the finger feedback', async () => {
  const app = await suite.open();
  await app.page.keyboard.press('ArrowUp');
  await app.advance(FRAME_MS);
  assert.equal(await app.text('centerText'), '5.75');
  // A notch of the wheel (the phone page gets no wheel from Chromium's mouse: it is made here).
  await app.page.evaluate(() => document.body.dispatchEvent(new window.WheelEvent('wheel', { deltaY: -100, bubbles: true })));
  await app.advance(FRAME_MS);
  assert.equal(await app.text('centerText'), '6');
  await app.advance(FADE_MS);
  const shown = await feedback(app);
  assert.equal(shown.opacity, 0);
  assert.equal(shown.value, '');
});
