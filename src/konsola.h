#ifndef KONSOLA_H
#define KONSOLA_H

// Clears the console that standard output is shown in and puts the cursor at
// its top-left corner. Where the platform can tell that standard output is no
// console (a pipe, a file), does nothing, so redirected output holds only the
// text.
void clrscr();

// Keeps the console window on screen until the user closes it, when the
// program was given a console of its own (started by a double-click, say);
// returns at once otherwise. Reads no input. Called where the run ends.
void zatrzymaj_okno();

#endif  // KONSOLA_H
