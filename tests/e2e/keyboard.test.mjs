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

// Whether the control `name` sits in a part of the page out of the keyboard's and the reader's way.
const inert = (app, name) => app.widget(name).evaluate((el) => el.closest('[inert]') !== null);

test('dimmed controls are out of the keyboard and fade with their bar, the mode selector too; any key first only wakes them', async () => {
  const app = await suite.open();
  await tabTo(app, 'startBttn');
  await press(app, 'Enter');
  await app.advance(6500);
  for (const name of ['topHUD', 'hud', 'freqHUD']) assert.equal(await app.opacity(name), 0, name);
  for (const name of ['startBttn', 'lockButton', 'settingsButton', 'helpButton', 'normalModeButton']) {
    assert.equal(await inert(app, name), true, name);
  }
  assert.equal(await app.widget('normalModeButton').evaluate((el) => el.closest('[data-widget="hud"]') !== null), true);

  // Enter, Tab, an arrow: each only wakes the controls, and the focus comes back to the start control.
  for (const key of ['Enter', 'Tab', 'ArrowUp']) {
    await press(app, key);
    assert.equal(await app.widget('startBttn').getAttribute('aria-label'), stringOf('English', 'a11y_pause'), key);
    assert.equal(await app.text('centerText'), '5.5', key);
    await app.advance(1100);
    assert.equal(await app.opacity('hud'), 1, key);
    assert.equal(await inert(app, 'startBttn'), false, key);
    assert.equal(await focused(app), 'startBttn', key);
    await app.advance(5500);
    assert.equal(await inert(app, 'startBttn'), true, key);
  }
  await press(app, 'ArrowUp');
  await press(app, 'ArrowUp');
  assert.equal(await app.text('centerText'), '5.75');
  await press(app, 'Enter');
  assert.equal(await app.widget('startBttn').getAttribute('aria-label'), stringOf('English', 'a11y_resume'));
});

test('after unlocking, the focus is on the start control and the controls show', async () => {
  const app = await suite.open();
  await app.tap('startBttn');
  await app.tap('lockButton');
  await app.advance(1100);
  assert.equal(await app.opacity('hud'), 0);
  await press(app, 'End');
  await app.advance(1100);
  assert.equal(await app.widget('lockScreen').isHidden(), true);
  assert.equal(await focused(app), 'startBttn');
  for (const name of ['topHUD', 'hud', 'freqHUD']) assert.equal(await app.opacity(name), 1, name);
  assert.equal(await inert(app, 'startBttn'), false);
});

test('Escape folds the mode selector', async () => {
  const app = await suite.open();
  await tabTo(app, 'normalModeButton');
  await press(app, 'Enter');
  assert.equal(await app.widget('normalModeButton').getAttribute('aria-expanded'), 'true');
  await press(app, 'Escape');
  await app.advance(400);
  assert.equal(await app.widget('normalModeButton').getAttribute('aria-expanded'), 'false');
  assert.equal(await inert(app, 'yogaModeButton'), true);
});

test('Escape on an unfolded mode gives the focus to the mode button that stays', async () => {
  const app = await suite.open();
  await tabTo(app, 'normalModeButton');
  await press(app, 'Enter');
  await app.advance(400);
  await press(app, 'Tab');
  assert.equal(await focused(app), 'targetModeButton');
  await press(app, 'Escape');
  await app.advance(400);
  assert.equal(await inert(app, 'targetModeButton'), true);
  assert.equal(await focused(app), 'normalModeButton');
});

test('a settings page opened from the keyboard takes the focus, and its back control gives it to what opened it', async () => {
  const app = await suite.open();
  await tabTo(app, 'settingsButton');
  await press(app, 'Enter');
  for (const [opener, back] of [
    ['audioButton', 'audioBackButton'],
    ['displayButton', 'displayBackButton'],
    ['vibrationsButton', 'vibrationsBackButton'],
  ]) {
    await tabTo(app, opener);
    await press(app, 'Enter');
    await app.advance(500);
    assert.equal(await focused(app), back, opener);
    await press(app, 'Enter');
    await app.advance(500);
    assert.equal(await focused(app), opener, back);
  }
});

// Every control the Tab key reaches, in order: its name, and whether it can be seen there
// (drawn, not transparent, not of zero size, inside the screen) when it has the focus.
async function tabStops(app) {
  const stops = [];
  // From the top of the page.
  await app.page.evaluate(() => {
    document.body.tabIndex = -1;
    document.body.focus();
    document.body.removeAttribute('tabindex');
  });
  for (let i = 0; i < 80; i++) {
    await app.page.keyboard.press('Tab');
    const stop = await app.page.evaluate(() => {
      const el = document.activeElement;
      if (!el || el === document.body) return null;
      const box = el.getBoundingClientRect();
      let opacity = 1;
      for (let e = el; e; e = e.parentElement) opacity *= Number(getComputedStyle(e).opacity);
      const inside = box.bottom > 0 && box.right > 0 && box.top < window.innerHeight && box.left < window.innerWidth;
      return {
        name: el.closest('[data-widget]')?.dataset.widget ?? el.tagName,
        seen: box.width > 0 && box.height > 0 && opacity > 0.01 && inside && el.checkVisibility({ visibilityProperty: true }),
      };
    });
    if (!stop || stops.some((s) => s.name === stop.name)) break;
    stops.push(stop);
  }
  return stops;
}

// Until the dialogs have stopped moving (their slides and fades run on the real clock).
const settingsSettled = (app) =>
  app.page.waitForFunction(() =>
    document
      .getAnimations()
      .every((a) => a.playState !== 'running' || !a.effect?.target?.closest?.('.settings, .panel')),
  );

for (const [size, viewport] of [
  ['a phone', { width: 390, height: 844 }],
  ['320 px', { width: 320, height: 568 }],
  ['landscape', { width: 844, height: 390 }],
]) {
  test(`no tab stop is unseen, and every settings page is reached whole by the keyboard (${size})`, async () => {
    const app = await suite.open();
    await app.page.setViewportSize(viewport);
    await app.advance(200);
    const main = await tabStops(app);
    assert.ok(main.some((s) => s.name === 'startBttn'), JSON.stringify(main));
    assert.deepEqual(main.filter((s) => !s.seen), [], 'main screen');
    assert.equal(main.some((s) => s.name === 'messageBoxButton'), false, 'the hidden toast');

    // Over the main screen: a text page with the maker's addresses, and the gesture guide.
    for (const [opener, closer] of [
      ['infoPanelButton', 'infoPanelCenterBttn'],
      ['helpLayerButton', 'helpLayerFullScreenButton'],
    ]) {
      await app.tap(opener);
      await app.advance(500);
      await settingsSettled(app);
      const stops = await tabStops(app);
      assert.ok(stops.length > 0, opener);
      assert.deepEqual(stops.filter((s) => !s.seen), [], opener);
      await app.tap(closer);
      await app.advance(500);
    }

    await app.tap('settingsButton');
    await app.advance(400);
    for (const [page, back] of [
      ['mainPanel', null],
      ['audioPanel', 'audioBackButton'],
      ['displayPanel', 'displayBackButton'],
      ['vibrationsPanel', 'vibrationsBackButton'],
    ]) {
      const opener = { audioPanel: 'audioButton', displayPanel: 'displayButton', vibrationsPanel: 'vibrationsButton' }[page];
      if (opener) {
        await app.tap(opener);
        await app.advance(500);
      }
      await settingsSettled(app);
      const stops = await tabStops(app);
      assert.ok(stops.length > 1, page);
      // Each one, focused, is scrolled into sight: the whole page is reached by the keyboard.
      assert.deepEqual(stops.filter((s) => !s.seen), [], page);
      // Its body scrolls by the keyboard to its very end (the last line may be no control).
      const body = app.widget(page).locator('.page-body');
      await body.focus();
      await app.page.keyboard.press('End');
      await app.page.waitForFunction(
        (el) => Math.abs(el.scrollTop + el.clientHeight - el.scrollHeight) <= 1,
        await body.elementHandle(),
      );
      // Its last control included.
      const last = await app.widget(page).evaluate((el) => {
        const controls = [...el.querySelectorAll('button, input, select')].filter((c) => c.checkVisibility() && !c.disabled);
        return controls.at(-1)?.closest('[data-widget]')?.dataset.widget;
      });
      assert.ok(stops.some((s) => s.name === last), `${page}: ${last}`);
      if (back) {
        await app.tap(back);
        await app.advance(500);
      }
    }
  });
}

test('the keyboard focus ring looks unlike the chosen swatch ring', async () => {
  const app = await suite.open();
  await app.tap('settingsButton');
  await app.advance(400);
  await app.tap('displayButton');
  await app.advance(500);
  await app.widget('breatherSwatch4').focus();
  await app.page.keyboard.press('Shift+Tab');
  await app.page.keyboard.press('Tab');
  const rings = await app.page.evaluate(() => {
    const focus = getComputedStyle(document.querySelector('[data-widget="breatherSwatch4"]'));
    const chosen = getComputedStyle(document.querySelector('[data-widget="breatherColorHighlight4"]'));
    return { focus: [focus.outlineStyle, focus.outlineColor], chosen: [chosen.borderStyle, chosen.borderColor] };
  });
  // The chosen swatch's frame is white; the focus ring has a colour of its own.
  const spread = (color) => {
    const [r, g, b] = color.match(/\d+(\.\d+)?/g).map(Number);
    return Math.max(r, g, b) - Math.min(r, g, b);
  };
  assert.notEqual(rings.focus[0], 'none');
  assert.ok(spread(rings.chosen[1]) < 10, rings.chosen[1]);
  assert.ok(spread(rings.focus[1]) > 80, rings.focus[1]);
});

// The ring the focused control draws, or 'none'.
const ring = (app) => app.page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);

test('a page that opens at launch holds the focus without a ring across it; the keyboard shows where it is', async () => {
  const app = await suite.open({ keepWelcome: true });
  await app.advance(1200);
  // The page's text takes the keys (to scroll) but draws no line over the panel.
  assert.equal(await focused(app), 'infoPanelScroll');
  assert.equal(await ring(app), 'none');
  // Tab: the next control shows the ring; back: the text, now with its ring.
  await press(app, 'Tab');
  assert.equal(await focused(app), 'emailButton');
  assert.notEqual(await ring(app), 'none');
  await press(app, 'Shift+Tab');
  assert.equal(await focused(app), 'infoPanelScroll');
  assert.notEqual(await ring(app), 'none');
  // Whole, around the text: the card clips whatever lies outside it.
  const ringBox = await app.page.evaluate(() => {
    const el = document.activeElement;
    const style = getComputedStyle(el);
    const reach = parseFloat(style.outlineOffset) + parseFloat(style.outlineWidth);
    const [box, card] = [el.getBoundingClientRect(), el.closest('.panel-card').getBoundingClientRect()];
    return { reach, inside: box.top - reach >= card.top && box.left - reach >= card.left && box.right + reach <= card.right };
  });
  assert.ok(ringBox.reach <= 0 && ringBox.inside, JSON.stringify(ringBox));
  await press(app, 'Escape');
  await app.advance(1200);

  // A page opened from the keyboard shows the ring where its focus went; one tapped open does not.
  await tabTo(app, 'helpButton');
  await press(app, 'Enter');
  await app.advance(1200);
  assert.equal(await focused(app), 'infoPanelScroll');
  assert.notEqual(await ring(app), 'none');
  await press(app, 'Escape');
  await app.advance(1200);
  await app.tap('infoPanelButton');
  await app.advance(1200);
  assert.equal(await focused(app), 'infoPanelScroll');
  assert.equal(await ring(app), 'none');
});
