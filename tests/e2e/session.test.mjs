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

// What an element's animations would show, as the core handed them over: the first and
// last scale and the length. An animation goes from its first keyframe to its second along
// its easing, whose points are the motion's samples; past the motion's end, the input of the
// easing's next to last point, it holds the last value a while.
function handedOver(app, selector) {
  return app.page.evaluate((selector) => {
    return document.querySelector(selector).getAnimations().map((animation) => {
      const frames = animation.effect.getKeyframes();
      const scale = (transform) => Number(/scale[X]?\(([^)]*)\)/.exec(transform)[1]);
      const [from, to] = frames.map((frame) => scale(frame.transform));
      const [place, at] = animation.effect.getTiming().easing.split(',').at(-2).trim().split(' ').map(parseFloat);
      return {
        first: from,
        last: from + (to - from) * place,
        seconds: (animation.effect.getTiming().duration * at) / 100 / 1000,
      };
    });
  }, selector);
}

test('a running session hands the rest of the phase and of the bar to the page as animations', async () => {
  const app = await suite.open();
  await app.tap('startBttn');
  await app.advance(1000);
  const base = await app.widget('breather').evaluate((el) => Number(el.dataset.scaleBase));
  const [breather, ...others] = await handedOver(app, '[data-widget="breather"]');
  assert.deepEqual(others, [], 'one animation');
  // Grows to the outer ring by the end of the inhalation (60/11 s).
  const near = (a, b) => Math.abs(a - b) < 1e-4;
  assert.ok(near(breather.last, (await app.scaleOf('breatherMax')) / base), `${breather.last}`);
  assert.ok(Math.abs(breather.seconds - 60 / 11) < 0.05, `${breather.seconds} s`);
  // Past its end, until the next phase's motion takes over, the breather stays at the top.
  const past = await app.widget('breather').evaluate((el, seconds) => {
    const [animation] = el.getAnimations();
    const played = animation.currentTime;
    animation.currentTime = (seconds + 0.5) * 1000;
    const shown = Number(/matrix\(([^,]*)/.exec(getComputedStyle(el).transform)[1]);
    animation.currentTime = played;
    return shown;
  }, breather.seconds);
  assert.ok(near(past, breather.last), `${past}`);
  const [bar] = await handedOver(app, '[data-widget="progressBar"] .fill');
  assert.ok(near(bar.last, 1), `${bar.last}`);
  assert.ok(Math.abs(bar.seconds - 300) < 0.05, `the bar fills over the session: ${bar.seconds} s`);

  // Past the top the exhalation's own, back to the inner ring.
  await app.advance(5000);
  const [exhale] = await handedOver(app, '[data-widget="breather"]');
  assert.ok(near(exhale.first, breather.last), `${exhale.first}`);
  assert.ok(near(exhale.last, (await app.scaleOf('breatherMin')) / base), `${exhale.last}`);

  // The controls have faded meanwhile: a touch brings them back.
  await app.page.touchscreen.tap(200, 420);
  await app.advance(1200);
  await app.tap('startBttn');
  assert.deepEqual(await handedOver(app, '[data-widget="breather"]'), [], "paused: the frame's own transform");
  assert.deepEqual(await handedOver(app, '[data-widget="progressBar"] .fill'), []);
});

// The fill's own scale, as its transform was last written.
function fillWritten(app) {
  return app.page.evaluate(() => {
    const fill = document.querySelector('[data-widget="progressBar"] .fill');
    return Number(/scaleX\(([^)]*)\)/.exec(fill.style.transform)?.[1] ?? NaN);
  });
}

test('while their motions play the breather and the bar are not restyled, and a pause shows where they were', async () => {
  const app = await suite.open();
  await app.tap('startBttn');
  await app.advance(500);
  await app.page.evaluate(() => {
    window.restyled = [];
    const observer = new MutationObserver((records) => {
      for (const record of records) window.restyled.push(record.target.dataset.widget ?? record.target.className);
    });
    for (const selector of ['[data-widget="breather"]', '[data-widget="progressBar"] .fill']) {
      observer.observe(document.querySelector(selector), { attributes: true, attributeFilter: ['style'] });
    }
    window.restyledObserver = observer;
  });
  // The counter turns each second meanwhile, and the core runs a frame each time.
  await app.advance(3600);
  assert.equal(await app.text('counterText'), '00:04');
  const shown = await app.breather();
  const restyled = await app.page.evaluate(() => {
    window.restyledObserver.takeRecords();
    return window.restyled;
  });
  assert.deepEqual(restyled, [], 'the motions show: nothing else is written to the breather or the fill');

  // The pause ends the motions: what shows is the frames' own transform, where the motions had
  // got to (within the frame the press takes), not where they started.
  await app.tap('startBttn');
  assert.deepEqual(await handedOver(app, '[data-widget="breather"]'), []);
  const paused = await app.breather();
  const range = (await app.scaleOf('breatherMax')) - (await app.scaleOf('breatherMin'));
  assert.ok(Math.abs(paused.scale - shown.scale) < 0.01 * range, `${paused.scale} after ${shown.scale}`);
  const fill = await fillWritten(app);
  assert.ok(Math.abs(fill - 4 / 300) < 0.002, `the fill stands at 4 s of 300: ${fill}`);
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

for (const [locale, message] of [
  ['en-US', 'Session complete · 5 minutes'],
  ['fr-FR', 'Séance terminée · 5 minutes'],
]) {
  test(`a completed session shows a done control and says so, and the controls come back by themselves (${locale})`, async () => {
    const app = await suite.open({ locale });
    await app.tap('startBttn');
    await app.advance(60000);
    assert.equal(await app.opacity('hud'), 0);
    await app.advance(242000);
    const icon = app.widget('startBttnIcon');
    assert.equal(await icon.getAttribute('data-picture'), 'done');
    assert.equal(await icon.evaluate((el) => el.checkVisibility({ visibilityProperty: true }) && el.src.endsWith('icons/pictures.svg#done')), true);
    assert.equal(await app.text('messageText'), message);
    await app.advance(1100);
    for (const name of ['topHUD', 'hud', 'freqHUD']) assert.equal(await app.opacity(name), 1, name);
    assert.equal(await app.widget('stopBttn').isEnabled(), true);
  });
}

test('a tap on a dimmed control only wakes the controls; the next one acts', async () => {
  const app = await suite.open();
  await app.tap('startBttn');
  await app.advance(6500);
  assert.equal(await app.opacity('hud'), 0);
  const box = await app.widget('startBttn').boundingBox();
  const tapStart = async () => {
    await app.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await app.advance(32);
  };
  await tapStart();
  assert.equal(await app.widget('startBttnIcon').getAttribute('data-picture'), 'pause', 'still running');
  await app.advance(1100);
  assert.equal(await app.opacity('hud'), 1);
  await tapStart();
  assert.equal(await app.widget('startBttnIcon').getAttribute('data-picture'), 'play', 'paused');
});
