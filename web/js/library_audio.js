// Sound of the web host, with Web Audio. A clip is a file of the site (AudioClips/NAME.mp3),
// fetched and decoded once, as soon as the core names it; a source is one gain node that
// carries one clip at a time from its start. The core hands each source its plan ahead of
// time, in page times (performance.now()): plays, fades (straight lines of the gain) and
// stops, which are put on the audio context's own clock at once, so that they sound on time
// whether or not the page gets frames. A stopped clip dies away over a few milliseconds
// instead of being cut with a click. While nothing is planned for the next seconds the
// context is suspended (an open audio output costs the system's audio service); it is
// resumed ahead of the next sound. The media controls of the system (a phone's lock screen)
// show what the core says and hand their actions back to it.
mergeInto(LibraryManager.library, {
  $TobrelAudio: {
    // Seconds: the fade of a stopped clip; how long the output stays open with nothing planned,
    // and how early it opens again before a planned sound.
    STOP_FADE: 0.004,
    // A play of the clip that a source began for a page time less than this apart, and that
    // sounds on, is that play. Told by page times, not by the audio clock: a test moves the
    // page's clock faster than real time, which brings distinct phases' plays close together
    // there.
    SAME_PLAY: 0.1,
    IDLE_BEFORE_SUSPEND: 3,
    RESUME_AHEAD: 1.5,
    // How long after the output starts its clock is matched to the page's again.
    SETTLE: 0.2,
    // Only the app's own clips are fetched.
    isClipFile: function (path) {
      return /^AudioClips\/[A-Za-z0-9_-]+\.mp3$/.test(path);
    },

    context: null,
    decoder: null,
    clips: [null], // number -> { file, buffer, loading, failed }; 0 is no clip
    clipNumbers: {}, // file -> number
    sources: [null], // number -> { gain, voices: [{ node, clip, envelope, start, end, page }], plan, volume }

    // One context for the page, made by the first press on the page (or the first play):
    // opening the audio output holds the main thread for tens of milliseconds, which must not
    // delay the first frame, and browsers allow sound only after a press anyway. The iPhone
    // allows it only in the handler of the press itself, where a silent sound unlocks it.
    audioContext: function () {
      if (TobrelAudio.context) return TobrelAudio.context;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      var context = (TobrelAudio.context = new Context());
      context.onstatechange = function () {
        // The context's clock stood still while it was not running: the page's clock is
        // matched to it afresh, and what is planned goes on it again.
        TobrelAudio.bestOffset = null;
        if (context.state === 'running') {
          TobrelAudio.followClock();
          // Once the output's first blocks are out, its time stamp holds.
          setTimeout(TobrelAudio.followClock, 1000 * TobrelAudio.SETTLE);
          TobrelAudio.idleLater();
          return;
        }
        // Suspended by another than this page (a call, another app; 'interrupted' on the
        // iPhone): the core pauses the session.
        var taken = context.state === 'interrupted' || (context.state === 'suspended' && !TobrelAudio.suspended);
        if (taken && TobrelAudio.anyPlanned(context.currentTime)) _tobrel_web_audio_taken();
      };
      // Opened by a press with nothing to play (the sound off), it closes again soon.
      TobrelAudio.idleLater();
      // Closed while the page goes to the background with something planned (a long phase's
      // silent end), it opens at once: the timer that would open it may wait a minute there.
      document.addEventListener('visibilitychange', function () {
        if (document.hidden && TobrelAudio.suspended && TobrelAudio.nextPlay() !== Infinity) TobrelAudio.resume(context);
      });
      return context;
    },

    // Listens for the presses that make the context and let it sound (once, with the first source).
    // The context is made by a click or a key, whose target is already chosen: made as a finger
    // comes down, its wait would let the page change under the finger before the click lands.
    listening: false,
    listenForPresses: function () {
      if (TobrelAudio.listening) return;
      TobrelAudio.listening = true;
      var unlocked = false;
      var unlock = function (event) {
        var context =
          event.type === 'click' || event.type === 'keydown' ? TobrelAudio.audioContext() : TobrelAudio.context;
        if (!context) return;
        // 'interrupted' on the iPhone after a call or an alarm.
        if (context.state !== 'running') TobrelAudio.resume(context);
        if (unlocked) return;
        unlocked = true;
        var silence = context.createBufferSource();
        silence.buffer = context.createBuffer(1, 1, context.sampleRate);
        silence.connect(context.destination);
        silence.start();
      };
      ['pointerdown', 'pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
        document.addEventListener(type, unlock, { capture: true, passive: true });
      });
    },

    // What decodes the clips: the page's context once made, before that an offline one
    // (no audio output), at the rate of most phones' output. A buffer plays in any context.
    decoding: function () {
      if (TobrelAudio.context) return TobrelAudio.context;
      if (!TobrelAudio.decoder) {
        var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
        if (Offline) TobrelAudio.decoder = new Offline(1, 1, 48000);
      }
      return TobrelAudio.decoder;
    },

    // Fetches and decodes a clip once; a failure is told once and leaves the clip silent.
    load: function (clip) {
      if (clip.buffer || clip.failed) return Promise.resolve();
      if (clip.loading) return clip.loading;
      var context = TobrelAudio.decoding();
      if (!context) {
        clip.failed = true;
        return Promise.resolve();
      }
      clip.loading = fetch(clip.file)
        .then(function (response) {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.arrayBuffer();
        })
        .then(function (bytes) {
          return new Promise(function (resolve, reject) {
            // The callback form also serves older Safari, which returns no promise.
            var decoding = context.decodeAudioData(bytes, resolve, reject);
            if (decoding && decoding.catch) decoding.catch(reject);
          });
        })
        .then(
          function (buffer) {
            clip.buffer = buffer;
            _tobrel_web_clip_decoded(clip.number, buffer.duration);
          },
          function (error) {
            clip.failed = true;
            console.warn('Tobrel: the sound ' + clip.file + ' cannot be played (' + error + '); its phase stays silent');
            _tobrel_web_clip_unavailable(); // the core says it on screen
          },
        );
      return clip.loading;
    },

    // Page time (milliseconds) to the context's time (seconds). The context's current time
    // moves by blocks of samples, so it lags the true time by up to one block: the offset is
    // the largest seen while the two clocks agree to a few milliseconds (it starts afresh when
    // they part, as when a test moves the page's clock).
    // A plan's times are when the sound is to be heard: the output's latency comes off.
    contextTime: function (context, pageMilliseconds) {
      return pageMilliseconds / 1000 + TobrelAudio.mapping(context);
    },
    // Seconds by which the output's time stamp may differ from the context's current time and
    // still be taken (see mapping).
    STAMP_AGREES: 0.03,
    // Context time less page time, the output's latency taken off (it is known only once the
    // output runs: a change of it moves what is planned, as a drift of the clocks does).
    // The output's time stamp says when a sample is heard, on the performance time line, to a
    // fraction of a millisecond, where the context's current time moves by uneven steps (by
    // several milliseconds for a while after a resume). It serves where it agrees with the
    // page's clock: a stale stamp (just after a resume), or a page clock that is not that time
    // line (a test holds it still), leaves the current time.
    mapping: function (context) {
      var latency = (context.outputLatency || 0) + (context.baseLatency || 0);
      var fromClock = TobrelAudio.clockOffset(context) - latency;
      if (!context.getOutputTimestamp || context.state !== 'running') return fromClock;
      var stamp = context.getOutputTimestamp();
      if (!(stamp.performanceTime > 0)) return fromClock;
      var fromStamp = stamp.contextTime - stamp.performanceTime / 1000;
      return Math.abs(fromStamp - fromClock) < TobrelAudio.STAMP_AGREES ? fromStamp : fromClock;
    },
    bestOffset: null,
    clockOffset: function (context) {
      var offset = context.currentTime - performance.now() / 1000;
      var best = TobrelAudio.bestOffset;
      if (best === null || Math.abs(offset - best) > 0.01) best = offset;
      TobrelAudio.bestOffset = Math.max(best, offset);
      return TobrelAudio.bestOffset;
    },

    // The two clocks drift apart (or a test moves the page's): once by more than a couple of
    // milliseconds, what is still to come is put on the audio clock again.
    mappedOffset: null,
    followClock: function () {
      var context = TobrelAudio.context;
      if (!context || context.state !== 'running') return;
      var offset = TobrelAudio.mapping(context);
      if (TobrelAudio.mappedOffset === null) TobrelAudio.mappedOffset = offset;
      if (Math.abs(offset - TobrelAudio.mappedOffset) < 0.002) return;
      TobrelAudio.mappedOffset = offset;
      var now = context.currentTime;
      TobrelAudio.sources.forEach(function (source) {
        if (!source) return;
        var coming = source.plan.filter(function (command) {
          return command.when > now;
        });
        if (coming.length === 0) return;
        var from = Math.min.apply(
          null,
          coming.map(function (command) {
            return command.page;
          }),
        );
        TobrelAudio.cancelFrom(source, from, context);
        coming.forEach(function (command) {
          TobrelAudio.carryOut(source, command, context);
        });
      });
    },

    gainOf: function (source, context) {
      if (!source.gain) {
        source.gain = context.createGain();
        source.gain.gain.value = source.volume;
        source.gain.connect(context.destination);
      }
      return source.gain;
    },

    // A clip from its beginning at `when` (a time already past: now), as the command of page
    // time `page` plans it. The voice before it on the source ends there. The same play may
    // come twice, a few milliseconds apart: handed again at once when its phase turned a little
    // off the planned time, or put on the clock again as the clocks are followed while its
    // voice had just begun; the voice sounds on.
    play: function (source, clip, when, page, context) {
      var now = context.currentTime;
      var start = Math.max(when, now);
      var begun = source.voices.some(function (voice) {
        var uncut = voice.end === voice.start + clip.buffer.duration;
        return voice.clip === clip && uncut && Math.abs(voice.page - page) < 1000 * TobrelAudio.SAME_PLAY;
      });
      if (begun) return;
      TobrelAudio.endVoices(source, start);
      var envelope = context.createGain();
      envelope.connect(TobrelAudio.gainOf(source, context));
      var node = context.createBufferSource();
      node.buffer = clip.buffer;
      node.connect(envelope);
      var voice = { node: node, clip: clip, envelope: envelope, start: start, end: start + clip.buffer.duration, page: page };
      node.onended = function () {
        envelope.disconnect();
        var i = source.voices.indexOf(voice);
        if (i >= 0) source.voices.splice(i, 1);
        TobrelAudio.idleLater();
      };
      node.start(start);
      source.voices.push(voice);
    },

    // Every voice of the source still sounding at `when` dies away from then.
    endVoices: function (source, when) {
      source.voices.forEach(function (voice) {
        if (voice.end <= when) return;
        var from = Math.max(when, voice.start);
        voice.envelope.gain.setTargetAtTime(0, from, TobrelAudio.STOP_FADE);
        voice.end = from + 8 * TobrelAudio.STOP_FADE;
        voice.node.stop(voice.end);
      });
    },

    // What was planned from the page time `from` on is dropped: the voices of its plays (told
    // by the plan's own times, which a change of the clocks' match leaves as they are), the
    // gain's later points, and the ends of the voices under way (they sound to their clip's end
    // again).
    cancelFrom: function (source, from, context) {
      var when = Math.max(TobrelAudio.contextTime(context, from), context.currentTime);
      source.voices = source.voices.filter(function (voice) {
        if (voice.page < from) return true;
        voice.node.onended = null;
        voice.node.stop();
        voice.envelope.disconnect();
        return false;
      });
      source.voices.forEach(function (voice) {
        if (voice.end < when) return;
        voice.envelope.gain.cancelScheduledValues(when);
        voice.envelope.gain.setValueAtTime(1, when);
        voice.end = voice.start + voice.node.buffer.duration;
        voice.node.stop(voice.end + 1);
      });
      var gain = TobrelAudio.gainOf(source, context).gain;
      if (gain.cancelAndHoldAtTime) gain.cancelAndHoldAtTime(when);
      else gain.cancelScheduledValues(when);
    },

    // One command of a plan on the context's clock.
    carryOut: function (source, command, context) {
      var when = TobrelAudio.contextTime(context, command.page);
      command.when = when;
      var gain = TobrelAudio.gainOf(source, context).gain;
      var now = context.currentTime;
      if (command.kind === 0) {
        var clip = TobrelAudio.clips[command.clip];
        gain.setValueAtTime(command.volume, Math.max(when, now));
        if (!clip || clip.failed) return;
        if (clip.buffer) {
          TobrelAudio.play(source, clip, when, command.page, context);
          return;
        }
        // Still loading: it starts once decoded, unless the plan changed meanwhile. A command
        // put on the clock again while its clip loads (the clocks parted) starts once, at the
        // time it was given last.
        var placing = {};
        command.placing = placing;
        TobrelAudio.load(clip).then(function () {
          if (command.placing !== placing || !clip.buffer || source.plan.indexOf(command) < 0) return;
          TobrelAudio.play(source, clip, command.when, command.page, context);
        });
      } else if (command.kind === 1) {
        gain.linearRampToValueAtTime(command.volume, Math.max(when, now));
      } else {
        TobrelAudio.endVoices(source, Math.max(when, now));
        gain.setValueAtTime(command.volume, Math.max(when, now) + 8 * TobrelAudio.STOP_FADE);
      }
    },

    // Whether any source sounds or has a sound planned after `time` (context seconds).
    anyPlanned: function (time) {
      return TobrelAudio.sources.some(function (source) {
        if (!source) return false;
        var sounding = source.voices.some(function (voice) {
          return voice.end > time;
        });
        var coming = source.plan.some(function (command) {
          return command.kind === 0 && TobrelAudio.contextTime(TobrelAudio.context, command.page) > time;
        });
        return sounding || coming;
      });
    },

    // The first planned play after now, in page milliseconds, or Infinity.
    nextPlay: function () {
      var now = performance.now();
      var next = Infinity;
      TobrelAudio.sources.forEach(function (source) {
        if (!source) return;
        source.plan.forEach(function (command) {
          if (command.kind === 0 && command.page > now) next = Math.min(next, command.page);
        });
      });
      return next;
    },

    // Whether this page suspended the context (and has not resumed it since).
    suspended: false,
    idleTimer: 0,
    resumeTimer: 0,

    resume: function (context) {
      TobrelAudio.suspended = false;
      return context.resume();
    },

    // The output closes once nothing has sounded or been planned for a few seconds, and opens
    // again ahead of the next planned sound (its opening takes a moment).
    idleLater: function () {
      var context = TobrelAudio.context;
      if (!context) return;
      clearTimeout(TobrelAudio.idleTimer);
      TobrelAudio.idleTimer = setTimeout(function () {
        if (context.state !== 'running') return;
        var now = context.currentTime;
        var soon = TobrelAudio.nextPlay() - performance.now() < 1000 * TobrelAudio.IDLE_BEFORE_SUSPEND;
        // A hidden page's timers may wait a minute, the one that would open the output again
        // ahead of the next sound too: with something planned, it stays open there.
        if (TobrelAudio.anyPlanned(now) && (soon || document.hidden)) {
          TobrelAudio.idleLater();
          return;
        }
        // A voice planned later (a cue after a long phase's quiet) has its own resume ahead.
        var sounding = TobrelAudio.sources.some(function (source) {
          return source && source.voices.some(function (voice) {
            return voice.start <= now && voice.end > now;
          });
        });
        if (sounding) {
          TobrelAudio.idleLater();
          return;
        }
        TobrelAudio.suspended = true;
        context.suspend().then(TobrelAudio.wakeAhead);
      }, 1000 * TobrelAudio.IDLE_BEFORE_SUSPEND);
    },

    wakeAhead: function () {
      clearTimeout(TobrelAudio.resumeTimer);
      var next = TobrelAudio.nextPlay();
      if (!TobrelAudio.suspended || next === Infinity) return;
      var wait = next - performance.now() - 1000 * TobrelAudio.RESUME_AHEAD;
      TobrelAudio.resumeTimer = setTimeout(function () {
        if (TobrelAudio.suspended) TobrelAudio.resume(TobrelAudio.context);
      }, Math.max(0, wait));
    },

    // The system's media controls: their actions go to the core, as presses would.
    mediaSessionReady: false,
    // What the media controls show. The position is the session's, which the system moves on
    // by itself while it plays.
    nowPlaying: null,
    showNowPlaying: function () {
      var shown = TobrelAudio.nowPlaying;
      TobrelAudio.nowPlaying = null;
      var session = TobrelAudio.mediaSession();
      if (!session) return;
      var positioned = typeof session.setPositionState === 'function';
      if (shown.state === 0) {
        session.metadata = null;
        session.playbackState = 'none';
        if (positioned) session.setPositionState();
        return;
      }
      if (window.MediaMetadata) session.metadata = new window.MediaMetadata({ title: shown.title, artist: shown.text });
      session.playbackState = shown.state === 1 ? 'playing' : 'paused';
      if (positioned && shown.duration > 0) {
        try {
          session.setPositionState({ duration: shown.duration, playbackRate: 1, position: Math.min(shown.position, shown.duration) });
        } catch (error) {
          console.warn('Tobrel: the media controls take no position (' + error + ')');
        }
      }
    },

    mediaSession: function () {
      if (!('mediaSession' in navigator)) return null;
      if (!TobrelAudio.mediaSessionReady) {
        TobrelAudio.mediaSessionReady = true;
        [
          ['play', 0],
          ['pause', 1],
          ['stop', 2],
        ].forEach(function (entry) {
          try {
            navigator.mediaSession.setActionHandler(entry[0], function () {
              _tobrel_web_media_action(entry[1]);
            });
          } catch (error) {
            console.warn('Tobrel: the media controls offer no ' + entry[0] + ' (' + error + ')');
          }
        });
      }
      return navigator.mediaSession;
    },
  },

  tobrel_js_audio_clip__deps: ['$TobrelAudio'],
  tobrel_js_audio_clip: function (file) {
    var path = UTF8ToString(file);
    if (!TobrelAudio.clipNumbers[path]) {
      var clip = { file: path, buffer: null, loading: null, failed: false, number: TobrelAudio.clips.length };
      TobrelAudio.clipNumbers[path] = clip.number;
      TobrelAudio.clips.push(clip);
      if (TobrelAudio.isClipFile(path)) {
        TobrelAudio.load(clip);
      } else {
        clip.failed = true;
        console.warn('Tobrel: ' + path + ' is not a sound of the app; its phase stays silent');
      }
    }
    return TobrelAudio.clipNumbers[path];
  },

  tobrel_js_audio_source_create__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_create: function () {
    TobrelAudio.listenForPresses();
    TobrelAudio.mediaSession();
    TobrelAudio.sources.push({ gain: null, voices: [], plan: [], volume: 1 });
    return TobrelAudio.sources.length - 1;
  },

  // The plan arrives whole from `fromMilliseconds` on: what the source had from then is
  // dropped, the new commands are put on the context's clock. Without a context yet (no press
  // on the page) a plan is kept and nothing sounds.
  tobrel_js_audio_source_schedule__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_schedule: function (id, fromMilliseconds, commands, count) {
    var source = TobrelAudio.sources[id];
    var context = TobrelAudio.context;
    var added = [];
    for (var i = 0; i < count; ++i) {
      var at = commands / 8 + 4 * i;
      added.push({ page: HEAPF64[at], kind: HEAPF64[at + 1], clip: HEAPF64[at + 2], volume: HEAPF64[at + 3] });
    }
    if (!context) {
      source.plan = source.plan
        .filter(function (command) {
          return command.page < fromMilliseconds;
        })
        .concat(added);
      return;
    }
    TobrelAudio.followClock();
    source.plan = source.plan.filter(function (command) {
      return command.page < fromMilliseconds;
    });
    TobrelAudio.cancelFrom(source, fromMilliseconds, context);
    added.forEach(function (command) {
      source.plan.push(command);
      TobrelAudio.carryOut(source, command, context);
      if (command.kind === 0 && TobrelAudio.suspended && command.page - performance.now() < 1000 * TobrelAudio.RESUME_AHEAD) {
        TobrelAudio.resume(context);
      }
    });
    if (source.gain) source.volume = source.gain.gain.value;
    TobrelAudio.wakeAhead();
    TobrelAudio.idleLater();
  },

  tobrel_js_audio_source_volume__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_volume: function (id) {
    var source = TobrelAudio.sources[id];
    return source.gain ? source.gain.gain.value : source.volume;
  },

  // Playing while a voice of the source sounds now.
  tobrel_js_audio_source_playing__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_playing: function (id) {
    var context = TobrelAudio.context;
    if (!context) return 0;
    var now = context.currentTime;
    return TobrelAudio.sources[id].voices.some(function (voice) {
      return voice.start <= now && now < voice.end;
    })
      ? 1
      : 0;
  },

  tobrel_js_audio_source_release__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_release: function (id) {
    var source = TobrelAudio.sources[id];
    if (TobrelAudio.context) TobrelAudio.endVoices(source, TobrelAudio.context.currentTime);
    if (source.gain) source.gain.disconnect();
    TobrelAudio.sources[id] = null;
  },

  tobrel_js_audio_follow_clock__deps: ['$TobrelAudio'],
  tobrel_js_audio_follow_clock: function () {
    TobrelAudio.followClock();
  },

  tobrel_js_audio_plays_in_background: function () {
    return window.AudioContext || window.webkitAudioContext ? 1 : 0;
  },

  // The frames skipped at a wake may each turn the time left: the media controls are told the
  // last of a task's, once.
  tobrel_js_audio_now_playing__deps: ['$TobrelAudio'],
  tobrel_js_audio_now_playing: function (title, text, state, duration, position) {
    if (!TobrelAudio.nowPlaying) Promise.resolve().then(TobrelAudio.showNowPlaying);
    TobrelAudio.nowPlaying = {
      title: state === 0 ? '' : UTF8ToString(title),
      text: state === 0 ? '' : UTF8ToString(text),
      state: state,
      duration: duration,
      position: position,
    };
  },
});
