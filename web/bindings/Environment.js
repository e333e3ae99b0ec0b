// Before the module starts: the folder of the installed fonts the page
// writes (Local Font Access), where the core looks for them.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  ENV['TYPORAN_FONT_DIRS'] = '/fonts/installed';
});
