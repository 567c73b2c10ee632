// Vibration of the web host: navigator.vibrate, once the user has touched the page (before
// that, browsers refuse it with a console message).
mergeInto(LibraryManager.library, {
  tobrel_js_vibration_available: function () {
    return 'vibrate' in navigator ? 1 : 0;
  },

  tobrel_js_vibrate: function (pattern, count) {
    if (!('vibrate' in navigator)) return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
  },
});
