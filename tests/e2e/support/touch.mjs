// One-finger drags on a phone page through Chromium's own touch input (the same path a
// real finger takes: touch events, then pointer events), one move per animation frame.
// Time is the page's installed clock, so a drag has an exact speed.
export const FRAME_MS = 16;
// Longer than Chromium takes a finger to have stopped before it lifts (40 ms).
export const HOLD_MS = 96;

const POINTER_EVENTS = { touchStart: 'pointerdown', touchMove: 'pointermove', touchEnd: 'pointerup' };

export class Finger {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  static async on(page) {
    return new Finger(page, await page.context().newCDPSession(page));
  }

  // Chromium hands touch moves to the page with its next frame of its own, which the
  // paused clock does not hold back, so each event is awaited until the page has it.
  // `at` (seconds since the epoch) is the event's time for Chromium's gesture detection.
  async #touch(type, point, at) {
    const event = POINTER_EVENTS[type];
    await this.page.evaluate((event) => {
      window[Symbol.for('tobrel.e2e.touch')] = new Promise((ok) =>
        window.addEventListener(event, () => ok(), { once: true, capture: true }),
      );
    }, event);
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: point ? [{ x: point.x, y: point.y, id: 1 }] : [],
      timestamp: at,
    });
    await this.page.evaluate(() => window[Symbol.for('tobrel.e2e.touch')]);
  }

  // Puts a finger down at `from` (CSS pixels from the top left), moves it by `step` in each
  // of `moves` frames, holds it still for `holdMs`, then lifts it, unless `lift` is false:
  // the finger then stays down until lift(). The frame after each event lets the app see it.
  // A finger lifted while it moves (no hold) is a fling for Chromium.
  async drag(from, step, moves, { holdMs = HOLD_MS, lift = true } = {}) {
    const t0 = Date.now() / 1000;
    const frame = FRAME_MS / 1000;
    await this.#touch('touchStart', from, t0);
    await this.page.clock.runFor(FRAME_MS);
    for (let i = 1; i <= moves; i++) {
      await this.#touch('touchMove', { x: from.x + step.x * i, y: from.y + step.y * i }, t0 + i * frame);
      await this.page.clock.runFor(FRAME_MS);
    }
    if (holdMs > 0) await this.page.clock.runFor(holdMs);
    this.liftAt = t0 + moves * frame + holdMs / 1000;
    if (lift) await this.lift();
  }

  // Lifts the finger a drag left down.
  async lift() {
    await this.#touch('touchEnd', null, Math.max(this.liftAt, Date.now() / 1000));
    await this.page.clock.runFor(FRAME_MS);
  }
}

// A natural brisk flick: 4 % of the screen per frame (two and a half screens a second) for
// six frames, a quarter of the screen in a tenth of a second: one step of the app's swipes.
const SWIPE = { perFrame: 0.04, moves: 6 };

const DIRECTIONS = {
  up: { x: 0, y: -1 },
  down: { x: 0, y: 1 },
  left: { x: -1, y: 0 },
  right: { x: 1, y: 0 },
};

// The swipe starts at `origin` (fractions of the viewport from the top left), on the
// background or the breather, never on a control.
export async function swipe(finger, direction, { origin = { x: 0.4, y: 0.6 } } = {}) {
  const page = finger.page;
  const { width, height } = page.viewportSize();
  const from = { x: origin.x * width, y: origin.y * height };
  const hit = await page.evaluate(({ x, y }) => {
    const el = document.elementFromPoint(x, y);
    if (!el) return 'nothing';
    return el.closest('button, input, select, textarea, a[href]') ? el.outerHTML.slice(0, 120) : null;
  }, from);
  if (hit !== null) throw new Error(`a swipe from (${from.x}, ${from.y}) would start on ${hit}`);
  const d = DIRECTIONS[direction];
  const step = { x: d.x * SWIPE.perFrame * width, y: d.y * SWIPE.perFrame * height };
  await finger.drag(from, step, SWIPE.moves);
}
