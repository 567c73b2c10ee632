// The sound as the audio output really plays it, for the browser benchmark: an AudioWorklet
// beside each of the page's sources stamps, on the audio thread, the first sample of each clip
// that follows a silence of that source. The stamps are on the audio clock, whatever the page's
// main thread does meanwhile (it may be blocked: the messages wait, their times do not move).
// Real time: this measures, it does not test.

// The worklet's module, which the page loads from its own origin (its security policy allows
// no other script): the harness answers ONSETS_PATH with it.
export const ONSETS_PATH = '/bench-onsets.js';
export const ONSETS_PROCESSOR = `
    class Onsets extends AudioWorkletProcessor {
      constructor() {
        super();
        this.quiet = Infinity;
      }
      process(inputs) {
        const samples = inputs[0][0];
        if (!samples) {
          this.quiet += 128;
          return true;
        }
        for (let i = 0; i < samples.length; i++) {
          if (Math.abs(samples[i]) > 1e-5) {
            if (this.quiet > 0.3 * sampleRate) this.port.postMessage(currentTime + i / sampleRate);
            this.quiet = 0;
          } else {
            this.quiet++;
          }
        }
        return true;
      }
    }
    registerProcessor('tobrel-onsets', Onsets);`;

// Runs in the page before the app. A stamp is the first sample above the threshold, which
// comes some milliseconds into a clip (its first samples are the encoder's near-silence, and
// each clip rises at its own pace): the clip's own lead to that sample is kept with each start,
// so that a stamp can be taken back to the clip's first sample, the moment the plan gives.
export function stampOnsets() {
  const { AudioNode, AudioDestinationNode, AudioBufferSourceNode } = window;
  const connect = AudioNode.prototype.connect;
  const modules = new Map();
  const tapped = new Set();
  window.__onsets = [];
  window.__clipLeads = [];
  // The worklet's threshold, before the source's gain (the clips start at 0.8).
  const THRESHOLD = 1e-5 / 0.8;
  const leads = new WeakMap();
  const leadOf = (buffer) => {
    if (!leads.has(buffer)) {
      const samples = buffer.getChannelData(0);
      const first = samples.findIndex((x) => Math.abs(x) > THRESHOLD);
      leads.set(buffer, first < 0 ? 0 : first / buffer.sampleRate);
    }
    return leads.get(buffer);
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
    if (this.buffer && this.buffer.duration > 0.05) {
      window.__clipLeads.push({ when: Math.max(when, this.context.currentTime), lead: leadOf(this.buffer) });
    }
    return start.call(this, when, ...rest);
  };
  const moduleOf = (context) => {
    if (!modules.has(context)) modules.set(context, context.audioWorklet.addModule('/bench-onsets.js'));
    return modules.get(context);
  };
  AudioNode.prototype.connect = function (target, ...rest) {
    const done = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode && !tapped.has(this) && this.context.audioWorklet) {
      tapped.add(this);
      const source = this;
      const id = tapped.size;
      moduleOf(this.context).then(() => {
        const stamp = new window.AudioWorkletNode(source.context, 'tobrel-onsets', { numberOfOutputs: 1 });
        stamp.port.onmessage = (event) => window.__onsets.push({ source: id, time: event.data });
        const mute = source.context.createGain();
        mute.gain.value = 0;
        connect.call(source, stamp);
        connect.call(stamp, mute);
        connect.call(mute, source.context.destination);
      });
    }
    return done;
  };
}

// The page goes to the background as a browser tells it (its visibility, then the event).
export function hide(tab) {
  return tab.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// Each onset's error against the ideal schedule of a session at an even rhythm of `phase`
// seconds: the schedule's origin is the one that fits the phases after the first best (the
// first clip starts at the press, as soon as the press reaches the page). Milliseconds.
export function onsetErrors(onsets, phase, count) {
  const times = onsets.map((o) => o.time).sort((a, b) => a - b);
  const origins = times.slice(1, count).map((t, k) => t - (k + 1) * phase);
  const origin = origins.sort((a, b) => a - b)[Math.floor(origins.length / 2)];
  const errors = [];
  for (let k = 1; k < count; k++) {
    const ideal = origin + k * phase;
    const nearest = times.reduce((best, t) => (Math.abs(t - ideal) < Math.abs(best - ideal) ? t : best), Infinity);
    errors.push((nearest - ideal) * 1000);
  }
  return { origin, errors, firstLate: (times[0] - origin) * 1000 };
}

// A session with the page hidden and its main thread blocked by busy loops: the onsets of its
// phases and of the end sound, and the times the page started its clips at (context seconds).
export async function screenOffSession(tab, { minutes, blockSeconds, blocks, enable, start }) {
  await enable(tab);
  // From the first launch's five minutes, a minute a step.
  for (let m = 5; m !== minutes; m += minutes > m ? 1 : -1) await tab.keyboard.press(minutes > m ? 'ArrowRight' : 'ArrowLeft');
  await start(tab);
  await hide(tab);
  const seconds = minutes * 60;
  const every = seconds / (blocks + 1);
  for (let b = 0; b < blocks; b++) {
    await tab.waitForTimeout((every - blockSeconds) * 1000);
    await tab.evaluate((ms) => {
      const from = performance.now();
      while (performance.now() - from < ms);
    }, blockSeconds * 1000);
  }
  // The rest of the session, the last clip's fade and the end sound.
  await tab.waitForTimeout((seconds - blocks * every + 4) * 1000);
  const { onsets, leads } = await tab.evaluate(() => ({ onsets: window.__onsets, leads: window.__clipLeads }));
  return { stamped: clipStartsOf(onsets, leads), starts: leads.map((l) => l.when) };
}

// The phases whose clip the page started more than once (a new plan, or the clocks' match moving,
// puts what is still to come on the audio clock again), each with its starts' times against its
// ideal onset (ms): what shows how an onset came to be off.
export function restartedPhases(starts, origin, phase, count) {
  const restarted = [];
  for (let k = 1; k < count; k++) {
    const ideal = origin + k * phase;
    const near = starts.filter((when) => Math.abs(when - ideal) < 0.1).map((when) => (when - ideal) * 1000);
    if (near.length > 1) restarted.push({ phase: k, starts: near });
  }
  return restarted;
}

// Each stamp less the lead of the clip that started last before it: when that clip's first
// sample played.
export function clipStartsOf(onsets, leads) {
  return onsets.map((onset) => {
    const before = leads.filter((l) => l.when <= onset.time + 0.001);
    const clip = before.reduce((last, l) => (l.when > last.when ? l : last), { when: -Infinity, lead: 0 });
    return { ...onset, time: onset.time - clip.lead, lead: clip.lead };
  });
}
