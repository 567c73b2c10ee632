// The gesture guide from the keyboard: its full-screen close control takes the focus while
// the guide shows, Enter or Escape closes it, and the focus goes back to the guide's button.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';

const suite = appSuite();

const inert = (app, name) => app.widget(name).evaluate((el) => el.closest('[inert]') !== null);

for (const key of ['Enter', 'Escape']) {
  test(`${key} closes the gesture guide and gives the focus back to its button`, async () => {
    const app = await suite.open();
    const close = app.widget('helpLayerFullScreenButton');
    assert.equal(await close.isDisabled(), true);

    await app.widget('helpLayerButton').focus();
    await app.page.keyboard.press('Enter');
    await app.advance(16);
    assert.equal(await app.opacity('normalHelpOverlay'), 1);
    assert.equal(await close.isDisabled(), false);
    assert.equal(await close.getAttribute('aria-label'), 'Close');
    assert.equal(await app.focusedWidget(), 'helpLayerFullScreenButton');
    // The screen behind the guide is out of the keyboard's reach while it shows.
    assert.equal(await inert(app, 'startBttn'), true);

    await app.page.keyboard.press(key);
    await app.advance(16);
    assert.equal(await app.opacity('normalHelpOverlay'), 0);
    assert.equal(await close.isDisabled(), true);
    assert.equal(await app.focusedWidget(), 'helpLayerButton');
    assert.equal(await inert(app, 'startBttn'), false);
  });
}

test('Escape leaves the guide alone while it is off', async () => {
  const app = await suite.open();
  await app.widget('startBttn').focus();
  await app.page.keyboard.press('Escape');
  await app.advance(16);
  assert.equal(await app.opacity('normalHelpOverlay'), 0);
  assert.equal(await app.widget('helpLayerFullScreenButton').isDisabled(), true);
  assert.equal(await app.focusedWidget(), 'startBttn');
});
