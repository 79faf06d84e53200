#include <windows.h>

#include <iostream>

#include "konsola.h"

void clrscr() {
  const HANDLE wyjscie = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO bufor;
  // Fails when standard output is a pipe or a file rather than a console.
  if (GetConsoleScreenBufferInfo(wyjscie, &bufor) == 0) {
    return;
  }
  // The console is written behind std::cout's back: what it holds goes first.
  std::cout.flush();
  // The whole buffer, not only the visible window: the console keeps the
  // lines scrolled out of view in it too.
  const DWORD komorki = static_cast<DWORD>(bufor.dwSize.X) * static_cast<DWORD>(bufor.dwSize.Y);
  const COORD poczatek{0, 0};
  DWORD zapisane = 0;
  FillConsoleOutputCharacterA(wyjscie, ' ', komorki, poczatek, &zapisane);
  FillConsoleOutputAttribute(wyjscie, bufor.wAttributes, komorki, poczatek, &zapisane);
  SetConsoleCursorPosition(wyjscie, poczatek);
}
