// The sound on the audio output's clock, as the page really plans it: each phase change
// sounds once, when the breather turns; and the output is open only while something sounds
// or is about to (a session with its sound off closes it, and the sound turned on again opens
// it in time for the next phase; the quiet end of a phase longer than its clip closes it, and
// it opens again in time for the next cue). The page runs on the real clock here, as the audio clock
// does, so that page times and audio times keep one pace; every wait is for a condition, with
// a generous time-out.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { listenScript, SILENT, waitForOutput } from './support/listen.mjs';
import { appSuite } from './support/suite.mjs';

const suite = appSuite();

// Runs in the page before the app (after listenScript). Keeps the page's audio contexts and
// the breather's motions, and tells, for each clip planned and not called off, when it is
// heard on the page's time line (through the output's time stamp, read while the context
// runs: the clip must have started since the context last resumed).
function outputScript() {
  window.tobrelContexts = [];
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      window.tobrelContexts.push(this);
    }
  };
  // Each motion of the breather, with its start kept when a later one replaces it.
  const motions = [];
  const animate = Element.prototype.animate;
  Element.prototype.animate = function (...args) {
    const animation = animate.apply(this, args);
    if (this.dataset?.widget === 'breather') motions.push({ animation, start: null });
    return animation;
  };
  const cancel = window.Animation.prototype.cancel;
  window.Animation.prototype.cancel = function () {
    const motion = motions.find((m) => m.animation === this);
    if (motion) motion.start = this.startTime;
    return cancel.call(this);
  };
  // The breather's turns: the end of each motion that ran to its end (the next one began then).
  // A motion's animation holds its last value past the motion's end, which is the input of
  // its easing's next to last point.
  window.tobrelTurns = () => {
    const spans = motions.map((m) => {
      const start = m.start ?? m.animation.startTime;
      const { duration, easing } = m.animation.effect.getTiming();
      return { start, end: start + (duration * parseFloat(easing.split(',').at(-2).trim().split(' ')[1])) / 100 };
    });
    return spans.filter((m, i) => i + 1 < spans.length && spans[i + 1].start >= m.end - 1).map((m) => m.end);
  };
  // The clips planned from the `from`th on that have started by now, in time order, each as the
  // moment it is heard (page milliseconds).
  window.tobrelHeard = (from = 0) => {
    const context = window.tobrelContexts[0];
    const stamp = context.getOutputTimestamp();
    return window.tobrelClipPlans
      .slice(from)
      .filter((plan) => !plan.off && plan.when <= context.currentTime)
      .map((plan) => stamp.performanceTime + (plan.when - stamp.contextTime) * 1000)
      .sort((a, b) => a - b);
  };
}

function press(page, name) {
  return page.locator(`[data-widget="${name}"]`).tap();
}

// A finger on the background wakes the controls that the session has dimmed.
async function wake(page) {
  const { width, height } = page.viewportSize();
  await page.touchscreen.tap(0.1 * width, 0.6 * height);
  await page.waitForTimeout(400);
}

async function startSession() {
  const page = await suite.visit({ initScripts: [listenScript, outputScript] });
  // The first launch's welcome page, closed.
  await press(page, 'infoPanelCenterBttn');
  await press(page, 'startBttn');
  return page;
}

// Waits, in real time, until `check` in the page gives something other than null.
async function waitInPage(page, check, arg) {
  const handle = await page.waitForFunction(check, arg, { timeout: 30000, polling: 50 });
  return handle.jsonValue();
}

// The distance from each turn of the breather to the nearest clip heard (ms).
function offsets(turns, heard) {
  return turns.map((turn) => heard.reduce((best, h) => (Math.abs(h - turn) < Math.abs(best) ? h - turn : best), Infinity));
}

test('each phase change sounds once, when the breather turns', async (t) => {
  const page = await startSession();
  // The first clip sounds at the press; the next three at the phases' ends. The end of the
  // first cycle moves the later phases a little (it ended a frame late), which plans them again.
  const { turns, heard } = await waitInPage(page, () => {
    const heard = window.tobrelHeard();
    const turns = window.tobrelTurns();
    return heard.length >= 4 && turns.length >= 3 ? { turns, heard } : null;
  });
  t.diagnostic(`turns ${turns.map((x) => x.toFixed(1))}, clips heard ${heard.map((x) => x.toFixed(1))}`);
  assert.equal(turns.length, 3, 'three turns');
  assert.equal(heard.length, 4, 'one clip at the press and one at each turn');
  for (const offset of offsets(turns, heard)) {
    assert.ok(Math.abs(offset) < 5, `a phase change sounded ${offset.toFixed(2)} ms off the breather's turn`);
  }
});

test('the sound turned off closes the audio output; turned on, the next phase sounds on time', async (t) => {
  const page = await startSession();
  // Into the session, then the sound off: the quick fade, then a few seconds of nothing planned.
  await waitInPage(page, () => (window.tobrelHeard().length >= 1 ? true : null));
  await wake(page);
  await press(page, 'audioSwitchButton');
  assert.equal(await waitInPage(page, () => (window.tobrelContexts[0].state === 'suspended' ? 'suspended' : null)), 'suspended');
  assert.ok((await page.evaluate(() => window.tobrelOutputLevel())) <= SILENT);

  await wake(page);
  const before = await page.evaluate(() => window.tobrelClipPlans.length);
  await press(page, 'audioSwitchButton');
  assert.notEqual(await waitForOutput({ page }, { sounding: true, timeoutMs: 3000 }), null, 'sound on stays silent');
  // The first clip after the press sounds at once; the next one at the next turn.
  const { turn, heard } = await waitInPage(
    page,
    (before) => {
      const heard = window.tobrelHeard(before);
      const turn = window.tobrelTurns().find((at) => heard.length >= 2 && at > heard[1] - 1000);
      return turn === undefined ? null : { turn, heard: heard[1] };
    },
    before,
  );
  const [offset] = offsets([turn], [heard]);
  t.diagnostic(`the phase change after the sound came back sounded ${offset.toFixed(2)} ms off the turn`);
  assert.ok(Math.abs(offset) < 5, `the phase change sounded ${offset.toFixed(2)} ms off the breather's turn`);
});

test('a phase longer than its clip closes the output in its quiet end, and the next cue sounds on time', async (t) => {
  const page = await suite.visit({ initScripts: [listenScript, outputScript] });
  await press(page, 'infoPanelCenterBttn');
  // Down to 1 breath per minute (from 5.5, a quarter a step): phases of 30 s, clips of 18.6 s.
  for (let step = 0; step < 18; step++) await page.keyboard.press('ArrowDown');
  await press(page, 'startBttn');
  // The first clip ends 18.6 s in; with the next cue more than 3 s away the output closes.
  assert.equal(
    await waitInPage(page, () => (window.tobrelContexts[0]?.state === 'suspended' ? 'suspended' : null)),
    'suspended',
  );
  const before = await page.evaluate(() => window.tobrelClipPlans.length);
  // It opens ahead of the next phase's cue, which sounds when the breather turns.
  const { turn, heard } = await waitInPage(
    page,
    (before) => {
      if (window.tobrelContexts[0].state !== 'running') return null;
      const heard = window.tobrelHeard(before);
      const turn = window.tobrelTurns().find((at) => heard.length >= 1 && at > heard[0] - 1000);
      return turn === undefined ? null : { turn, heard: heard[0] };
    },
    before,
  );
  const [offset] = offsets([turn], [heard]);
  t.diagnostic(`the cue after the quiet sounded ${offset.toFixed(2)} ms off the turn`);
  assert.ok(Math.abs(offset) < 5, `the cue sounded ${offset.toFixed(2)} ms off the breather's turn`);
});
