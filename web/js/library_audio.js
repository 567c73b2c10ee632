// Sound of the web host, with Web Audio. A clip is a packaged file, decoded on first play;
// a source is a gain node that plays one clip at a time from its start.
mergeInto(LibraryManager.library, {
  $TobrelAudio__deps: ['$TobrelFrame'],
  $TobrelAudio: {
    context: null,
    clips: [null], // number -> { file, buffer, decoding }; 0 is no clip
    clipNumbers: {}, // file -> number
    sources: [null], // number -> { clip, volume, gain, node, pending, playing }

    // The context starts on a press on the page: browsers allow sound only after one.
    audioContext: function () {
      if (!TobrelAudio.context) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        TobrelAudio.context = new Context();
        document.addEventListener('pointerdown', function () {
          if (TobrelAudio.context.state === 'suspended') TobrelAudio.context.resume();
        });
      }
      if (TobrelAudio.context.state === 'suspended') TobrelAudio.context.resume();
      return TobrelAudio.context;
    },

    decode: function (clip, context) {
      if (clip.buffer || clip.decoding) return clip.decoding;
      var bytes = FS.readFile(clip.file);
      clip.decoding = context.decodeAudioData(bytes.buffer).then(
        function (buffer) {
          clip.buffer = buffer;
        },
        function (error) {
          console.warn('Tobrel: cannot decode ' + clip.file, error);
        }
      );
      return clip.decoding;
    },

    start: function (source, clip, context) {
      var node = context.createBufferSource();
      node.buffer = clip.buffer;
      if (!source.gain) {
        source.gain = context.createGain();
        source.gain.connect(context.destination);
      }
      source.gain.gain.value = source.volume;
      node.connect(source.gain);
      node.onended = function () {
        if (source.node !== node) return;
        source.node = null;
        source.playing = false;
        // The core sees the source silent in its next frame, even at rest.
        TobrelFrame.request();
      };
      source.node = node;
      node.start();
    },

    stop: function (source) {
      var node = source.node;
      source.node = null;
      source.pending = null;
      source.playing = false;
      if (node) {
        node.onended = null;
        node.stop();
      }
    },
  },

  tobrel_js_audio_clip__deps: ['$TobrelAudio'],
  tobrel_js_audio_clip: function (file) {
    var path = UTF8ToString(file);
    if (!TobrelAudio.clipNumbers[path]) {
      TobrelAudio.clipNumbers[path] = TobrelAudio.clips.length;
      TobrelAudio.clips.push({ file: path, buffer: null, decoding: null });
    }
    return TobrelAudio.clipNumbers[path];
  },

  tobrel_js_audio_source_create__deps: ['$TobrelAudio'],
  tobrel_js_audio_source_create: function () {
    TobrelAudio.sources.push({ clip: 0, volume: 1, gain: null, node: null, pending: null, playing: false });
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
    if (s.gain) s.gain.gain.value = volume;
  },

  // Without a clip, or without Web Audio, a source plays nothing and stops at once.
  tobrel_js_audio_source_play__deps: ['$TobrelAudio', '$FS'],
  tobrel_js_audio_source_play: function (source) {
    var s = TobrelAudio.sources[source];
    TobrelAudio.stop(s);
    var clip = TobrelAudio.clips[s.clip];
    var context = clip ? TobrelAudio.audioContext() : null;
    if (!context) return;
    s.playing = true;
    if (clip.buffer) {
      TobrelAudio.start(s, clip, context);
      return;
    }
    // A stop or another play meanwhile replaces the pending play.
    var pending = (s.pending = {});
    TobrelAudio.decode(clip, context).then(function () {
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
