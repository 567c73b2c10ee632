// The frame loop of the web host: a frame of the core on each animation frame, timed by
// performance.now(), for as long as the core has something to do. At rest the loop sleeps: it
// wakes on request() or when the core's next delayed call is due. Every host event that
// reaches the core wakes it: the exported tobrel_web_* functions ask for a frame themselves,
// and what changes what the core reads without calling it (a pointer's move) calls
// request().
mergeInto(LibraryManager.library, {
  $TobrelFrame: {
    running: false,
    frameRequested: false,
    timer: 0,

    request: function () {
      if (!TobrelFrame.running || TobrelFrame.frameRequested) return;
      TobrelFrame.frameRequested = true;
      // A hidden page gets no animation frames; a session that goes on there runs on timers.
      if (document.visibilityState === 'hidden') {
        setTimeout(function () {
          TobrelFrame.step(performance.now());
        }, 0);
        return;
      }
      requestAnimationFrame(TobrelFrame.step);
    },

    step: function (now) {
      TobrelFrame.frameRequested = false;
      clearTimeout(TobrelFrame.timer);
      TobrelFrame.timer = 0;
      var next = _tobrel_web_frame(now);
      if (next === 0) TobrelFrame.request();
      else if (next > 0) TobrelFrame.timer = setTimeout(TobrelFrame.request, next);
    },
  },

  tobrel_js_frame_loop_start__deps: ['$TobrelFrame'],
  tobrel_js_frame_loop_start: function () {
    TobrelFrame.running = true;
    TobrelFrame.request();
  },

  tobrel_js_frame_now: function () {
    return performance.now();
  },

  tobrel_js_frame_request__deps: ['$TobrelFrame'],
  tobrel_js_frame_request: function () {
    TobrelFrame.request();
  },
});
