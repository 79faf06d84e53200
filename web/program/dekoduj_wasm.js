// Put before the program's own JavaScript (--pre-js). Its WebAssembly travels
// inside it as base64; Emscripten decodes that a character at a time, a few
// milliseconds of the page's start, so the browser's own decoder does it
// where there is one. A module that does not compile ends the run with the
// browser's reason, as Emscripten's own compile would.
if (typeof Uint8Array['fromBase64'] == 'function') {
  Module['instantiateWasm'] = function (importy, gotowe) {
    try {
      var modul = new WebAssembly.Module(Uint8Array['fromBase64'](wasmBinaryFile.slice(dataURIPrefix.length)));
      var instancja = new WebAssembly.Instance(modul, importy);
    } catch (blad) {
      abort(blad);
    }
    gotowe(instancja, modul);
    return instancja.exports;
  };
}
