#ifndef PROCES_H
#define PROCES_H

#include <string>
#include <vector>

// Where a started program's standard output goes.
enum class Wyjscie {
  potok,       // a pipe, read back; standard error has a pipe of its own, and standard
               // input is a pseudo-terminal (POSIX), as are the next two's
  terminal,    // a pseudo-terminal that passes bytes unchanged, standard error too (POSIX)
  pelny_dysk,  // /dev/full, where every write fails (POSIX)
  zamkniete,   // no standard output at all (POSIX)
};

// Changes a started program's environment: NAME=VALUE sets a variable, a bare
// NAME removes it.
using Otoczenie = std::vector<std::string>;

struct Wynik {
  std::string wyjscie;  // standard output, or all a terminal showed
  std::string bledy;    // standard error, when it had a pipe of its own
  int status;           // exit status; on POSIX 128 + the signal that ended it, if one did
};

// Runs argumenty[0] with the rest as its arguments, and waits for it to end.
Wynik uruchom(const std::vector<std::string>& argumenty, const Otoczenie& otoczenie = {},
              Wyjscie wyjscie = Wyjscie::potok);

#endif  // PROCES_H
