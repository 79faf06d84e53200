#include "konsola_windows.h"

#include <iostream>

#include "konsola.h"

namespace {

// Decided as the program starts, before it writes anything: a process that
// attaches to the console later (a test reading the screen) joins its list.
// From cmd, PowerShell or another shell the list holds the shell too; piped or
// redirected, standard output is no console; with CREATE_NO_WINDOW there is no
// window. A pseudoconsole (Windows Terminal) never shows its window handle, so
// whether the window is visible tells nothing; the starter's own request for a
// hidden window does (a script's hidden run, a hidden scheduled task), and
// nobody could close that window. A minimised one is still the user's.
const bool konsola_na_wylacznosc = [] {
  CONSOLE_SCREEN_BUFFER_INFO bufor;
  DWORD procesy[2];
  STARTUPINFOW start{};
  start.cb = sizeof start;
  GetStartupInfoW(&start);
  const bool ukryte = (start.dwFlags & STARTF_USESHOWWINDOW) != 0 && start.wShowWindow == SW_HIDE;
  return GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &bufor) != 0 &&
         GetConsoleWindow() != nullptr && GetConsoleProcessList(procesy, 2) == 1 && !ukryte;
}();

// Manual reset: a close seen before the wait begins still ends it.
const HANDLE zamkniete = CreateEventW(nullptr, TRUE, FALSE, nullptr);

}  // namespace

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

BOOL WINAPI obsluz_zdarzenie_konsoli(DWORD zdarzenie) {
  // Ctrl+C and Ctrl+Break end the program as they always do.
  if (zdarzenie != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  SetEvent(zamkniete);
  // Returning would let Windows end the process at once, with a status of its
  // own; it gives the handler a few seconds, in which main returns.
  Sleep(INFINITE);
  return TRUE;
}

void czekaj_na_zamkniecie() {
  SetConsoleCtrlHandler(obsluz_zdarzenie_konsoli, TRUE);
  WaitForSingleObject(zamkniete, INFINITE);
}

void zatrzymaj_okno() {
  if (konsola_na_wylacznosc) {
    czekaj_na_zamkniecie();
  }
}
