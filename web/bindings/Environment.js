// Before the module starts: the folder of the installed fonts the page
// writes (Local Font Access), where the core looks for them.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  ENV['TYPORAN_FONT_DIRS'] = '/fonts/installed';
});

// The process's standard error is no terminal (kvfont draws its progress
// line only on one): a device that passes whole lines to the console.
if (!Module['stderr']) {
  var typoranErrorLine = [];
  Module['stderr'] = function (byte) {
    if (byte === null || byte === 10) {
      if (typoranErrorLine.length) console.warn(UTF8ArrayToString(typoranErrorLine, 0));
      typoranErrorLine = [];
    } else {
      typoranErrorLine.push(byte);
    }
  };
}
