// The web host feeds the swipe recogniser what the simulated host feeds it for the same
// finger: the same touch paths, played through Chromium's touch input and through tobrel-sim,
// make the same steps, every time. Each path of the table runs REPEATS times, back and forth,
// and the rhythm or the length after each run must match the runner's, run for run.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

import { PHONE } from './support/browser.mjs';
import { appSuite } from './support/suite.mjs';
import { FRAME_MS, HOLD_MS } from './support/touch.mjs';

const suite = appSuite();

const SIM = process.env.TOBREL_SIM ?? fileURLToPath(new URL('../../build/tobrel-sim', import.meta.url));
const REPEATS = 20;
const SCALE = PHONE.deviceScaleFactor;
const WIDTH = PHONE.viewport.width * SCALE;
const HEIGHT = PHONE.viewport.height * SCALE;

// Paths: a share of the screen per frame (16 ms) for a number of frames, up, down, left or
// right. Speeds of 0.04 to 0.06 are two and a half to almost four screens a second (a move
// counts fully), 0.031 just under two (a quarter), 0.01 below one (a twentieth).
const PATHS = [
  { name: 'a brisk flick up', direction: 'up', perFrame: 0.04, frames: 6 },
  { name: 'a long fast swipe down', direction: 'down', perFrame: 0.05, frames: 9 },
  { name: 'a medium swipe up', direction: 'up', perFrame: 0.031, frames: 24 },
  { name: 'a slow drag up', direction: 'up', perFrame: 0.01, frames: 30 },
  { name: 'a fast swipe right', direction: 'right', perFrame: 0.06, frames: 4 },
  { name: 'a fast long swipe left', direction: 'left', perFrame: 0.06, frames: 7 },
];

const OPPOSITE = { up: 'down', down: 'up', left: 'right', right: 'left' };
const UNIT = { up: [0, -1], down: [0, 1], left: [-1, 0], right: [1, 0] };

// Run k goes the path's way when k is even, back when it is odd, so that no limit is reached.
function runs(path) {
  return Array.from({ length: REPEATS }, (_, k) => (k % 2 === 0 ? path.direction : OPPOSITE[path.direction]));
}

// Where a run starts (shares of the viewport from the top left): off the controls, with room
// ahead.
const START = { up: [0.4, 0.87], down: [0.4, 0.12], left: [0.8, 0.6], right: [0.2, 0.6] };

// The finger's start and its move per frame, in CSS pixels.
function positions(path, direction) {
  const [ux, uy] = UNIT[direction];
  const [sx, sy] = START[direction];
  const from = { x: sx * PHONE.viewport.width, y: sy * PHONE.viewport.height };
  const step = { x: ux * path.perFrame * PHONE.viewport.width, y: uy * path.perFrame * PHONE.viewport.height };
  return { from, step };
}

// What the page receives of a CSS position (Chromium keeps touch points in floats), in
// device pixels with y up, as the web host reports it.
function devicePoint({ x, y }) {
  return [Math.fround(Math.fround(x) * SCALE), HEIGHT - Math.fround(Math.fround(y) * SCALE)];
}

// The runner's lines for one run: the touch list of each frame the web host reports.
function simLines(path, direction) {
  const { from, step } = positions(path, direction);
  const touch = (pos, delta, dt, phase) => JSON.stringify({ touch: [{ pos, delta, dt, phase }] });
  const points = Array.from({ length: path.frames + 1 }, (_, i) =>
    devicePoint({ x: from.x + step.x * i, y: from.y + step.y * i }),
  );
  const lines = [touch(points[0], [0, 0], 0, 'began'), '{"frames": 1}'];
  for (let i = 1; i <= path.frames; i++) {
    const delta = [points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]];
    lines.push(touch(points[i], delta, FRAME_MS / 1000, 'moved'), '{"frames": 1}');
  }
  for (let i = 0; i < HOLD_MS / FRAME_MS; i++) {
    lines.push(touch(points[path.frames], [0, 0], 0, 'stationary'), '{"frames": 1}');
  }
  lines.push(touch(points[path.frames], [0, 0], 0, 'ended'), '{"frames": 1}');
  return lines;
}

const SHOWN = { up: 'centerText', down: 'centerText', left: 'durationText', right: 'durationText' };

// The rhythm or the length after each run, by the runner.
function simulated(path) {
  const shown = SHOWN[path.direction];
  // A first launch: the welcome page closes first, as in the browser.
  const lines = [`{"dt": ${FRAME_MS / 1000}}`, '{"press": "infoPanelCenterBttn"}', '{"frames": 2}'];
  for (const direction of runs(path)) {
    lines.push(...simLines(path, direction), `{"get": "widget.${shown}.text"}`);
  }
  const result = spawnSync(SIM, ['--screen', `${WIDTH}x${HEIGHT}`], { input: lines.join('\n') + '\n' });
  assert.equal(result.status, 0, String(result.stderr));
  const out = String(result.stdout).trim().split('\n').map((l) => JSON.parse(l));
  for (const o of out) assert.equal(o.error, undefined, o.error);
  return out.map((o) => o[`widget.${shown}.text`]);
}

for (const path of PATHS) {
  test(`${path.name}: the browser makes the runner's steps, ${REPEATS} times`, async () => {
    const expected = simulated(path);
    const app = await suite.open();
    const shown = [];
    for (const direction of runs(path)) {
      const { from, step } = positions(path, direction);
      await app.finger.drag(from, step, path.frames);
      shown.push(await app.text(SHOWN[path.direction]));
    }
    assert.deepEqual(shown, expected);
  });
}

test('the runs of the table do step, and the slow drag does not', () => {
  const values = Object.fromEntries(PATHS.map((p) => [p.name, new Set(simulated(p)).size]));
  for (const [name, distinct] of Object.entries(values)) {
    assert.equal(distinct, name === 'a slow drag up' ? 1 : 2, name);
  }
});

test('the tap that follows a fast swipe lifted in motion reaches the start control', async () => {
  const app = await suite.open();
  for (let k = 0; k < 5; k++) {
    const { from, step } = positions(PATHS[0], k % 2 === 0 ? 'up' : 'down');
    await app.finger.drag(from, step, 3, { holdMs: 0 });
    await app.tap('startBttn');
    assert.match(await app.widget('startBttnIcon').getAttribute('src'), k % 2 === 0 ? /pause/ : /play/, `tap ${k}`);
  }
});
