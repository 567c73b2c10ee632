// The private data folder of the web host: a folder of the file system kept in IndexedDB.
mergeInto(LibraryManager.library, {
  $TobrelStorage: { mounted: false, syncing: false, again: false },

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
      _tobrel_web_storage_loaded();
    });
  },

  // One write to IndexedDB at a time; requests made meanwhile make one more write after it.
  tobrel_js_storage_persist__deps: ['$TobrelStorage', '$FS'],
  tobrel_js_storage_persist: function () {
    if (!TobrelStorage.mounted) return;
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
      } else {
        TobrelStorage.syncing = false;
      }
    });
  },
});
