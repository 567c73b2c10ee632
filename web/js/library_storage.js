// The private data folder of the web host: a folder of the file system kept in IndexedDB.
// Writing to IndexedDB takes several steps after a save; a page that is reloaded or closed
// at once would lose them. So each saved file is also kept in a journal in localStorage,
// written at the moment of the save, until IndexedDB holds it; a journal left by a page
// that went away too soon is applied when the folder is loaded again.
// Either store may be refused or broken (a private mode, a policy, a corrupt storage file
// that throws on every call): every call to one is guarded, and the other one keeps the saves
// alone (IndexedDB without a journal, or the journal without IndexedDB, never emptied then).
// With neither, the folder lives in memory for the page's life, and the core says so.
// Two tabs of the app share the journal and IndexedDB. Each save is told to the other tabs
// (a BroadcastChannel message with the text it replaced), whose folder and core take it in at
// once; the core merges what the other tab changed into its own record (app/settings_file).
// A tab that hears of a save writes its folder to IndexedDB too (the other tab may be closing);
// it removes from the journal only what IndexedDB then holds. Where the browser offers Web
// Locks, the tabs write to IndexedDB one at a time. (Without messages between tabs, a read of
// a file first takes the journal's newer save.) A save that changes nothing this tab has not saved or found already (the app
// saves at every pause, also when nothing changed) is not passed on.
mergeInto(LibraryManager.library, {
  $TobrelStorage__deps: ['$IDBFS', '$FS', 'malloc', 'free'],
  $TobrelStorage__postset: 'TobrelStorage.openEarly();',
  $TobrelStorage: {
    // The data folder the core mounts (WebStorage::DATA_FOLDER).
    FOLDER: '/data',
    mounted: false,
    loaded: false,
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
    CHANNEL: 'tobrel-storage',
    channel: null,
    // localStorage until it fails once; null from then on.
    local: undefined,
    // Why IndexedDB cannot be used, once that is known.
    noDatabase: null,
    // A regular file of the file system, read and written by IDBFS (rw-rw-rw-).
    FILE_MODE: 33206,
    // The latest modification time this tab has given or heard of. IndexedDB's copy of a file
    // is rewritten only when the file's time differs from it, and two saves may fall in one
    // millisecond (a merge right after the save it answers, a clock held still): each save
    // takes a later time than any before it.
    stamp: 0,

    // ---- The journal: localStorage, every call guarded ----

    store: function () {
      if (TobrelStorage.local === undefined) {
        try {
          TobrelStorage.local = window.localStorage || null;
        } catch (error) {
          TobrelStorage.refuse(error);
        }
      }
      return TobrelStorage.local;
    },

    refuse: function (error) {
      if (TobrelStorage.local !== null)
        console.warn('Tobrel: localStorage is not usable; the settings are kept by IndexedDB alone', error);
      TobrelStorage.local = null;
    },

    // Runs call(localStorage) and gives its result, or `otherwise` when there is no usable
    // localStorage or the call throws (which makes it unusable for the page's life).
    withStore: function (call, otherwise) {
      var store = TobrelStorage.store();
      if (!store) return otherwise;
      try {
        return call(store);
      } catch (error) {
        TobrelStorage.refuse(error);
        return otherwise;
      }
    },

    // Whether localStorage takes and gives back a value now.
    storeWorks: function () {
      var probe = TobrelStorage.JOURNAL + 'probe';
      return TobrelStorage.withStore(function (store) {
        store.setItem(probe, '1');
        var back = store.getItem(probe);
        store.removeItem(probe);
        return back === '1';
      }, false);
    },

    journalText: function (path) {
      return TobrelStorage.withStore(function (store) {
        return store.getItem(TobrelStorage.JOURNAL + path);
      }, null);
    },

    keep: function (path) {
      var key = TobrelStorage.JOURNAL + path;
      var text = FS.readFile(path, { encoding: 'utf8' });
      var kept = TobrelStorage.withStore(function (store) {
        store.setItem(key, text);
        return true;
      }, false);
      // A journal entry older than the file must not survive it.
      if (!kept) {
        TobrelStorage.withStore(function (store) {
          store.removeItem(key);
        });
      }
    },

    keys: function () {
      return TobrelStorage.withStore(function (store) {
        var keys = [];
        for (var i = 0; i < store.length; i++) {
          var key = store.key(i);
          if (key && key.indexOf(TobrelStorage.JOURNAL) === 0 && key !== TobrelStorage.JOURNAL + 'probe')
            keys.push(key);
        }
        return keys;
      }, []);
    },

    // Journal entries that IndexedDB now holds; an entry another tab has rewritten since stays.
    forget: function (written) {
      Object.keys(written).forEach(function (key) {
        TobrelStorage.withStore(function (store) {
          if (store.getItem(key) === written[key]) store.removeItem(key);
        });
      });
    },

    // ---- The folder ----

    fileText: function (path) {
      try {
        return FS.analyzePath(path).exists && FS.isFile(FS.stat(path).mode)
          ? FS.readFile(path, { encoding: 'utf8' })
          : null;
      } catch (error) {
        return null;
      }
    },

    // Writes `text` into the folder where it differs; returns whether it did.
    take: function (path, text) {
      if (TobrelStorage.fileText(path) === text) return false;
      try {
        FS.writeFile(path, text);
        return true;
      } catch (error) {
        console.warn('Tobrel: a saved file could not be restored', path, error);
        return false;
      }
    },

    // The journal's files of the folder (or of one path), taken into this tab's copy where they
    // differ from it: files saved by a page that went away before IndexedDB had them (at the
    // load), or, without messages between tabs, saved by another tab since this one's last
    // save. Returns the texts taken, by journal key.
    adopt: function (folder, only) {
      var taken = {};
      TobrelStorage.keys().forEach(function (key) {
        var path = key.substring(TobrelStorage.JOURNAL.length);
        if (only ? path !== only : path.indexOf(folder + '/') !== 0) return;
        var text = TobrelStorage.journalText(path);
        if (text === null) return;
        TobrelStorage.take(path, text);
        TobrelStorage.known[path] = text;
        taken[key] = text;
      });
      return taken;
    },

    // The journal's entries that hold what this tab's folder holds: IndexedDB has them once
    // this tab has written its folder there. (The journal's other texts are not taken in raw: a
    // save of another tab reaches this tab's core by its message, which merges it; the journal
    // in this tab's view may even lag behind.)
    held: function (folder) {
      var held = {};
      TobrelStorage.keys().forEach(function (key) {
        var path = key.substring(TobrelStorage.JOURNAL.length);
        if (path.indexOf(folder + '/') !== 0) return;
        var text = TobrelStorage.journalText(path);
        if (text !== null && text === TobrelStorage.fileText(path)) held[key] = text;
      });
      return held;
    },

    // The files of the folder as found, so that saving one unchanged passes nothing on.
    learn: function (folder) {
      FS.readdir(folder).forEach(function (name) {
        var path = folder + '/' + name;
        var text = name === '.' || name === '..' ? null : TobrelStorage.fileText(path);
        if (text === null) return;
        TobrelStorage.known[path] = text;
        TobrelStorage.stamp = Math.max(TobrelStorage.stamp, FS.stat(path).mtime.getTime());
      });
    },

    // Gives the file a modification time after every other (or `at`, another tab's).
    touch: function (path, at) {
      var time = typeof at === 'number' ? at : Math.max(Date.now(), TobrelStorage.stamp + 1);
      TobrelStorage.stamp = Math.max(TobrelStorage.stamp, time);
      try {
        FS.utime(path, time, time);
      } catch (error) {
        // The file went meanwhile: nothing to write.
      }
      return time;
    },

    // ---- IndexedDB ----

    // Calls then() once `request` has succeeded or failed (and no longer upgrades the
    // database: a request is done during its upgrade).
    settled: function (request, then) {
      if (request.readyState === 'done' && !request.transaction) {
        then();
        return;
      }
      var once = function (event) {
        if (event && event.type === 'error') event.preventDefault();
        request.removeEventListener('success', once);
        request.removeEventListener('error', once);
        then();
      };
      request.addEventListener('success', once);
      request.addEventListener('error', once);
    },

    // The database as the file system shapes it (version, store and index), created if missing.
    openRequest: function (version) {
      var request = version ? indexedDB.open(TobrelStorage.FOLDER, version) : indexedDB.open(TobrelStorage.FOLDER);
      request.onupgradeneeded = function () {
        var db = request.result;
        var store = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
          ? request.transaction.objectStore(IDBFS.DB_STORE_NAME)
          : db.createObjectStore(IDBFS.DB_STORE_NAME);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      return request;
    },

    // The connection the mount uses, from the page's first script if it has one. A database of
    // a newer version (a newer app wrote it, and the app was rolled back) refuses this version:
    // it is opened at its own and read as it is, as long as it holds the file store.
    openEarly: function () {
      TobrelStorage.opening = true;
      var opened = function () {
        TobrelStorage.opening = false;
        var then = TobrelStorage.whenOpen;
        TobrelStorage.whenOpen = null;
        if (then) then();
      };
      var use = function (request) {
        var db = request.error ? null : request.result;
        if (db && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) {
          IDBFS.dbs[TobrelStorage.FOLDER] = db;
          // A newer app in another tab may need the database for its upgrade.
          db.onversionchange = function () {
            db.close();
            delete IDBFS.dbs[TobrelStorage.FOLDER];
          };
        } else {
          TobrelStorage.noDatabase = request.error || new Error('the database holds no ' + IDBFS.DB_STORE_NAME);
          if (db) {
            console.warn('Tobrel: the database ' + TobrelStorage.FOLDER + ' (version ' + db.version + ') holds no ' +
              IDBFS.DB_STORE_NAME + '; it is left as it is');
            db.close();
          }
        }
        opened();
      };
      var request;
      try {
        request = typeof tobrelDatabase === 'undefined' || !tobrelDatabase
          ? TobrelStorage.openRequest(IDBFS.DB_VERSION)
          : tobrelDatabase;
      } catch (error) {
        TobrelStorage.noDatabase = error; // no IndexedDB: the mount says so
        opened();
        return;
      }
      TobrelStorage.settled(request, function () {
        if (!request.error || request.error.name !== 'VersionError') {
          use(request);
          return;
        }
        console.warn('Tobrel: the stored settings come from a newer version of the app; they are read as they are');
        try {
          var newer = TobrelStorage.openRequest(0);
          TobrelStorage.settled(newer, function () {
            use(newer);
          });
        } catch (error) {
          TobrelStorage.noDatabase = error;
          opened();
        }
      });
    },

    // Mends the records of the folder that the file system cannot load (a node without a mode,
    // a file without its bytes): a record with bytes becomes a file again, any other goes. Each
    // is logged. Calls done(whether it mended any).
    repair: function (done) {
      var db = IDBFS.dbs[TobrelStorage.FOLDER];
      if (!db) {
        done(false);
        return;
      }
      var mended = 0;
      try {
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var cursorRequest = transaction.objectStore(IDBFS.DB_STORE_NAME).openCursor();
        cursorRequest.onsuccess = function () {
          var cursor = cursorRequest.result;
          if (!cursor) return;
          var entry = cursor.value || {};
          var bytes = entry.contents;
          if (bytes instanceof ArrayBuffer) bytes = new Uint8Array(bytes);
          var hasBytes = ArrayBuffer.isView(bytes);
          var usable = typeof entry.mode === 'number' && entry.timestamp instanceof Date &&
            (FS.isDir(entry.mode) || (FS.isFile(entry.mode) && hasBytes));
          if (!usable) {
            mended++;
            if (hasBytes || typeof bytes === 'string') {
              console.warn('Tobrel: repaired the stored record of ' + cursor.key + ' (no usable mode): kept as a file');
              cursor.update({
                timestamp: entry.timestamp instanceof Date ? entry.timestamp : new Date(),
                mode: TobrelStorage.FILE_MODE,
                contents: typeof bytes === 'string' ? new TextEncoder().encode(bytes) : bytes,
              });
            } else {
              console.warn('Tobrel: removed the stored record of ' + cursor.key + ', which holds no file');
              cursor.delete();
            }
          }
          cursor.continue();
        };
        transaction.oncomplete = function () {
          done(mended > 0);
        };
        transaction.onerror = function (event) {
          event.preventDefault();
          done(false);
        };
      } catch (error) {
        done(false);
      }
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
    // Whatever fails on the way, the lock is let go and the next request writes again.
    sync: function () {
      if (TobrelStorage.syncing) {
        TobrelStorage.again = true;
        return;
      }
      TobrelStorage.syncing = true;
      var finished = false;
      var finish = function (done) {
        if (finished) return;
        finished = true;
        done();
        TobrelStorage.syncing = false;
        if (TobrelStorage.again) {
          TobrelStorage.again = false;
          TobrelStorage.sync();
        }
      };
      TobrelStorage.exclusive(function (done) {
        try {
          var written = TobrelStorage.held(TobrelStorage.folder);
          FS.syncfs(false, function (error) {
            try {
              if (error) console.warn('Tobrel: the settings could not be written to IndexedDB', error);
              else TobrelStorage.forget(written); // IndexedDB now holds every file taken from the journal
            } finally {
              finish(done);
            }
          });
        } catch (error) {
          console.warn('Tobrel: the settings could not be written to IndexedDB', error);
          finish(done);
        }
      });
    },

    // ---- Other tabs ----

    tell: function (path, text, replaced, stamp) {
      if (!TobrelStorage.channel) return;
      try {
        TobrelStorage.channel.postMessage({ path: path, text: text, replaced: replaced, stamp: stamp });
      } catch (error) {
        console.warn('Tobrel: the other tabs could not be told of a save', error);
      }
    },

    // Another tab saved: the folder takes the file, then the core its changes.
    heard: function (message) {
      if (!TobrelStorage.loaded || !message || typeof message.path !== 'string' || typeof message.text !== 'string')
        return;
      if (message.path.indexOf(TobrelStorage.folder + '/') !== 0) return;
      if (TobrelStorage.take(message.path, message.text) && typeof message.stamp === 'number')
        TobrelStorage.touch(message.path, message.stamp);
      TobrelStorage.known[message.path] = message.text;
      TobrelStorage.callCore(message.path, message.text, typeof message.replaced === 'string' ? message.replaced : null);
      // The other tab may be closed before IndexedDB had its save: this one writes it too.
      if (TobrelStorage.mounted) TobrelStorage.sync();
    },

    callCore: function (path, text, replaced) {
      var texts = [path, text, replaced].map(function (s) {
        if (s === null) return 0;
        var size = lengthBytesUTF8(s) + 1;
        var p = _malloc(size);
        stringToUTF8(s, p, size);
        return p;
      });
      try {
        _tobrel_web_storage_changed(texts[0], texts[1], texts[2]);
      } finally {
        texts.forEach(function (p) {
          if (p) _free(p);
        });
      }
    },

    listen: function () {
      if (typeof BroadcastChannel === 'undefined') return;
      try {
        TobrelStorage.channel = new BroadcastChannel(TobrelStorage.CHANNEL);
        TobrelStorage.channel.onmessage = function (event) {
          TobrelStorage.heard(event.data);
        };
      } catch (error) {
        TobrelStorage.channel = null;
      }
      // A tab that was hidden may have missed a message (a frozen page): IndexedDB is asked.
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'visible') TobrelStorage.recheck();
      });
    },

    // A save of another tab that IndexedDB holds and this tab has not heard of: none is in the
    // journal (that would be newer, and is read with the file), and this tab writes nothing.
    recheck: function () {
      var db = IDBFS.dbs[TobrelStorage.FOLDER];
      if (!TobrelStorage.mounted || !db || TobrelStorage.syncing) return;
      Object.keys(TobrelStorage.known).forEach(function (path) {
        if (TobrelStorage.journalText(path) !== null) return;
        try {
          var request = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME).get(path);
          request.onsuccess = function () {
            var entry = request.result;
            if (!entry || !ArrayBuffer.isView(entry.contents) || TobrelStorage.syncing) return;
            var text = new TextDecoder().decode(entry.contents);
            if (text === TobrelStorage.known[path]) return;
            TobrelStorage.heard({ path: path, text: text, replaced: null });
          };
        } catch (error) {
          // Asked again at the next return to the front.
        }
      });
    },
  },

  tobrel_js_storage_mount__deps: ['$TobrelStorage', '$FS', '$IDBFS'],
  tobrel_js_storage_mount: function (folder) {
    var path = UTF8ToString(folder);
    TobrelStorage.folder = path;
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    var repaired = false;
    var load = function () {
      // The file system would only try again, and fail less clearly.
      if (TobrelStorage.noDatabase && path === TobrelStorage.FOLDER) {
        loaded(TobrelStorage.noDatabase);
        return;
      }
      try {
        FS.syncfs(true, loaded);
      } catch (error) {
        loaded(error);
      }
    };
    var loaded = function (error) {
      if (error && !repaired) {
        repaired = true;
        TobrelStorage.repair(function (mended) {
          if (mended) load();
          else loaded(error);
        });
        return;
      }
      if (error) {
        console.warn('Tobrel: IndexedDB unavailable, the settings are kept by localStorage alone', error);
      } else {
        TobrelStorage.mounted = true;
      }
      var taken = TobrelStorage.adopt(path);
      if (Object.keys(taken).length > 0 && TobrelStorage.mounted) TobrelStorage.sync();
      TobrelStorage.learn(path);
      TobrelStorage.loaded = true;
      TobrelStorage.listen();
      var kept = TobrelStorage.mounted || TobrelStorage.storeWorks();
      if (!kept) console.warn('Tobrel: neither IndexedDB nor localStorage keeps anything here');
      _tobrel_web_storage_loaded(kept ? 1 : 0);
    };
    if (TobrelStorage.opening && path === TobrelStorage.FOLDER) TobrelStorage.whenOpen = load;
    else load();
  },

  tobrel_js_storage_persist__deps: ['$TobrelStorage', '$FS'],
  tobrel_js_storage_persist: function (file) {
    if (file) {
      var path = UTF8ToString(file);
      var text = FS.readFile(path, { encoding: 'utf8' });
      var replaced = Object.prototype.hasOwnProperty.call(TobrelStorage.known, path) ? TobrelStorage.known[path] : null;
      if (replaced === text) return;
      TobrelStorage.known[path] = text;
      var stamp = TobrelStorage.touch(path);
      TobrelStorage.keep(path);
      TobrelStorage.tell(path, text, replaced, stamp);
    }
    if (TobrelStorage.mounted) TobrelStorage.sync();
  },

  tobrel_js_storage_refresh__deps: ['$TobrelStorage'],
  tobrel_js_storage_refresh: function (file) {
    // Without messages between tabs (an old browser), the journal is the only news of another
    // tab's save.
    if (TobrelStorage.loaded && !TobrelStorage.channel) TobrelStorage.adopt(TobrelStorage.folder, UTF8ToString(file));
  },
});
