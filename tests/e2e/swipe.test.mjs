// Swipes on the main screen: up and down step the breathing rate by a quarter breath per
// minute, right and left step the session by a minute, and each swipe touches one axis.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';

const suite = appSuite();

const DEFAULTS = { centerText: '5.5', durationText: '05:00' };

const CASES = [
  { direction: 'up', changed: { centerText: '5.75' } },
  { direction: 'down', changed: { centerText: '5.25' } },
  { direction: 'right', changed: { durationText: '06:00' } },
  { direction: 'left', changed: { durationText: '04:00' } },
];

async function shown(app) {
  return { centerText: await app.text('centerText'), durationText: await app.text('durationText') };
}

for (const { direction, changed } of CASES) {
  test(`a one-finger swipe ${direction} makes one step`, async () => {
    const app = await suite.open();
    assert.deepEqual(await shown(app), DEFAULTS);
    await app.swipe(direction);
    assert.deepEqual(await shown(app), { ...DEFAULTS, ...changed });
  });
}

test('swipes add up, one step each', async () => {
  const app = await suite.open();
  await app.swipe('up');
  await app.swipe('up');
  await app.swipe('right');
  assert.deepEqual(await shown(app), { centerText: '6', durationText: '06:00' });
});
