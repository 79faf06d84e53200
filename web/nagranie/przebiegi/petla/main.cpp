#include <iostream>
#include <new>

#include "konsola.h"
#include "lista.h"

namespace {

// The run itself; returns the exit status.
int pokaz() {
  clrscr();
  std::cout << "Start programu!\n\n";
  try {
    // Two lists that come and go before li, in the stack slot that li may
    // take after them; on one line, where each one's declaration, use and
    // end share the line.
    // clang-format off
    for (int r = 0; r < 2; ++r) { lista t; t.dodaj("xyz"); }
    // clang-format on
    lista li;
    li.dodaj("Bardzo dobry dzien.");
    std::cout << "Lista zawiera nastepujace znaki: ";
    li.wyswietl();
    std::cout << "\nSzukam znaku n w liscie...";
    if (li.sprawdz('n') != 0) {
      std::cout << "Znaleziono n.\n";
    } else {
      std::cout << "Nie ma n.\n";
    }
    std::cout << "\n";
  } catch (const std::bad_alloc&) {
    // The list has been released on the way here; std::cerr flushes what
    // std::cout already holds before the message.
    std::cerr << "pokaz_listy: brak pamieci\n";
    return 1;
  }
  // A full disk or a closed standard output shows only here.
  if (!std::cout.flush()) {
    std::cerr << "pokaz_listy: blad zapisu na standardowe wyjscie\n";
    return 1;
  }
  return 0;
}

}  // namespace

// Arguments are not read: every run is the same.
int main() {
  const int status = pokaz();
  // Whatever the run gave, it stays readable where the window would vanish.
  zatrzymaj_okno();
  return status;
}
