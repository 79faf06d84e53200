#include "konsola.h"

// A recorded run writes into its recording, as the run under gdb writes into
// a file: there is no console to clear or keep open.
void clrscr() {}

void zatrzymaj_okno() {}
