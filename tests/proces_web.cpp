// Under node, a program is another node process: the tests start it through
// node's child_process, with node's own flags.
#include <emscripten.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "proces.h"

namespace {

// Runs the script argumenty[0] with the rest as its arguments and the changes
// to the environment, waits for it, and returns its status; its standard
// output and standard error wait in Module for strumien() to copy.
// clang-format off
EM_JS(int, uruchom_w_node, (const char* const* argumenty, int ile_argumentow,
                             const char* const* zmiany, int ile_zmian), {
  const napisy = (tablica, ile) => {
    const wynik = [];
    for (let i = 0; i < ile; ++i) wynik.push(UTF8ToString(HEAPU32[(tablica >> 2) + i]));
    return wynik;
  };
  const env = Object.assign({}, process.env);
  for (const zmiana of napisy(zmiany, ile_zmian)) {
    const rowna = zmiana.indexOf('=');
    if (rowna < 0) delete env[zmiana];
    else env[zmiana.slice(0, rowna)] = zmiana.slice(rowna + 1);
  }
  const proces = require('child_process').spawnSync(
      process.execPath, process.execArgv.concat(napisy(argumenty, ile_argumentow)), { env: env });
  if (proces.error) throw proces.error;
  Module.strumienie = [proces.stdout, proces.stderr];
  return proces.status !== null ? proces.status
                                : 128 + require('os').constants.signals[proces.signal];
});

EM_JS(int, dlugosc_strumienia, (int ktory), { return Module.strumienie[ktory].length; });

EM_JS(void, kopiuj_strumien, (int ktory, char* cel), { HEAPU8.set(Module.strumienie[ktory], cel); });
// clang-format on

std::vector<const char*> wskazniki(const std::vector<std::string>& napisy) {
  std::vector<const char*> wynik;
  wynik.reserve(napisy.size());
  for (const std::string& napis : napisy) {
    wynik.push_back(napis.c_str());
  }
  return wynik;
}

std::string strumien(int ktory) {
  std::string tresc(static_cast<std::size_t>(dlugosc_strumienia(ktory)), '\0');
  kopiuj_strumien(ktory, tresc.data());
  return tresc;
}

}  // namespace

Wynik uruchom(const std::vector<std::string>& argumenty, const Otoczenie& otoczenie,
              Wyjscie wyjscie) {
  if (wyjscie != Wyjscie::potok) {
    throw std::invalid_argument("uruchom: tylko potok na tej platformie");
  }
  const std::vector<const char*> argv = wskazniki(argumenty);
  const std::vector<const char*> zmiany = wskazniki(otoczenie);
  const int status = uruchom_w_node(argv.data(), static_cast<int>(argv.size()), zmiany.data(),
                                    static_cast<int>(zmiany.size()));
  return Wynik{strumien(0), strumien(1), status};
}
