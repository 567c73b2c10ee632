// What the page's sound and vibration do, as a test hears and feels them. listenScript
// puts an analyser between every audio node and the speakers, and stamps the first sound
// after each press; vibrationScript records each navigator.vibrate call instead of vibrating.

// Runs in the page before the app. Times are seconds on the audio clock (which the test
// clock of the page leaves alone): a press is stamped with the clock's time then, a sound
// with the time its first block reaches the speakers (its block's time plus the output's
// latency).
export function listenScript() {
  const { AudioNode, AudioDestinationNode } = window;
  const connect = AudioNode.prototype.connect;
  const taps = [];
  const SILENT = 1e-4;
  window.tobrelPresses = [];
  window.tobrelSounds = [];
  window.addEventListener(
    'touchstart',
    () => {
      if (taps.length > 0) window.tobrelPresses.push(taps[0].context.currentTime);
    },
    true,
  );
  // The analyser keeps the last HISTORY samples of the output (0.7 s at 48 kHz). Each look at
  // them (a test polls the level) goes through what came since the last, by blocks of 128
  // samples, and stamps each block where sound follows silence with the block's own time: the
  // audio thread's timing, however late the page's busy main thread looks.
  const HISTORY = 32768;
  const BLOCK = 128;
  let lookedUntil = 0;
  let silent = true;
  function look(tap) {
    const context = tap.context;
    const samples = new Float32Array(HISTORY);
    tap.getFloatTimeDomainData(samples);
    const end = context.currentTime;
    const latency = (context.outputLatency || 0) + (context.baseLatency || 0);
    // Longer ago than the history, what came first is unknown: it only sets the state.
    let known = end - HISTORY / context.sampleRate <= lookedUntil;
    for (let i = 0; i < HISTORY; i += BLOCK) {
      const at = end - (HISTORY - i) / context.sampleRate;
      if (at < lookedUntil) continue;
      let sum = 0;
      for (let k = i; k < i + BLOCK; k++) sum += samples[k] * samples[k];
      const sounding = Math.sqrt(sum / BLOCK) > SILENT;
      if (sounding && silent && known) window.tobrelSounds.push(at + latency);
      silent = !sounding;
      known = true;
    }
    lookedUntil = end;
    return samples;
  }
  // Every clip planned to start (the silent sound that unlocks the audio aside): its length in
  // seconds, when it starts on the audio clock, and whether it was called off before.
  window.tobrelClipPlans = [];
  const start = window.AudioBufferSourceNode.prototype.start;
  window.AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
    if (this.buffer && this.buffer.duration > 0.05) {
      this.tobrelPlan = { seconds: this.buffer.duration, when: Math.max(when, this.context.currentTime), off: false };
      window.tobrelClipPlans.push(this.tobrelPlan);
    }
    return start.call(this, when, ...rest);
  };
  const stop = window.AudioBufferSourceNode.prototype.stop;
  window.AudioBufferSourceNode.prototype.stop = function (when = 0, ...rest) {
    if (this.tobrelPlan && Math.max(when, this.context.currentTime) <= this.tobrelPlan.when) this.tobrelPlan.off = true;
    return stop.call(this, when, ...rest);
  };
  // The length of every clip that has started by now.
  window.tobrelClipStarts = () =>
    window.tobrelClipPlans
      .filter((plan) => !plan.off && taps.length > 0 && plan.when <= taps[0].context.currentTime)
      .map((plan) => plan.seconds);
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!(target instanceof AudioDestinationNode)) return connect.call(this, target, ...rest);
    let tap = taps.find((t) => t.context === this.context);
    if (!tap) {
      tap = this.context.createAnalyser();
      tap.fftSize = HISTORY;
      connect.call(tap, target);
      taps.push(tap);
    }
    return connect.call(this, tap, ...rest);
  };
  // The level of what reaches the speakers now: the RMS of the last 2048 samples.
  window.tobrelOutputLevel = () => {
    if (taps.length === 0) return 0;
    const samples = look(taps[0]).subarray(HISTORY - 2048);
    let sum = 0;
    for (const x of samples) sum += x * x;
    return Math.sqrt(sum / samples.length);
  };
}

// Runs in the page before the app.
export function vibrationScript() {
  window.tobrelVibrations = [];
  navigator.vibrate = (pattern) => {
    window.tobrelVibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
    return true;
  };
}

// Runs in the page before the app: its fetches of the sound clips wait until the test lets
// them go (window.releaseClips()).
export function holdClips() {
  const fetch = window.fetch.bind(window);
  const held = [];
  window.releaseClips = () => held.splice(0).forEach((go) => go());
  window.fetch = (input, init) =>
    String(input?.url ?? input).includes('AudioClips/')
      ? new Promise((go) => held.push(go)).then(() => fetch(input, init))
      : fetch(input, init);
}

// Below this RMS the output counts as silent (a quiet clip sits near 0.05).
export const SILENT = 1e-4;

export function outputLevel(app) {
  return app.page.evaluate(() => window.tobrelOutputLevel());
}

// Waits (in real time: the audio clock does not follow the page's test clock) until the
// output is louder or quieter than SILENT; returns the moment it was (performance.now()),
// or null after `timeoutMs`. A slow machine takes its time to open the output or decode a
// clip; a clip left to sound on would still sound after the 5 s (each sounds for 18.5 s).
export async function waitForOutput(app, { sounding, timeoutMs = 5000 }) {
  const start = performance.now();
  do {
    const level = await outputLevel(app);
    if (sounding ? level > SILENT : level <= SILENT) return performance.now();
    await new Promise((resolve) => setTimeout(resolve, 5));
  } while (performance.now() - start < timeoutMs);
  return null;
}

// Milliseconds from the last press to the first sound that followed it, or null. The sound
// is found by looking at the output (as waitForOutput does): call it within half a second of
// the sound's coming.
export function lagAfterPress(app) {
  return app.page.evaluate(() => {
    window.tobrelOutputLevel();
    const press = window.tobrelPresses.at(-1);
    const sound = window.tobrelSounds.find((t) => t >= press);
    return press === undefined || sound === undefined ? null : (sound - press) * 1000;
  });
}

// The clips started by now; the sound is planned ahead on the audio clock, which runs in real
// time while a test moves the page's clock on faster: the last of them may still be on its way.
export function clipStarts(app) {
  return app.page.evaluate(() => window.tobrelClipStarts());
}

export function vibrations(app) {
  return app.page.evaluate(() => window.tobrelVibrations);
}
