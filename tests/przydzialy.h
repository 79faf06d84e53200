#ifndef PRZYDZIALY_H
#define PRZYDZIALY_H

#include <cstddef>
#include <vector>

// Test-only replacement of the global operator new and operator delete that
// records the heap while asked to and can make one allocation fail. Linking
// przydzialy.cpp into a program installs it for the whole program.
namespace przydzialy {

// What the heap saw while recording.
struct Nagranie {
  std::vector<const void*> przydzielone;  // in the order they were allocated
  std::vector<const void*> zwolnione;     // in the order they were released
};

// Starts recording; the awaria-th allocation from now on throws std::bad_alloc
// instead of allocating (0: none does).
void nagrywaj(std::size_t awaria = 0);

// Stops recording and returns what was recorded.
Nagranie zatrzymaj();

}  // namespace przydzialy

#endif  // PRZYDZIALY_H
