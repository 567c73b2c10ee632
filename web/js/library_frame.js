// The frame loop of the web host: one frame of the core per animation frame, timed by
// performance.now().
mergeInto(LibraryManager.library, {
  tobrel_js_frame_loop_start: function () {
    function step() {
      _tobrel_web_frame(performance.now());
      requestAnimationFrame(step);
    }
    requestAnimationFrame(step);
  },
});
