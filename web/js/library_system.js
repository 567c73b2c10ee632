// The system's services of the web host: language, user agent, addresses, sharing, quitting.
mergeInto(LibraryManager.library, {
  $TobrelSystem: {
    // Writes text into out (size bytes at most, with the NUL); returns its length in bytes.
    give: function (text, out, size) {
      stringToUTF8(text, out, size);
      return lengthBytesUTF8(text);
    },

    // Outcomes of a share, as tobrel_web_share_done takes them.
    SHARED: 0,
    COPIED: 1,
    UNAVAILABLE: 2,

    copy: function (text, id) {
      if (!navigator.clipboard) {
        console.warn('Tobrel: nothing to share with (no Web Share, no clipboard)');
        _tobrel_web_share_done(id, TobrelSystem.UNAVAILABLE);
        return;
      }
      navigator.clipboard.writeText(text).then(
        function () {
          _tobrel_web_share_done(id, TobrelSystem.COPIED);
        },
        function (error) {
          console.warn('Tobrel: the text to share could not be copied', error);
          _tobrel_web_share_done(id, TobrelSystem.UNAVAILABLE);
        }
      );
    },
  },

  tobrel_js_system_languages__deps: ['$TobrelSystem'],
  tobrel_js_system_languages: function (out, size) {
    var languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    return TobrelSystem.give(languages.join(','), out, size);
  },

  tobrel_js_system_user_agent__deps: ['$TobrelSystem'],
  tobrel_js_system_user_agent: function (out, size) {
    return TobrelSystem.give(navigator.userAgent || '', out, size);
  },

  tobrel_js_system_max_touch_points: function () {
    return navigator.maxTouchPoints || 0;
  },

  tobrel_js_system_set_document_language: function (code) {
    document.documentElement.lang = UTF8ToString(code);
  },

  tobrel_js_system_open_url: function (url, newWindow) {
    var address = UTF8ToString(url);
    if (newWindow) window.open(address, '_blank', 'noopener');
    else window.location.assign(address);
  },

  tobrel_js_system_share__deps: ['$TobrelSystem'],
  tobrel_js_system_share: function (text, url, id) {
    var message = UTF8ToString(text);
    var address = UTF8ToString(url);
    if (!navigator.share) {
      TobrelSystem.copy(message, id);
      return;
    }
    navigator.share(address ? { text: message, url: address } : { text: message }).then(
      function () {
        _tobrel_web_share_done(id, TobrelSystem.SHARED);
      },
      function (error) {
        // The user closing the share sheet is no failure.
        if (error.name === 'AbortError') _tobrel_web_share_done(id, TobrelSystem.SHARED);
        else TobrelSystem.copy(message, id);
      }
    );
  },

  // Only a window that the page opened itself, or an installed app's, may close.
  tobrel_js_system_quit: function () {
    if (window.matchMedia('(display-mode: standalone)').matches) window.close();
  },
});
