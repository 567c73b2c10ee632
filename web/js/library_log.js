// The log of the web host: the console, at the line's level.
mergeInto(LibraryManager.library, {
  tobrel_js_log: function (level, line) {
    var text = UTF8ToString(line);
    if (level === 2) console.error(text);
    else if (level === 1) console.warn(text);
    else console.info(text);
  },
});
