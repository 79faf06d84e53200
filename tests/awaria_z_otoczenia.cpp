// Links into a test build of the program: POKAZ_AWARIA=N makes the N-th
// allocation of the run fail, so the program's out-of-memory path can be run
// as a process.
#include <cstdlib>

#include "przydzialy.h"

namespace {

const bool uzbrojona = [] {
  if (const char* n = std::getenv("POKAZ_AWARIA")) {
    przydzialy::nagrywaj(std::strtoul(n, nullptr, 10));
  }
  return true;
}();

}  // namespace
