// The private data folder of the web host: a folder of the file system kept in IndexedDB.
// Writing to IndexedDB takes several steps after a save; a page that is reloaded or closed
// at once would lose them. So each saved file is also kept in a journal in localStorage,
// written at the moment of the save, until IndexedDB holds it; a journal left by a page
// that went away too soon is applied when the folder is loaded again.
// Two tabs of the app share the journal and IndexedDB. The journal always holds the last
// save of any tab, so before a tab writes its folder to IndexedDB it takes the journal's
// newer files, and it removes from the journal only what it wrote itself; where the browser
// offers Web Locks, the tabs also write to IndexedDB one at a time. A save that changes
// nothing this tab has not saved or found already (the app saves at every pause, also when
// nothing changed) is not passed on: it would put back a state another tab has changed
// since. The last change wins.
mergeInto(LibraryManager.library, {
  $TobrelStorage__deps: ['$IDBFS'],
  $TobrelStorage__postset: 'TobrelStorage.openEarly();',
  $TobrelStorage: {
    // The data folder the core mounts (WebStorage::DATA_FOLDER).
    FOLDER: '/data',
    mounted: false,
    // Opening IndexedDB takes tens of milliseconds (on a first visit it creates the
    // database): the page's first script starts it (web/js/early.js), or else this script as
    // soon as it runs, while the WebAssembly compiles; the mount waits for it rather than
    // opening a second connection.
    opening: false,
    whenOpen: null,
    folder: '',
    // The text of each file as this tab last saved or found it, by path.
    known: {},
    syncing: false,
    again: false,
    JOURNAL: 'tobrel-journal:',

    openEarly: function () {
      TobrelStorage.opening = true;
      var opened = function () {
        TobrelStorage.opening = false;
        var then = TobrelStorage.whenOpen;
        TobrelStorage.whenOpen = null;
        if (then) then();
      };
      var early = typeof tobrelDatabase === 'undefined' ? null : tobrelDatabase;
      if (!early) {
        try {
          // A failure is told by the mount's own attempt.
          IDBFS.getDB(TobrelStorage.FOLDER, opened);
        } catch (error) {
          opened();
        }
        return;
      }
      // The page's connection serves if it has the file system's shape; a failed or other one
      // leaves the mount to open its own.
      var take = function () {
        var db = early.error ? null : early.result;
        if (db && db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) {
          IDBFS.dbs[TobrelStorage.FOLDER] = db;
        } else if (db) {
          db.close();
        }
        opened();
      };
      // Done, and no longer upgrading the database (a request is done during its upgrade).
      if (early.readyState === 'done' && !early.transaction) {
        take();
      } else {
        early.addEventListener('success', take);
        early.addEventListener('error', take);
      }
    },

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

    // The journal's files of the folder, taken into this tab's copy where they differ from
    // it: files saved by a page that went away before IndexedDB had them, or saved by another
    // tab since this one's last save. What this tab then writes to IndexedDB is the last
    // change. Returns the texts taken, by journal key.
    adopt: function (folder) {
      var journal = TobrelStorage.journal();
      var taken = {};
      TobrelStorage.keys().forEach(function (key) {
        var path = key.substring(TobrelStorage.JOURNAL.length);
        if (path.indexOf(folder + '/') !== 0) return;
        var text = journal.getItem(key);
        try {
          var own = FS.analyzePath(path).exists ? FS.readFile(path, { encoding: 'utf8' }) : null;
          if (own !== text) FS.writeFile(path, text);
          taken[key] = text;
        } catch (error) {
          console.warn('Tobrel: a saved file could not be restored', path, error);
        }
      });
      return taken;
    },

    // The files of the folder as found, so that saving one unchanged passes nothing on.
    learn: function (folder) {
      FS.readdir(folder).forEach(function (name) {
        var path = folder + '/' + name;
        if (FS.isFile(FS.stat(path).mode)) TobrelStorage.known[path] = FS.readFile(path, { encoding: 'utf8' });
      });
    },

    // Journal entries that IndexedDB now holds; an entry another tab has rewritten since stays.
    forget: function (written) {
      var journal = TobrelStorage.journal();
      Object.keys(written).forEach(function (key) {
        if (journal.getItem(key) === written[key]) journal.removeItem(key);
      });
    },

    // Runs work(done) while no other tab writes to IndexedDB, where the browser can say so
    // (Web Locks need a secure page); otherwise at once.
    exclusive: function (work) {
      var locks = typeof navigator !== 'undefined' ? navigator.locks : undefined;
      if (!locks) {
        work(function () {});
        return;
      }
      var started = false;
      locks
        .request('tobrel-storage', function () {
          started = true;
          return new Promise(function (resolve) {
            work(resolve);
          });
        })
        .catch(function (error) {
          if (started) return;
          console.warn('Tobrel: writing to IndexedDB without the lock', error);
          work(function () {});
        });
    },

    // One write to IndexedDB at a time; requests made meanwhile make one more write after it.
    sync: function () {
      if (TobrelStorage.syncing) {
        TobrelStorage.again = true;
        return;
      }
      TobrelStorage.syncing = true;
      TobrelStorage.exclusive(function (done) {
        var written = TobrelStorage.adopt(TobrelStorage.folder);
        FS.syncfs(false, function (error) {
          if (error) {
            console.warn('Tobrel: the settings could not be written to IndexedDB', error);
          } else {
            TobrelStorage.forget(written); // IndexedDB now holds every file taken from the journal
          }
          done();
          TobrelStorage.syncing = false;
          if (TobrelStorage.again) {
            TobrelStorage.again = false;
            TobrelStorage.sync();
          }
        });
      });
    },
  },

  tobrel_js_storage_mount__deps: ['$TobrelStorage', '$FS', '$IDBFS'],
  tobrel_js_storage_mount: function (folder) {
    var path = UTF8ToString(folder);
    TobrelStorage.folder = path;
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    var load = function () {
      FS.syncfs(true, loaded);
    };
    var loaded = function (error) {
      if (error) {
        console.warn('Tobrel: IndexedDB unavailable, the settings last only as long as this page', error);
      } else {
        TobrelStorage.mounted = true;
      }
      var taken = TobrelStorage.adopt(path);
      if (Object.keys(taken).length > 0 && TobrelStorage.mounted) TobrelStorage.sync();
      TobrelStorage.learn(path);
      _tobrel_web_storage_loaded();
    };
    if (TobrelStorage.opening && path === TobrelStorage.FOLDER) TobrelStorage.whenOpen = load;
    else load();
  },

  tobrel_js_storage_persist__deps: ['$TobrelStorage', '$FS'],
  tobrel_js_storage_persist: function (file) {
    var path = UTF8ToString(file);
    var text = FS.readFile(path, { encoding: 'utf8' });
    if (TobrelStorage.known[path] === text) return;
    TobrelStorage.known[path] = text;
    TobrelStorage.keep(path);
    if (TobrelStorage.mounted) TobrelStorage.sync();
  },
});
