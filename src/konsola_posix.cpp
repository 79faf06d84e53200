// curses.h first: term.h relies on its definitions, OK among them.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <iostream>

#include "konsola.h"

namespace {

// tputs hands the sequence over one character at a time; sending it through
// std::cout keeps it in order with the text written after it.
int wypisz(int znak) {
  std::cout.put(static_cast<char>(znak));
  return znak;
}

// tigetstr returns null for a capability the terminal lacks and (char*)-1 for
// a name that is not a string capability.
bool jest(const char* sekwencja) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the sentinel is terminfo's
  return sekwencja != nullptr && sekwencja != reinterpret_cast<char*>(-1);
}

}  // namespace

void clrscr() {
  if (isatty(STDOUT_FILENO) == 0) {
    return;
  }
  // With an error pointer, setupterm reports an unset, unknown or unreadable
  // TERM instead of printing a message and exiting.
  int blad = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &blad) != OK) {
    return;
  }
  const char* czysc = tigetstr("clear");
  if (jest(czysc)) {
    const int wiersze = lines > 0 ? lines : 1;
    tputs(czysc, wiersze, wypisz);
    // E3 is an extended capability: it drops the scrollback as well, where the
    // terminal keeps one.
    const char* przewijanie = tigetstr("E3");
    if (jest(przewijanie)) {
      tputs(przewijanie, wiersze, wypisz);
    }
  }
  del_curterm(cur_term);
}

// A terminal belongs to whoever started the program, and stays.
void zatrzymaj_okno() {}
