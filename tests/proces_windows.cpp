/*
 * Runs a program through CreateProcessA with its output and errors on two pipes, and returns both
 * texts with the exit status. Windows passes one command line, not an array, so w_cudzyslowie
 * quotes the arguments before they are joined. The child inherits this process's environment, so
 * the changes are made here and ZmienioneOtoczenie undoes them once the child is created. The
 * parent then closes its writing ends, reads to the end and only after that waits.
 */
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "proces.h"

namespace {

[[noreturn]] void blad(const char* co) {
  throw std::runtime_error(std::string(co) + ": blad " + std::to_string(GetLastError()));
}

// Quotes one argument so that the child's C runtime splits it back out whole.
std::string w_cudzyslowie(const std::string& argument) {
  // An empty argument needs quotes too, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
    return argument;
  }
  std::string wynik = "\"";
  // Backslashes seen but not yet written, since their number depends on what follows. One before a
  // quote becomes three: two for itself and one to escape the quote.
  std::size_t ukosniki = 0;
  for (char znak : argument) {
    if (znak == '\\') {
      ++ukosniki;
      continue;
    }
    // Backslashes count double only before a quote.
    wynik.append(znak == '"' ? 2 * ukosniki + 1 : ukosniki, '\\');
    ukosniki = 0;
    wynik += znak;
  }
  wynik.append(2 * ukosniki, '\\');
  return wynik + "\"";
}

std::string czytaj_do_konca(HANDLE potok) {
  std::string tresc;
  char bufor[4096];
  DWORD ile = 0;
  // A broken pipe is the end: the child has closed its side.
  while (ReadFile(potok, bufor, sizeof bufor, &ile, nullptr) != 0 && ile > 0) {
    tresc.append(bufor, ile);
  }
  return tresc;
}

// Sets the variables for the child to inherit; the destructor puts the old
// values back.
class ZmienioneOtoczenie {
 public:
  explicit ZmienioneOtoczenie(const Otoczenie& otoczenie) {
    for (const std::string& zmiana : otoczenie) {
      // Without an = this is npos: substr then takes the whole string as the name, and the null
      // value below removes the variable.
      const std::size_t rowna = zmiana.find('=');
      const std::string nazwa = zmiana.substr(0, rowna);
      char dawna[32767];
      const DWORD dlugosc = GetEnvironmentVariableA(nazwa.c_str(), dawna, sizeof dawna);
      dawne_.push_back({nazwa, std::string(dawna, dlugosc), dlugosc > 0});
      SetEnvironmentVariableA(nazwa.c_str(),
                              rowna == std::string::npos ? nullptr : zmiana.c_str() + rowna + 1);
    }
  }
  ~ZmienioneOtoczenie() {
    for (const Dawna& dawna : dawne_) {
      SetEnvironmentVariableA(dawna.nazwa.c_str(), dawna.byla ? dawna.wartosc.c_str() : nullptr);
    }
  }
  ZmienioneOtoczenie(const ZmienioneOtoczenie&) = delete;
  ZmienioneOtoczenie& operator=(const ZmienioneOtoczenie&) = delete;

 private:
  struct Dawna {
    std::string nazwa;
    std::string wartosc;
    bool byla;
  };
  std::vector<Dawna> dawne_;
};

}  // namespace

Wynik uruchom(const std::vector<std::string>& argumenty, const Otoczenie& otoczenie,
              Wyjscie wyjscie) {
  if (wyjscie != Wyjscie::potok) {
    throw std::invalid_argument("uruchom: tylko potok na tej platformie");
  }
  SECURITY_ATTRIBUTES dziedziczone{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE wyjscie_czyt = nullptr;
  HANDLE wyjscie_pisz = nullptr;
  HANDLE bledy_czyt = nullptr;
  HANDLE bledy_pisz = nullptr;
  if (CreatePipe(&wyjscie_czyt, &wyjscie_pisz, &dziedziczone, 0) == 0 ||
      CreatePipe(&bledy_czyt, &bledy_pisz, &dziedziczone, 0) == 0) {
    blad("CreatePipe");
  }
  // Only the child's ends are inherited.
  SetHandleInformation(wyjscie_czyt, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(bledy_czyt, HANDLE_FLAG_INHERIT, 0);

  std::string polecenie;
  for (const std::string& argument : argumenty) {
    polecenie += (polecenie.empty() ? "" : " ") + w_cudzyslowie(argument);
  }
  STARTUPINFOA start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = wyjscie_pisz;
  start.hStdError = bledy_pisz;
  PROCESS_INFORMATION proces{};
  {
    // Undone at the end of this block, also when blad throws. The child gets its own copy of the
    // environment at creation, so the undoing does not reach it.
    const ZmienioneOtoczenie zmienione(otoczenie);
    if (CreateProcessA(nullptr, polecenie.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &start, &proces) == 0) {
      blad("CreateProcess");
    }
  }
  // With these copies still open, ReadFile would go on waiting after the child has ended.
  CloseHandle(wyjscie_pisz);
  CloseHandle(bledy_pisz);
  // Both pipes are read one after the other: the programs tested write far
  // less than a pipe holds.
  Wynik wynik{czytaj_do_konca(wyjscie_czyt), czytaj_do_konca(bledy_czyt), 0};
  CloseHandle(wyjscie_czyt);
  CloseHandle(bledy_czyt);
  // Until the process has ended, GetExitCodeProcess reports STILL_ACTIVE instead of its status.
  WaitForSingleObject(proces.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(proces.hProcess, &status);
  wynik.status = static_cast<int>(status);
  CloseHandle(proces.hProcess);
  CloseHandle(proces.hThread);
  return wynik;
}
