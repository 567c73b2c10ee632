// A session from the start control: the breather grows and the counter runs, a pause
// freezes both, a resume goes on from where it stopped, and the stop control resets them.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appSuite } from './support/suite.mjs';

const suite = appSuite();

async function snapshot(app) {
  const { scale, width } = await app.breather();
  return { counter: await app.text('counterText'), scale, width };
}

test('start grows the breather and runs the counter, pause freezes them, resume continues', async () => {
  const app = await suite.open();
  const before = await snapshot(app);

  await app.tap('startBttn');
  await app.advance(2500);
  const running = await snapshot(app);
  // The default inhalation lasts 60/11 s, so after 2.5 s the breather is still growing.
  assert.ok(running.scale > before.scale, `scale ${running.scale} should exceed ${before.scale}`);
  assert.ok(running.width > before.width + 1, `drawn ${running.width}px, was ${before.width}px`);
  assert.equal(running.counter, '00:02');
  assert.match(await app.widget('startBttnIcon').getAttribute('src'), /pause/);

  await app.tap('startBttn');
  const paused = await snapshot(app);
  await app.advance(5000);
  assert.deepEqual(await snapshot(app), paused, 'nothing moves while paused');
  assert.match(await app.widget('startBttnIcon').getAttribute('src'), /play/);
  assert.equal(await app.widget('stopBttn').isVisible(), true);

  await app.tap('startBttn');
  await app.advance(2000);
  const resumed = await snapshot(app);
  // The five paused seconds do not count.
  assert.equal(resumed.counter, '00:04');
  assert.notEqual(resumed.scale, paused.scale);
});

test('stop resets the counter and brings the breather back to its smallest size', async () => {
  const app = await suite.open();
  const smallest = await snapshot(app);
  assert.equal(smallest.scale, await app.scaleOf('breatherMin'), 'the breather starts at its inner ring');

  await app.tap('startBttn');
  await app.advance(4000);
  await app.tap('startBttn');
  const paused = await snapshot(app);
  assert.notEqual(paused.counter, '00:00');
  assert.ok(paused.scale > smallest.scale);

  await app.tap('stopBttn');
  await app.advance(1000);
  assert.deepEqual(await snapshot(app), { ...smallest, counter: '00:00' });
  assert.match(await app.widget('startBttnIcon').getAttribute('src'), /play/);
  assert.equal(await app.widget('stopBttn').isHidden(), true);

  // A new session starts from zero.
  await app.tap('startBttn');
  await app.advance(1500);
  assert.equal(await app.text('counterText'), '00:01');
});
