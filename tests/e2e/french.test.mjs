// A phone set to French: the interface texts come from the French table and numbers use
// the French decimal comma.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { stringOf } from './support/strings.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();

test('a French browser shows the French texts and a decimal comma', async () => {
  const app = await suite.open({ locale: 'fr-FR' });
  assert.equal(await app.text('centerLabelText'), stringOf('French', 'freqlabel'));
  assert.equal(await app.text('unlockLabel'), stringOf('French', 'label_unlock'));
  assert.equal(await app.text('centerText'), '5,5');
  // Assistive technology reads the page in French, and so do the controls' names.
  assert.equal(await app.page.evaluate(() => document.documentElement.lang), 'fr');
  assert.equal(await app.widget('startBttn').getAttribute('aria-label'), stringOf('French', 'a11y_start'));

  await app.swipe('up');
  assert.equal(await app.text('centerText'), '5,75');
});
