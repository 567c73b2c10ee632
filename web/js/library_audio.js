// Sound of the web host, with Web Audio. A clip is a file of the site (AudioClips/NAME.mp3),
// fetched and decoded once, as soon as the core names it; a source is one gain node that
// carries one clip at a time from its start. The core computes its fades frame by frame:
// each volume it writes is reached by a short ramp, so the steps make no zipper noise, and
// a stopped clip dies away over a few milliseconds instead of being cut with a click.
mergeInto(LibraryManager.library, {
  $TobrelAudio__deps: ['$TobrelFrame'],
  $TobrelAudio: {
    // Seconds: the time constant of the ramp to each written volume (reached within a frame),
    // and the fade of a stopped clip.
    VOLUME_RAMP: 0.005,
    STOP_FADE: 0.004,
    // Only the app's own clips are fetched.
    isClipFile: function (path) {
      return /^AudioClips\/[A-Za-z0-9_-]+\.mp3$/.test(path);
    },

    context: null,
    decoder: null,
    clips: [null], // number -> { file, buffer, loading, failed }; 0 is no clip
    clipNumbers: {}, // file -> number
    sources: [null], // number -> { clip, volume, gain, node, envelope, pending, playing }

    // One context for the page, made by the first press on the page (or the first play):
    // opening the audio output holds the main thread for tens of milliseconds, which must not
    // delay the first frame, and browsers allow sound only after a press anyway. The iPhone
    // allows it only in the handler of the press itself, where a silent sound unlocks it.
    audioContext: function () {
      if (TobrelAudio.context) return TobrelAudio.context;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      return (TobrelAudio.context = new Context());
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
        if (context.state !== 'running') context.resume();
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
          },
          function (error) {
            clip.failed = true;
            console.warn('Tobrel: the sound ' + clip.file + ' cannot be played (' + error + '); its phase stays silent');
            _tobrel_web_clip_unavailable(); // the core says it on screen
          },
        )
        .then(function () {
          // What plays, or no longer waits to, shows in the core's next frame, even at rest.
          TobrelFrame.request();
        });
      return clip.loading;
    },

    start: function (source, clip, context) {
      if (!source.gain) {
        source.gain = context.createGain();
        source.gain.connect(context.destination);
      }
      // A new clip starts from silence: its source's volume at once, no ramp.
      source.gain.gain.cancelScheduledValues(context.currentTime);
      source.gain.gain.setValueAtTime(source.volume, context.currentTime);
      var envelope = context.createGain();
      envelope.connect(source.gain);
      var node = context.createBufferSource();
      node.buffer = clip.buffer;
      node.connect(envelope);
      node.onended = function () {
        envelope.disconnect();
        if (source.node !== node) return;
        source.node = null;
        source.playing = false;
        // The core sees the source silent in its next frame, even at rest.
        TobrelFrame.request();
      };
      source.node = node;
      source.envelope = envelope;
      node.start();
    },

    stop: function (source) {
      var node = source.node;
      source.node = null;
      source.pending = null;
      source.playing = false;
      if (!node) return;
      var now = TobrelAudio.context.currentTime;
      source.envelope.gain.setTargetAtTime(0, now, TobrelAudio.STOP_FADE);
      node.stop(now + 8 * TobrelAudio.STOP_FADE);
    },
  },

  tobrel_js_audio_clip__deps: ['$TobrelAudio'],
  tobrel_js_audio_clip: function (file) {
    var path = UTF8ToString(file);
    if (!TobrelAudio.clipNumbers[path]) {
      var clip = { file: path, buffer: null, loading: null, failed: false };
      TobrelAudio.clipNumbers[path] = TobrelAudio.clips.length;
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
    TobrelAudio.sources.push({
      clip: 0,
      volume: 1,
      gain: null,
      node: null,
      envelope: null,
      pending: null,
      playing: false,
    });
    return TobrelAudio.sources.length - 1;
  },

  tobrel_js_audio_source_clip__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_clip: function (source, clip) {
    TobrelAudio.sources[source].clip = clip;
  },

  tobrel_js_audio_source_volume__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_volume: function (source, volume) {
    var s = TobrelAudio.sources[source];
    s.volume = volume;
    // A silent source keeps the volume for its next clip: ramping now would bring back the
    // tail of the clip just stopped.
    if (!s.gain || !s.node) return;
    var now = TobrelAudio.context.currentTime;
    s.gain.gain.cancelScheduledValues(now);
    s.gain.gain.setTargetAtTime(volume, now, TobrelAudio.VOLUME_RAMP);
  },

  // A clip still loading starts once decoded; a clip that failed, or no clip, plays nothing
  // and the source stops at once.
  tobrel_js_audio_source_play__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_play: function (source) {
    var s = TobrelAudio.sources[source];
    TobrelAudio.stop(s);
    var clip = TobrelAudio.clips[s.clip];
    var context = clip && !clip.failed ? TobrelAudio.audioContext() : null;
    if (!context) return;
    s.playing = true;
    if (clip.buffer) {
      TobrelAudio.start(s, clip, context);
      return;
    }
    // A stop or another play meanwhile replaces the pending play.
    var pending = (s.pending = {});
    TobrelAudio.load(clip).then(function () {
      if (s.pending !== pending) return;
      s.pending = null;
      if (clip.buffer) TobrelAudio.start(s, clip, context);
      else s.playing = false;
    });
  },

  tobrel_js_audio_source_stop__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_stop: function (source) {
    TobrelAudio.stop(TobrelAudio.sources[source]);
  },

  // Playing until the clip has really ended or the source was stopped.
  tobrel_js_audio_source_playing__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_playing: function (source) {
    return TobrelAudio.sources[source].playing ? 1 : 0;
  },

  tobrel_js_audio_source_release__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_release: function (source) {
    var s = TobrelAudio.sources[source];
    TobrelAudio.stop(s);
    if (s.gain) s.gain.disconnect();
    TobrelAudio.sources[source] = null;
  },
});
