// The character 0 is what an empty node holds. Added to a list, it goes where
// any character goes: into the first empty node, or into a node appended at
// the end when there is none, which then stays empty until the next character
// fills it.
#include <iostream>

#include "lista.h"

int main() {
  lista li;
  std::cout << "Dodaje 'a': ";
  li.dodaj('a');
  li.wyswietl();
  std::cout << "\nDodaje znak 0: ";
  li.dodaj('\0');
  li.wyswietl();
  std::cout << "\nDodaje znak 0 jeszcze raz: ";
  li.dodaj('\0');
  li.wyswietl();
  std::cout << "\nDodaje 'b': ";
  li.dodaj('b');
  li.wyswietl();
  std::cout << "\n";
}
