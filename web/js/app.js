// Bootstrap of the page: the settings of the program (tobrel.js, loaded next) and the
// service worker that keeps the app usable offline. Everything else is the program's.
'use strict';

// eslint-disable-next-line no-unused-vars -- read by tobrel.js
var Module = {
  print: function (text) {
    console.info(text);
  },
  printErr: function (text) {
    console.warn(text);
  },
};

if ('serviceWorker' in navigator) {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('Tobrel: no offline use (' + error.message + ')');
    });
  });
}
