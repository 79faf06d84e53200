// Linked with -sFILESYSTEM=0 (--js-library). The program writes only to its
// standard output and standard error, and Emscripten's file system, set up at
// every start, costs the page milliseconds. Emscripten's own write without
// it holds a stream's text back until its line ends, so that standard error
// could overtake what standard output had written; this one passes the bytes
// on at once, in the order written: to the page's Module.stdout and
// Module.stderr, or, under node, to the process's own streams.
mergeInto(LibraryManager.library, {
  fd_write: function (fd, iov, iovcnt, pnum) {
    if (fd != 1 && fd != 2) return {{{ cDefine('EBADF') }}};
    var bajtowi = Module[fd == 1 ? 'stdout' : 'stderr'];
    var ile = 0;
    for (var i = 0; i < iovcnt; i++, iov += {{{ C_STRUCTS.iovec.__size__ }}}) {
      var poczatek = HEAPU32[(iov + {{{ C_STRUCTS.iovec.iov_base }}}) >> 2];
      var dlugosc = HEAPU32[(iov + {{{ C_STRUCTS.iovec.iov_len }}}) >> 2];
      if (bajtowi) {
        for (var j = 0; j < dlugosc; j++) bajtowi(HEAPU8[poczatek + j]);
      } else if (ENVIRONMENT_IS_NODE) {
        // A copy: node may write it after the program has moved on.
        (fd == 1 ? process.stdout : process.stderr).write(HEAPU8.slice(poczatek, poczatek + dlugosc));
      }
      ile += dlugosc;
    }
    HEAPU32[pnum >> 2] = ile;
    return 0;
  },
});
