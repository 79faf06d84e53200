// A run that dies by a signal in a shown source, where the list has a node:
// its recording must fail, not end as a run that finished.
#include <cstdlib>

#include "lista.h"

int main() {
  lista li;
  li.dodaj('a');
  std::abort();
}
