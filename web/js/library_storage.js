// The private data folder of the web host: a folder of the file system kept in IndexedDB.
// Writing to IndexedDB takes several steps after a save; a page that is reloaded or closed
// at once would lose them. So each saved file is also kept in a journal in localStorage,
// written at the moment of the save, until IndexedDB holds it; a journal left by a page
// that went away too soon is applied when the folder is loaded again.
mergeInto(LibraryManager.library, {
  $TobrelStorage: {
    mounted: false,
    syncing: false,
    again: false,
    JOURNAL: 'tobrel-journal:',

    journal: function () {
      try {
        return window.localStorage;
      } catch (error) {
        return null; // storage refused (private mode, policy): IndexedDB alone
      }
    },

    keep: function (path) {
      var journal = TobrelStorage.journal();
      if (!journal) return;
      try {
        journal.setItem(TobrelStorage.JOURNAL + path, FS.readFile(path, { encoding: 'utf8' }));
      } catch (error) {
        // A journal entry older than the file must not survive it.
        try {
          journal.removeItem(TobrelStorage.JOURNAL + path);
        } catch (ignored) {}
      }
    },

    keys: function () {
      var journal = TobrelStorage.journal();
      var keys = [];
      if (!journal) return keys;
      for (var i = 0; i < journal.length; i++) {
        var key = journal.key(i);
        if (key && key.indexOf(TobrelStorage.JOURNAL) === 0) keys.push(key);
      }
      return keys;
    },

    // Files saved by a page that went away before IndexedDB had them; true if there were any.
    replay: function (folder) {
      var journal = TobrelStorage.journal();
      var keys = TobrelStorage.keys();
      keys.forEach(function (key) {
        var path = key.substring(TobrelStorage.JOURNAL.length);
        if (path.indexOf(folder + '/') !== 0) return;
        try {
          FS.writeFile(path, journal.getItem(key));
        } catch (error) {
          console.warn('Tobrel: a saved file could not be restored', path, error);
        }
      });
      return keys.length > 0;
    },

    forget: function () {
      var journal = TobrelStorage.journal();
      TobrelStorage.keys().forEach(function (key) {
        journal.removeItem(key);
      });
    },

    // One write to IndexedDB at a time; requests made meanwhile make one more write after it.
    sync: function () {
      if (TobrelStorage.syncing) {
        TobrelStorage.again = true;
        return;
      }
      TobrelStorage.syncing = true;
      FS.syncfs(false, function done(error) {
        if (error) console.warn('Tobrel: the settings could not be written to IndexedDB', error);
        if (TobrelStorage.again) {
          TobrelStorage.again = false;
          FS.syncfs(false, done);
          return;
        }
        TobrelStorage.syncing = false;
        // IndexedDB now holds every saved file.
        if (!error) TobrelStorage.forget();
      });
    },
  },

  tobrel_js_storage_mount__deps: ['$TobrelStorage', '$FS', '$IDBFS'],
  tobrel_js_storage_mount: function (folder) {
    var path = UTF8ToString(folder);
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function (error) {
      if (error) {
        console.warn('Tobrel: IndexedDB unavailable, the settings last only as long as this page', error);
      } else {
        TobrelStorage.mounted = true;
      }
      if (TobrelStorage.replay(path) && TobrelStorage.mounted) TobrelStorage.sync();
      _tobrel_web_storage_loaded();
    });
  },

  tobrel_js_storage_persist__deps: ['$TobrelStorage', '$FS'],
  tobrel_js_storage_persist: function (file) {
    TobrelStorage.keep(UTF8ToString(file));
    if (TobrelStorage.mounted) TobrelStorage.sync();
  },
});
