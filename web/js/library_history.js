// The open dialogs in the browser's history: above the app's own entry stands one entry per
// open dialog, so that the browser's back (a phone's back gesture) closes the topmost dialog,
// never the app. After each frame that opened or closed a dialog the entries follow: missing
// ones are pushed, extra ones gone back over. history.go() is asynchronous, so one traversal
// of ours runs at a time and the next step waits for its popstate. A back of the user's own
// leaves an entry fewer than open dialogs: it presses the topmost dialog's escape button, and
// the entries follow once the core has closed it.
mergeInto(LibraryManager.library, {
  $TobrelHistory: {
    depth: 0, // dialog entries above the app's where the history stands now
    wanted: 0, // dialogs open after the last frame that changed them
    traversing: false, // a history.go() of ours whose popstate is still to come
    escape: null, // presses the topmost dialog's escape button; false if there is none

    depthOf: function (state) {
      return state && typeof state.tobrelDepth === 'number' ? state.tobrelDepth : 0;
    },

    start: function (escape) {
      TobrelHistory.escape = escape;
      TobrelHistory.depth = TobrelHistory.depthOf(history.state);
      window.addEventListener('popstate', TobrelHistory.onPopState);
    },

    follow: function (openDialogs) {
      TobrelHistory.wanted = openDialogs;
      TobrelHistory.sync();
    },

    sync: function () {
      if (TobrelHistory.traversing) return;
      while (TobrelHistory.depth < TobrelHistory.wanted) {
        TobrelHistory.depth++;
        history.pushState({ tobrelDepth: TobrelHistory.depth }, '');
      }
      if (TobrelHistory.depth > TobrelHistory.wanted) {
        TobrelHistory.traversing = true;
        history.go(TobrelHistory.wanted - TobrelHistory.depth);
      }
    },

    onPopState: function (event) {
      var ours = TobrelHistory.traversing;
      TobrelHistory.traversing = false;
      TobrelHistory.depth = TobrelHistory.depthOf(event.state);
      // The user went back over a dialog's entry: the dialog closes (a dialog that cannot
      // close now gets its entry back).
      if (!ours && TobrelHistory.depth < TobrelHistory.wanted && TobrelHistory.escape()) return;
      TobrelHistory.sync();
    },
  },
});
