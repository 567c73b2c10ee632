// The screen of the web host: the window's size and safe area, visibility, and the wake
// lock that keeps the screen on.
mergeInto(LibraryManager.library, {
  $TobrelScreen: {
    metrics: null, // [width, height, left, top, right, bottom] in device pixels
    wantAwake: false,
    lock: null,
    requesting: false,

    measure: function () {
      var probe = document.getElementById('safe-area-probe');
      var style = probe ? getComputedStyle(probe) : null;
      function inset(side) {
        return style ? parseFloat(style.getPropertyValue('padding-' + side)) || 0 : 0;
      }
      var scale = window.devicePixelRatio || 1;
      TobrelScreen.metrics = [
        window.innerWidth,
        window.innerHeight,
        inset('left'),
        inset('top'),
        inset('right'),
        inset('bottom'),
      ].map(function (v) {
        return v * scale;
      });
    },

    acquire: function () {
      if (!('wakeLock' in navigator) || TobrelScreen.lock || TobrelScreen.requesting) return;
      if (document.visibilityState !== 'visible') return;
      TobrelScreen.requesting = true;
      navigator.wakeLock.request('screen').then(
        function (lock) {
          TobrelScreen.requesting = false;
          TobrelScreen.lock = lock;
          lock.addEventListener('release', function () {
            if (TobrelScreen.lock === lock) TobrelScreen.lock = null;
          });
          if (!TobrelScreen.wantAwake) TobrelScreen.release();
        },
        function (error) {
          TobrelScreen.requesting = false;
          console.info('Tobrel: the screen may sleep (' + error.message + ')');
        }
      );
    },

    release: function () {
      var lock = TobrelScreen.lock;
      TobrelScreen.lock = null;
      if (lock) lock.release();
    },
  },

  tobrel_js_screen_start__deps: ['$TobrelScreen'],
  tobrel_js_screen_start: function () {
    document.addEventListener('visibilitychange', function () {
      var visible = document.visibilityState === 'visible';
      _tobrel_web_visibility(visible ? 1 : 0);
      // The browser lets a wake lock go while the page is hidden.
      if (visible && TobrelScreen.wantAwake) TobrelScreen.acquire();
    });
    // A reload or a closed tab may leave without the page ever turning hidden: it still
    // counts as going to the background, where the app saves.
    window.addEventListener('pagehide', function () {
      if (document.visibilityState === 'visible') _tobrel_web_visibility(0);
    });
    window.addEventListener('pageshow', function (event) {
      if (event.persisted && document.visibilityState === 'visible') _tobrel_web_visibility(1);
    });
    window.addEventListener('resize', function () {
      TobrelScreen.measure();
      _tobrel_web_resize();
    });
    window.matchMedia('(prefers-reduced-motion: reduce)').addEventListener('change', function () {
      _tobrel_web_resize();
    });
  },

  tobrel_js_screen_reduced_motion: function () {
    return window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  },

  tobrel_js_screen_metrics__deps: ['$TobrelScreen'],
  tobrel_js_screen_metrics: function (out) {
    if (!TobrelScreen.metrics) TobrelScreen.measure();
    HEAPF32.set(TobrelScreen.metrics, out >> 2);
  },

  tobrel_js_screen_keep_awake__deps: ['$TobrelScreen'],
  tobrel_js_screen_keep_awake: function (on) {
    TobrelScreen.wantAwake = on !== 0;
    if (TobrelScreen.wantAwake) {
      TobrelScreen.acquire();
    } else {
      TobrelScreen.release();
    }
  },
});
