// Put before the program's own JavaScript (--pre-js). Its WebAssembly travels
// inside it as base64; Emscripten decodes that a character at a time, a few
// milliseconds of the page's start, so the browser's own decoder does it
// where there is one. Given the bytes' digest (Module.skrot, 'sha256-' and
// its base64), it runs them only once crypto.subtle has found the same, and
// otherwise calls Module.uszkodzony() and never starts: the program's run
// waits on its run dependency meanwhile. A module that does not compile ends
// the run with the browser's reason, as Emscripten's own compile would.
var skrotProgramu = Module['skrot'];
var subtelne = skrotProgramu && typeof crypto == 'object' && crypto['subtle'];
if (typeof Uint8Array['fromBase64'] == 'function' || subtelne) {
  Module['instantiateWasm'] = function (importy, gotowe) {
    var bajty = typeof Uint8Array['fromBase64'] == 'function'
      ? Uint8Array['fromBase64'](wasmBinaryFile.slice(dataURIPrefix.length)) : getBinary(wasmBinaryFile);
    var modul, instancja, bladKompilacji;
    try {
      modul = new WebAssembly.Module(bajty);
    } catch (blad) {
      bladKompilacji = blad;
    }
    function uruchom() {
      try {
        if (bladKompilacji) throw bladKompilacji;
        instancja = new WebAssembly.Instance(modul, importy);
      } catch (blad) {
        abort(blad);
      }
      gotowe(instancja, modul);
      return instancja.exports;
    }
    if (!subtelne) return uruchom();
    // This build reads the exports it calls as soon as this returns: each
    // function that the module exports, handed on to the instance to come.
    var eksporty = {};
    if (modul) {
      WebAssembly['Module']['exports'](modul).forEach(function (eksport) {
        var nazwa = eksport['name'];
        if (eksport['kind'] == 'function') {
          eksporty[nazwa] = function () {
            return instancja.exports[nazwa].apply(null, arguments);
          };
        }
      });
    }
    subtelne['digest']('SHA-256', bajty)['then'](function (skrot) {
      if ('sha256-' + btoa(String.fromCharCode.apply(null, new Uint8Array(skrot))) == skrotProgramu) uruchom();
      else Module['uszkodzony']();
    });
    return eksporty;
  };
}
