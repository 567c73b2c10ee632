// Keyboard and screen-reader use: the keyboard alone starts, pauses, locks and unlocks a
// session and changes the rate and the length; the lock screen is modal; the controls and
// the bars say what they are and what they show.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { stringOf } from './support/strings.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();
const FRAME_MS = 16;

async function press(app, key) {
  await app.page.keyboard.press(key);
  await app.advance(FRAME_MS);
}

// Tabs until the control `name` has the focus.
async function tabTo(app, name) {
  for (let i = 0; i < 40; i++) {
    if (await app.page.evaluate((n) => document.activeElement?.dataset.widget === n, name)) return;
    await press(app, 'Tab');
  }
  throw new Error(`Tab never reaches ${name}`);
}

const focused = (app) => app.page.evaluate(() => document.activeElement?.dataset.widget ?? null);

test('the keyboard alone starts, pauses, changes the rhythm, locks and unlocks', async () => {
  const app = await suite.open();
  await press(app, 'ArrowUp');
  assert.equal(await app.text('centerText'), '5.75');
  await press(app, 'ArrowDown');
  await press(app, 'ArrowDown');
  assert.equal(await app.text('centerText'), '5.25');
  await press(app, 'ArrowRight');
  assert.equal(await app.text('durationText'), '06:00');
  await press(app, 'ArrowLeft');
  assert.equal(await app.text('durationText'), '05:00');

  await tabTo(app, 'startBttn');
  await press(app, 'Enter');
  await app.advance(1100);
  assert.equal(await app.text('counterText'), '00:01');
  assert.equal(await app.widget('startBttn').getAttribute('aria-label'), stringOf('English', 'a11y_pause'));

  await tabTo(app, 'lockButton');
  await press(app, 'Enter');
  assert.equal(await app.widget('lockScreen').isVisible(), true);
  // Modal: the focus is on the slider, nothing behind it is operable.
  assert.equal(await focused(app), 'unlockSlider');
  assert.equal(await app.page.evaluate(() => document.querySelector('[data-widget="startBttn"]').closest('[inert]') !== null), true);

  await press(app, 'End');
  await app.advance(100);
  assert.equal(await app.widget('lockScreen').isHidden(), true);
  // Nothing stays inert but what is put away (the folded modes, the closed text panels).
  assert.equal(await app.page.evaluate(() => document.querySelectorAll('[inert]:not([data-inert-when-off])').length), 0);

  await tabTo(app, 'startBttn');
  await press(app, 'Space');
  assert.equal(await app.widget('startBttn').getAttribute('aria-label'), stringOf('English', 'a11y_resume'));
});

test('arrow keys on the unlock slider move it step by step to the end, which unlocks', async () => {
  const app = await suite.open();
  await app.tap('startBttn');
  await app.tap('lockButton');
  assert.equal(await focused(app), 'unlockSlider');
  for (let i = 0; i < 30 && (await app.widget('lockScreen').isVisible()); i++) await press(app, 'ArrowRight');
  assert.equal(await app.widget('lockScreen').isHidden(), true);
});

test('the progress bar reads as a time out of the total; a completed session says so', async () => {
  const app = await suite.open();
  // The top stays in sight through the session: once faded out (the "breather only" display)
  // it is brought up to date only as it comes back.
  await app.tap('settingsButton');
  await app.advance(400);
  await app.widget('sessionUIDropdown').evaluate((el) => {
    el.selectedIndex = 2;
    el.dispatchEvent(new Event('change', { bubbles: true }));
  });
  await app.tap('settingsCloseButton');
  await app.advance(400);
  const bar = app.widget('progressBar');
  assert.equal(await bar.getAttribute('aria-valuetext'), '0 seconds of 5 minutes');
  await app.tap('startBttn');
  await app.advance(65200);
  assert.equal(await bar.getAttribute('aria-valuetext'), '1 minute 5 seconds of 5 minutes');
  assert.equal(await bar.getAttribute('aria-valuenow'), '65');
  await app.advance(240000);
  const start = app.widget('startBttn');
  assert.equal(await start.isDisabled(), true);
  assert.equal(await start.getAttribute('aria-label'), stringOf('English', 'a11y_complete'));
});

test('the phase is announced politely at each change, in the interface language', async () => {
  const app = await suite.open({ locale: 'fr-FR' });
  const phase = app.widget('phaseText');
  assert.equal(await phase.getAttribute('aria-live'), 'polite');
  await app.tap('startBttn');
  assert.equal(await phase.textContent(), stringOf('French', 'phase_inhale'));
  await app.advance(6000);
  assert.equal(await phase.textContent(), stringOf('French', 'phase_exhale'));
});
