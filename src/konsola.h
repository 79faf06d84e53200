#ifndef KONSOLA_H
#define KONSOLA_H

// Clears the console that standard output is shown in and puts the cursor at
// its top-left corner. Does nothing when standard output is not a console that
// can be cleared (a pipe, a file), so redirected output holds only the text.
void clrscr();

#endif  // KONSOLA_H
