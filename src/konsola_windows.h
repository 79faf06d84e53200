#ifndef KONSOLA_WINDOWS_H
#define KONSOLA_WINDOWS_H

#include <windows.h>

// The wait behind zatrzymaj_okno, apart from its decision so that it can be
// tested in one process.

// The console control handler: on a close, wakes czekaj_na_zamkniecie and holds
// the calling thread, so that the main thread returns the run's status before
// Windows ends the process; any other event goes on to the default handling.
BOOL WINAPI obsluz_zdarzenie_konsoli(DWORD zdarzenie);

// Installs that handler and blocks until it has seen the console close, or
// returns at once if it already has.
void czekaj_na_zamkniecie();

#endif  // KONSOLA_WINDOWS_H
