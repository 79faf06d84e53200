#ifndef PIEC_LINII_H
#define PIEC_LINII_H

#include <string>

// What the program writes after the console is cleared.
inline const std::string piec_linii =
    "Start programu!\n"
    "\n"
    "Lista zawiera nastepujace znaki: Bardzo dobry dzien.\n"
    "Szukam znaku n w liscie...Znaleziono n.\n"
    "\n";

#endif  // PIEC_LINII_H
