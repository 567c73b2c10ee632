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
  let silent = true;
  window.addEventListener(
    'touchstart',
    () => {
      if (taps.length > 0) window.tobrelPresses.push(taps[0].context.currentTime);
    },
    true,
  );
  // Watches the output block by block: when sound follows silence, the moment that block
  // reaches the speakers is kept.
  function watch(tap) {
    const context = tap.context;
    const watcher = context.createScriptProcessor(256, 1, 1);
    watcher.onaudioprocess = (event) => {
      const samples = event.inputBuffer.getChannelData(0);
      let sum = 0;
      for (const x of samples) sum += x * x;
      const sounding = Math.sqrt(sum / samples.length) > SILENT;
      if (sounding && silent) {
        window.tobrelSounds.push(event.playbackTime + (context.outputLatency || 0) + (context.baseLatency || 0));
      }
      silent = !sounding;
    };
    connect.call(tap, watcher);
    connect.call(watcher, context.destination);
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
      tap.fftSize = 2048;
      connect.call(tap, target);
      taps.push(tap);
      watch(tap);
    }
    return connect.call(this, tap, ...rest);
  };
  // The level of what reaches the speakers now: the RMS of the last 2048 samples.
  window.tobrelOutputLevel = () => {
    if (taps.length === 0) return 0;
    const samples = new Float32Array(taps[0].fftSize);
    taps[0].getFloatTimeDomainData(samples);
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
// or null after `timeoutMs`.
export async function waitForOutput(app, { sounding, timeoutMs }) {
  const start = performance.now();
  do {
    const level = await outputLevel(app);
    if (sounding ? level > SILENT : level <= SILENT) return performance.now();
    await new Promise((resolve) => setTimeout(resolve, 5));
  } while (performance.now() - start < timeoutMs);
  return null;
}

// Milliseconds from the last press to the first sound that followed it, or null.
export function lagAfterPress(app) {
  return app.page.evaluate(() => {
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
