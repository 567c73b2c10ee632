// The first script of the page, put into its head by the build: it opens the app's IndexedDB
// database while the program is still on its way, since opening it takes tens of milliseconds
// (and creating it, on a first visit, longer). It opens it as the program's file system does
// (the folder's name, its version, its store and index); the storage library takes this
// connection when it has that shape and otherwise opens its own.
'use strict';

try {
  // Read by the storage library (library_storage.js).
  var tobrelDatabase = indexedDB.open('/data', 21);
  tobrelDatabase.onupgradeneeded = function () {
    var db = tobrelDatabase.result;
    var store = db.objectStoreNames.contains('FILE_DATA')
      ? tobrelDatabase.transaction.objectStore('FILE_DATA')
      : db.createObjectStore('FILE_DATA');
    if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
  };
} catch {
  // No IndexedDB here (a policy, an old browser): the program finds out and says so.
}
