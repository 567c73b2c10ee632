// The settings panel in a phone page: it opens over the main screen, its sub-pages slide, a
// ratio and a colour chosen in it outlive a reload, and the HUD fades five seconds into a
// session and comes back on a touch.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ANDROID_USER_AGENT } from './support/browser.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();
const SLIDE_MS = 400;

async function open(app) {
  await app.tap('settingsButton');
  await app.advance(SLIDE_MS);
}

// A native range input moved as a finger would leave it: value set, input event fired.
function slide(app, name, value) {
  return app.widget(name).evaluate((el, value) => {
    el.value = String(value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
}

test('a ratio and a colour chosen in the settings are kept after a reload', async () => {
  const app = await suite.open();
  await app.advance(600);
  assert.equal(await app.widget('settingsPanel').isHidden(), true);
  await open(app);
  assert.equal(await app.widget('mainPanel').getByRole('heading').textContent(), 'Settings');
  assert.equal(await app.widget('ratioSlider').getAttribute('aria-label'), 'Inhale / exhale ratio');

  await slide(app, 'ratioSlider', 12);
  await app.advance(32);
  assert.equal(await app.text('inspText'), '30%');
  assert.equal(await app.text('expText'), '70%');

  await app.tap('displayButton');
  await app.advance(SLIDE_MS);
  assert.equal(await app.widget('displayBackButton').isVisible(), true);
  assert.equal(await app.widget('audioButton').isVisible(), false, 'the main page slid away');
  const swatch = app.widget('backgroundSwatch2');
  assert.equal(await swatch.getAttribute('aria-label'), 'Background colour: slate');
  await app.tap('backgroundSwatch2');
  const chosen = await app.widget('backgroundColor2').evaluate((el) => getComputedStyle(el).backgroundColor);
  const shown = () => app.widget('mainBackground').evaluate((el) => getComputedStyle(el).backgroundColor);
  assert.equal(await shown(), chosen);

  await app.tap('displayBackButton');
  await app.advance(SLIDE_MS);
  await app.tap('settingsCloseButton');
  assert.equal(await app.widget('settingsPanelAnimator').getAttribute('data-trigger'), 'Close');
  assert.equal(await app.widget('settingsGroup').getAttribute('data-passthrough'), '');
  await app.waitForStoredFile('UserSettings.xml', '<RatioSliderPosition>12</RatioSliderPosition>');

  await app.reload();
  assert.equal(await shown(), chosen);
  assert.equal(await app.text('inspText'), '30%');
  assert.equal(await app.widget('ratioSlider').inputValue(), '12');
});

test('the HUD fades five seconds into a session and a touch brings it back', async () => {
  const app = await suite.open();
  await app.tap('startBttn');
  const opacity = (name) => app.widget(name).evaluate((el) => Number(getComputedStyle(el).opacity));
  await app.advance(4000);
  assert.equal(await opacity('hud'), 1);
  await app.advance(2500);
  assert.equal(await opacity('hud'), 0);
  assert.equal(await opacity('topHUD'), 0);
  assert.equal(await app.widget('startBttn').evaluate((el) => getComputedStyle(el).pointerEvents), 'none');

  await app.page.touchscreen.tap(200, 420);
  await app.advance(1200);
  assert.equal(await opacity('hud'), 1);
  assert.equal(await opacity('freqHUD'), 1);
});

test('night display darkens the screen and the French panel speaks French', async () => {
  const app = await suite.open({ locale: 'fr-FR' });
  await app.tap('nightDisplayButton');
  // Its first use explains the night display; OK closes the page.
  assert.equal(await app.panelOpen('infoPanel'), true);
  assert.ok((await app.text('infoPanelText')).length > 0);
  await app.tap('infoPanelCenterBttn');
  const bg = await app.widget('mainBackground').evaluate((el) => getComputedStyle(el).backgroundColor);
  assert.equal(bg, 'rgb(0, 0, 0)');
  assert.match(await app.widget('nightDisplayButton').locator('img').getAttribute('src'), /night_on/);
  await open(app);
  assert.equal(await app.text('label_settings'), 'Réglages');
  assert.equal(await app.widget('sessionUIDropdown').locator('option').first().textContent(), 'La sphère seule');
});

// Overrides the insets the page reads from env(safe-area-inset-*), then tells it the screen changed.
function insets(app, sides) {
  return app.page.evaluate((sides) => {
    for (const side of ['top', 'right', 'bottom', 'left']) {
      document.documentElement.style.setProperty(`--safe-${side}`, `${sides[side] ?? 0}px`);
    }
    window.dispatchEvent(new Event('resize'));
  }, sides);
}

test('notch insets keep the bars clear, also after turning the phone', async () => {
  const app = await suite.open();
  // The browser's insets, as a notched phone would report them.
  await insets(app, { top: 47, bottom: 34 });
  await app.advance(200);
  const box = (name) => app.widget(name).boundingBox();
  // (The web app has no quit control: the bar itself is measured.)
  assert.ok((await box('topHUD')).y >= 47, 'the top bar clears the notch');
  const start = await box('startBttn');
  assert.ok(start.y + start.height <= 844 - 34, 'the bottom bar clears the home indicator');

  await app.page.setViewportSize({ width: 844, height: 390 });
  await insets(app, { bottom: 21, left: 47 });
  await app.advance(200);
  assert.ok((await box('topHUD')).x >= 47, 'the top bar clears the notch on the left');
  const turned = await box('startBttn');
  assert.ok(turned.y + turned.height <= 390 - 21);
});

// WCAG relative luminance of a computed rgb()/rgba() colour, blended over `under` when translucent.
function parse(css) {
  const [r, g, b, a = 1] = css.match(/[\d.]+/g).map(Number);
  return { r, g, b, a };
}
function over(top, under) {
  const mix = (k) => top[k] * top.a + under[k] * (1 - top.a);
  return { r: mix('r'), g: mix('g'), b: mix('b'), a: 1 };
}
function luminance({ r, g, b }) {
  const lin = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

test('the HUD texts stay readable (WCAG AA) on every background colour and at night', async () => {
  const app = await suite.open();
  const colours = () =>
    app.page.evaluate(() => {
      const style = (name) => getComputedStyle(document.querySelector(`[data-widget="${name}"]`));
      return {
        background: style('mainBackground').backgroundColor,
        text: style('centerText').color,
        caption: style('centerLabelText').color,
      };
    });
  await open(app);
  await app.tap('displayButton');
  await app.advance(SLIDE_MS);
  for (let i = 0; i < 9; i++) {
    await app.tap(`backgroundSwatch${i}`);
    const c = await colours();
    const background = parse(c.background);
    for (const part of ['text', 'caption']) {
      const ratio = contrast(over(parse(c[part]), background), background);
      assert.ok(ratio >= 4.5, `background ${i}: ${part} contrast ${ratio.toFixed(2)}`);
    }
  }
  await app.tap('displayBackButton');
  await app.advance(SLIDE_MS);
  await app.tap('settingsCloseButton');
  await app.tap('nightDisplayButton');
  const night = await colours();
  assert.equal(night.background, 'rgb(0, 0, 0)');
  const ratio = contrast(over(parse(night.caption), parse(night.background)), parse(night.background));
  assert.ok(ratio >= 4.5, `night caption contrast ${ratio.toFixed(2)}`);
  assert.ok(luminance(parse(night.text)) < 0.5, 'night texts are not bright');
});

// A checkbox or a select changed as a finger would: the control's own change event.
function choose(app, name, value) {
  return app.widget(name).evaluate((el, value) => {
    if (el.type === 'checkbox') el.checked = value;
    else el.selectedIndex = value;
    el.dispatchEvent(new Event('change', { bubbles: true }));
  }, value);
}

for (const locale of ['en-US', 'fr-FR']) {
  test(`every option of every page is kept after a reload (${locale})`, async () => {
    const app = await suite.open({ locale, userAgent: ANDROID_USER_AGENT });
    await open(app);
    await choose(app, 'sessionUIDropdown', 1);
    await slide(app, 'ratioSlider', 3);
    const page = async (button, back, change) => {
      await app.tap(button);
      await app.advance(SLIDE_MS);
      await change();
      await app.tap(back);
      await app.advance(SLIDE_MS);
    };
    await page('audioButton', 'audioBackButton', async () => {
      await choose(app, 'soundsetDropdown', 2);
      await choose(app, 'playEndSessionSoundToggle', false);
    });
    await page('displayButton', 'displayBackButton', async () => {
      await choose(app, 'breatherLimitsToggle', false);
      await choose(app, 'breatherToggle', false);
      await app.advance(32);
      assert.equal(await app.widget('breatherLimitsToggle').isDisabled(), true);
      await app.tap('breatherSwatch6');
      await app.tap('backgroundSwatch1');
      await choose(app, 'phaseWordToggle', true);
    });
    await page('vibrationsButton', 'vibrationsBackButton', async () => {
      await choose(app, 'endPhaseToggle', false);
      assert.equal(await app.widget('inhaleSlider').isVisible(), true, 'Android takes lengths');
      await slide(app, 'inhaleSlider', 7);
      await slide(app, 'endSessionSlider', 20);
      await app.advance(32);
      assert.equal(await app.text('inhaleDurationText'), '175 ms');
    });
    await app.tap('settingsCloseButton');
    await app.waitForStoredFile('UserSettings.xml', '<VibrateDurationEndInhale>175</VibrateDurationEndInhale>');
    await app.reload();

    const value = (name) => app.widget(name).inputValue();
    const checked = (name) => app.widget(name).isChecked();
    assert.equal(await app.widget('sessionUIDropdown').evaluate((el) => el.selectedIndex), 1);
    assert.equal(await app.widget('soundsetDropdown').evaluate((el) => el.selectedIndex), 2);
    assert.equal(await checked('playEndSessionSoundToggle'), false);
    assert.equal(await checked('breatherToggle'), false);
    assert.equal(await checked('breatherLimitsToggle'), false);
    assert.equal(await checked('phaseWordToggle'), true);
    assert.equal(await checked('endPhaseToggle'), false);
    assert.equal(await value('ratioSlider'), '3');
    assert.equal(await checked('endSessionToggle'), true);
    assert.equal(await value('inhaleSlider'), '7');
    assert.equal(await value('endSessionSlider'), '20');
    assert.equal(await app.text('endSessionDurationText'), '500 ms');
    for (const frame of ['breatherColorHighlight6', 'backgroundColorHighlight1']) {
      const colour = await app.widget(frame).evaluate((el) => getComputedStyle(el).borderColor);
      assert.equal(colour, 'rgb(255, 255, 255)', frame);
    }
  });
}

test('with reduced motion a page slide jumps instead of gliding', async () => {
  const app = await suite.open();
  const offset = () => app.widget('displayPanel').evaluate((el) => getComputedStyle(el).translate);
  const inPlace = /^(0px|0%|none)( 0px)?$/;
  await open(app);
  // Without a preference the page glides in: 120 ms on, it is still on its way.
  await app.tap('displayButton');
  await app.advance(120);
  assert.doesNotMatch(await offset(), inPlace);
  await app.advance(500);
  await app.tap('displayBackButton');
  await app.advance(500);
  // With reduced motion the core's slide ends in the frame it starts.
  await app.page.emulateMedia({ reducedMotion: 'reduce' });
  await app.tap('displayButton');
  await app.advance(32);
  assert.equal(await app.widget('displayPanel').evaluate((el) => el.style.getPropertyValue('--x')), '0');
  assert.match(await offset(), inPlace);
});

test('the open settings panel holds the keyboard: focus inside, the screen behind inert, Escape closes', async () => {
  const app = await suite.open();
  await app.widget('settingsButton').focus();
  await app.page.keyboard.press('Enter');
  await app.advance(32);
  const focused = () => app.page.evaluate(() => document.activeElement?.dataset.widget ?? null);
  assert.equal(await focused(), 'settingsCloseButton');
  const inert = (name) =>
    app.page.evaluate((n) => document.querySelector(`[data-widget="${n}"]`).closest('[inert]') !== null, name);
  assert.equal(await inert('startBttn'), true);
  assert.equal(await inert('ratioSlider'), false);

  await app.tap('vibrationsButton');
  await app.advance(SLIDE_MS);
  await app.page.keyboard.press('Escape');
  await app.advance(32);
  assert.equal(await app.widget('settingsPanelAnimator').getAttribute('data-trigger'), 'Close');
  assert.equal(await inert('startBttn'), false);
  assert.equal(await focused(), 'settingsButton');

  // Opened again with a sub-page in front, the focus goes to what is in sight.
  await app.page.keyboard.press('Enter');
  await app.advance(32);
  assert.equal(await focused(), 'vibrationsBackButton');
});

test("the browser's back (a phone's back gesture) closes the settings, not the app", async () => {
  const app = await suite.open();
  const appUrl = app.page.url();
  await open(app);
  await app.page.goBack();
  await app.advance(32);
  assert.equal(await app.widget('settingsPanelAnimator').getAttribute('data-trigger'), 'Close');
  assert.equal(app.page.url(), appUrl);
  assert.equal(await app.widget('settingsGroup').getAttribute('data-passthrough'), '');
});
