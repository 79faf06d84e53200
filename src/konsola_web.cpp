#include <iostream>

#include "konsola.h"

// The page's terminal is xterm.js, which takes xterm's control sequences.
// Written through std::cout, they stay in order with the text; a call into the
// page's JavaScript would not, since the terminal parses what it is given
// later. isatty() tells nothing about the page here, so there is no test.
void clrscr() {
  // Home, erase the display, erase the scrollback: xterm's clear and E3.
  std::cout << "\x1b[H\x1b[2J\x1b[3J";
}

// The page stays as the program left it until the user closes it.
void zatrzymaj_okno() {}
