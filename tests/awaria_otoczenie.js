// Emscripten gives a program an environment of its own, not the process's: the
// test build's POKAZ_AWARIA comes from node's environment, or in a browser from
// the page address (?awaria=N).
// Beside the page's own preRun, which it must not replace.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var awaria = typeof process === 'object' ? process.env['POKAZ_AWARIA']
                                           : new URLSearchParams(location.search).get('awaria');
  if (awaria !== undefined && awaria !== null) {
    ENV['POKAZ_AWARIA'] = awaria;
  }
});
