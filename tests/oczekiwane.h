#ifndef OCZEKIWANE_H
#define OCZEKIWANE_H

#include <string>

#include "piec_linii.h"

// The text with each \n as the program's standard streams write it: Windows'
// text mode turns it into \r\n.
inline std::string z_koncami_linii(const std::string& tekst) {
#ifdef _WIN32
  std::string wynik;
  for (char znak : tekst) {
    wynik += znak == '\n' ? std::string("\r\n") : std::string(1, znak);
  }
  return wynik;
#else
  return tekst;
#endif
}

// What the program writes before its text when its output is a pipe: nothing
// where a terminal can be told from a pipe; in the web build, which cannot tell,
// the clearing of the page's terminal.
inline constexpr const char* czyszczenie_w_potoku =
#ifdef __EMSCRIPTEN__
    "\x1b[H\x1b[2J\x1b[3J";
#else
    "";
#endif

// What the program writes after the console is cleared.
inline const std::string piec_linii = z_koncami_linii(piec_linii_txt);

#endif  // OCZEKIWANE_H
