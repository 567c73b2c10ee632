// The mode selector: it unfolds into a column of four, a choice folds it, each of Target
// and Advanced shows its help the first time, and it works from the keyboard.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { LANGUAGES, SIZES } from './support/states.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();
const MODES = ['normal', 'target', 'advanced', 'yoga'];

// How far the core has raised a slot, in CSS pixels (its transform's vertical move, y up).
const rise = (app, name) => app.widget(name).evaluate((el) => -new DOMMatrixReadOnly(getComputedStyle(el).transform).f);

async function unfold(app, current) {
  await app.tap(`${current}ModeButton`);
  await app.advance(400);
}

test('the four modes, each help page once, and the rhythm display following', async () => {
  const app = await suite.open();
  for (const mode of ['target', 'advanced', 'yoga']) assert.equal(await app.opacity(`${mode}ModeGroup`), 0);

  await unfold(app, 'normal');
  for (const [i, mode] of MODES.entries()) {
    assert.equal(await app.opacity(`${mode}ModeGroup`), 1, mode);
    assert.equal(await rise(app, `${mode}ModeSlot`), 55 * (i + 1), mode);
  }
  assert.equal(await app.text('modeText'), 'Normal');
  assert.equal(await app.opacity('modeText'), 1);

  const helpPages = { target: 'Target mode', advanced: 'Advanced mode', yoga: null };
  let current = 'normal';
  for (const mode of ['target', 'advanced', 'yoga']) {
    if (current !== 'normal') await unfold(app, current);
    await app.tap(`${mode}ModeButton`);
    current = mode;
    const page = helpPages[mode];
    assert.equal(await app.panelOpen('infoPanel'), page !== null, mode);
    if (page) {
      assert.ok((await app.text('infoPanelTitle')).startsWith(page));
      await app.tap('infoPanelCenterBttn');
    }
    await app.advance(1200);
    assert.equal(await app.opacity(`${mode}ModeGroup`), 1);
    assert.equal(await app.opacity('normalModeGroup'), 0);
  }

  // Back to Target: no help this time; the steady part of the bar shows.
  await unfold(app, 'yoga');
  await app.tap('targetModeButton');
  assert.equal(await app.panelOpen('infoPanel'), false);
  assert.equal(await app.widget('steadyDurBar').isVisible(), true);
  assert.equal(await app.text('rightText'), '6');
});

test('the selector works from the keyboard and names each mode', async () => {
  const app = await suite.open();
  assert.equal(await app.widget('modeSelector').getAttribute('aria-label'), 'Breathing mode');
  const names = [];
  for (const mode of MODES) names.push(await app.widget(`${mode}ModeButton`).getAttribute('aria-label'));
  assert.deepEqual(names, ['Normal', 'Target', 'Advanced', 'Yoga']);
  // Folded, the hidden modes are out of the keyboard's way.
  assert.equal(await app.widget('yogaModeGroup').evaluate((el) => el.inert), true);

  const expanded = (mode) => app.widget(`${mode}ModeButton`).getAttribute('aria-expanded');
  assert.equal(await expanded('normal'), 'false');

  await app.widget('normalModeButton').focus();
  await app.page.keyboard.press('Enter');
  await app.advance(400);
  assert.equal(await app.widget('yogaModeGroup').evaluate((el) => el.inert), false);
  for (const mode of MODES) assert.equal(await expanded(mode), 'true', mode);
  await app.widget('yogaModeButton').focus();
  await app.page.keyboard.press('Enter');
  await app.advance(1200);
  assert.equal(await app.text('modeText'), 'Yoga');
  assert.equal(await app.widget('normalModeGroup').evaluate((el) => el.inert), true);
  // The new mode's button is the one that opens the selector now, and it is folded.
  assert.equal(await expanded('yoga'), 'false');
});

test('with reduced motion the selector unfolds at once', async () => {
  const app = await suite.open();
  await app.page.emulateMedia({ reducedMotion: 'reduce' });
  await app.tap('normalModeButton');
  await app.advance(32);
  assert.equal(await rise(app, 'yogaModeSlot'), 220);
  assert.equal(await app.opacity('yogaModeGroup'), 1);
});

// Where the mode's name stands against a button: its vertical middle's distance from the
// button's, the gap between the button's right edge and the name, and whether the name is
// inside the screen, clear of the bottom bar's controls.
function besideButton(button) {
  const box = (el) => el.getBoundingClientRect();
  const [label, face] = [box(document.querySelector('[data-widget="modeText"]')), box(document.querySelector(`[data-widget="${button}"]`))];
  const overlaps = (b) => b.left < label.right && label.left < b.right && b.top < label.bottom && label.top < b.bottom;
  const bar = [...document.querySelectorAll('.hud .icon-button')].map(box).filter((b) => b.width > 0);
  return {
    off: Math.abs((label.top + label.bottom) / 2 - (face.top + face.bottom) / 2),
    gap: label.left - face.right,
    inside: label.left >= 0 && label.top >= 0 && label.right <= window.innerWidth && label.bottom <= window.innerHeight,
    clear: bar.length > 0 && !bar.some(overlaps),
  };
}

for (const size of SIZES) {
  for (const language of LANGUAGES) {
    test(`the mode's name stands beside the button it names (${size.name}, ${language.name})`, async () => {
      const app = await suite.open({ viewport: size.viewport, locale: language.locale });
      const expectBeside = async (mode, when) => {
        const at = await app.page.evaluate(besideButton, `${mode}ModeButton`);
        assert.ok(at.off <= 1 && at.gap >= 0 && at.gap <= 16 && at.inside && at.clear, `${when}: ${JSON.stringify(at)}`);
      };
      await unfold(app, 'normal');
      await expectBeside('normal', 'unfolded');
      // Mid-fold after a choice, then folded: by the chosen button all the way down.
      await app.tap('yogaModeButton');
      await app.advance(100);
      await expectBeside('yoga', 'folding');
      await app.advance(200);
      await expectBeside('yoga', 'folded');
      await unfold(app, 'yoga');
      await expectBeside('yoga', 'unfolded again');
    });
  }
}

test('each mode button shows the picture the core names for it', async () => {
  const app = await suite.open();
  for (const mode of MODES) {
    const face = app.widget(`${mode}ModeImage`);
    assert.equal(await face.getAttribute('data-picture'), `mode_${mode}`);
    const mask = await face.evaluate((el) => getComputedStyle(el).maskImage);
    assert.match(mask, new RegExp(`/icons/pictures\\.svg#mode_${mode}"\\)$`));
    const pictures = await app.page.request.get(new URL('icons/pictures.svg', app.page.url()).href);
    assert.equal(pictures.status(), 200, mode);
    assert.match(await pictures.text(), new RegExp(`^<svg [^]*<view id="mode_${mode}" `));
  }
});
