// A file handed to the user (the practice journal's export): the share sheet with the file where
// the browser can share files (phones), else a download by a link to the file's data. Nothing is
// sent anywhere else.
mergeInto(LibraryManager.library, {
  $TobrelExport: {
    // Outcomes, as tobrel_web_export_done takes them.
    SHARED: 0,
    SAVED: 1,
    UNAVAILABLE: 2,

    download: function (file, id) {
      try {
        var address = URL.createObjectURL(file);
        var link = document.createElement('a');
        link.href = address;
        link.download = file.name;
        link.hidden = true;
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The download has its data once it has begun; the address is let go a little later.
        setTimeout(function () {
          URL.revokeObjectURL(address);
        }, 10000);
        _tobrel_web_export_done(id, TobrelExport.SAVED);
      } catch (error) {
        console.warn('Tobrel: the file could not be saved', error);
        _tobrel_web_export_done(id, TobrelExport.UNAVAILABLE);
      }
    },
  },

  tobrel_js_system_export__deps: ['$TobrelExport'],
  tobrel_js_system_export: function (name, mimeType, content, id) {
    var file = new File([UTF8ToString(content)], UTF8ToString(name), { type: UTF8ToString(mimeType) });
    var shareable = typeof navigator.canShare === 'function' && navigator.canShare({ files: [file] });
    if (!shareable) {
      TobrelExport.download(file, id);
      return;
    }
    navigator.share({ files: [file] }).then(
      function () {
        _tobrel_web_export_done(id, TobrelExport.SHARED);
      },
      function (error) {
        // Closed by the user: done. Refused (no gesture, not allowed): a download instead.
        if (error && error.name === 'AbortError') _tobrel_web_export_done(id, TobrelExport.SHARED);
        else TobrelExport.download(file, id);
      }
    );
  },
});
