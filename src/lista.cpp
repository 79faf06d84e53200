#include "lista.h"

#include <cstring>
#include <iostream>

lista::~lista() {
  // Deleting the successor runs its destructor first, so the chain is freed
  // from its end backward.
  delete nastepna;
}

void lista::dodaj(char l) {
  // Base case: an empty node takes the character.
  if (litera == 0) {
    litera = l;
    return;
  }
  // Recursive step: hand it on, growing the chain at its end. If new throws,
  // nastepna is still null and the chain is as it was.
  if (nastepna == nullptr) {
    nastepna = new lista;
  }
  nastepna->dodaj(l);
}

void lista::dodaj(const char* l) {
  // Each character is a fresh walk from this node.
  for (std::size_t i = 0; i < std::strlen(l); ++i) {
    dodaj(l[i]);
  }
}

int lista::sprawdz(char l) const {
  // Base cases: found here, or the chain ends here.
  if (litera == l) {
    return 1;
  }
  if (nastepna == nullptr) {
    return 0;
  }
  // Recursive step: ask the rest of the chain.
  return nastepna->sprawdz(l);
}

void lista::wyswietl() const {
  if (litera != 0) {
    std::cout << litera;
  } else {
    std::cout << "Lista jest pusta!\n";
  }
  // Base case: the last node stops; recursive step: the rest of the chain.
  if (nastepna != nullptr) {
    nastepna->wyswietl();
  }
}
