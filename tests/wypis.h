#ifndef WYPIS_H
#define WYPIS_H

#include <iostream>
#include <sstream>
#include <string>

#include "lista.h"

// Returns what li.wyswietl() writes to std::cout.
inline std::string wypis(const lista& li) {
  std::ostringstream bufor;
  std::streambuf* dawny = std::cout.rdbuf(bufor.rdbuf());
  li.wyswietl();
  std::cout.rdbuf(dawny);
  return bufor.str();
}

#endif  // WYPIS_H
