#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "proces.h"

namespace {

[[noreturn]] void blad(const char* co) {
  throw std::runtime_error(std::string(co) + ": " + std::strerror(errno));
}

// Reads until end of file; a pseudo-terminal reports its end as EIO.
std::string czytaj_do_konca(int fd) {
  std::string tresc;
  char bufor[4096];
  for (;;) {
    const ssize_t ile = read(fd, bufor, sizeof bufor);
    if (ile > 0) {
      tresc.append(bufor, static_cast<std::size_t>(ile));
    } else if (ile == 0 || errno == EIO) {
      return tresc;
    } else if (errno != EINTR) {
      blad("read");
    }
  }
}

// In the child: set the environment, then become the program.
[[noreturn]] void wykonaj(const std::vector<std::string>& argumenty, const Otoczenie& otoczenie) {
  for (const std::string& zmiana : otoczenie) {
    // The first = splits, so A=b=c sets A to b=c, and A= sets it to an empty value.
    const std::size_t rowna = zmiana.find('=');
    if (rowna == std::string::npos) {
      unsetenv(zmiana.c_str());
    } else {
      setenv(zmiana.substr(0, rowna).c_str(), zmiana.c_str() + rowna + 1, 1);
    }
  }
  std::vector<char*> argv;
  argv.reserve(argumenty.size() + 1);
  for (const std::string& argument : argumenty) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // Reached only when execv failed. _exit keeps this copy of the parent from running its exit
  // handlers or flushing its buffers a second time; the parent sees status 127.
  _exit(127);
}

int czekaj(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      blad("waitpid");
    }
  }
  // A program that calls abort dies by signal 6 and gives 128 + 6 = 134.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Wynik w_terminalu(const std::vector<std::string>& argumenty, const Otoczenie& otoczenie) {
  // Without OPOST the terminal would turn each \n into \r\n.
  termios ustawienia{};
  cfmakeraw(&ustawienia);
  int glowny = -1;
  const pid_t pid = forkpty(&glowny, nullptr, &ustawienia, nullptr);
  if (pid < 0) {
    blad("forkpty");
  }
  if (pid == 0) {
    wykonaj(argumenty, otoczenie);
  }
  Wynik wynik{czytaj_do_konca(glowny), "", 0};
  close(glowny);
  wynik.status = czekaj(pid);
  return wynik;
}

}  // namespace

Wynik uruchom(const std::vector<std::string>& argumenty, const Otoczenie& otoczenie,
              Wyjscie wyjscie) {
  if (wyjscie == Wyjscie::terminal) {
    return w_terminalu(argumenty, otoczenie);
  }
  int potok_wyjscia[2];
  int potok_bledow[2];
  if (pipe2(potok_wyjscia, O_CLOEXEC) != 0 || pipe2(potok_bledow, O_CLOEXEC) != 0) {
    blad("pipe2");
  }
  // Its standard input a terminal, whatever ctest was given: whether to clear
  // is the output's question, and a check of the wrong stream must fail here.
  int terminal_glowny = -1;
  int terminal_wejscia = -1;
  if (openpty(&terminal_glowny, &terminal_wejscia, nullptr, nullptr, nullptr) != 0) {
    blad("openpty");
  }
  fcntl(terminal_glowny, F_SETFD, FD_CLOEXEC);
  fcntl(terminal_wejscia, F_SETFD, FD_CLOEXEC);
  const pid_t pid = fork();
  if (pid < 0) {
    blad("fork");
  }
  if (pid == 0) {
    dup2(terminal_wejscia, STDIN_FILENO);
    dup2(potok_bledow[1], STDERR_FILENO);
    if (wyjscie == Wyjscie::potok) {
      dup2(potok_wyjscia[1], STDOUT_FILENO);
    } else if (wyjscie == Wyjscie::pelny_dysk) {
      const int pelny = open("/dev/full", O_WRONLY);
      if (pelny < 0 || dup2(pelny, STDOUT_FILENO) < 0) {
        _exit(126);
      }
    } else {
      close(STDOUT_FILENO);
    }
    wykonaj(argumenty, otoczenie);
  }
  close(terminal_wejscia);
  close(potok_wyjscia[1]);
  close(potok_bledow[1]);
  // Both pipes are read one after the other: the programs tested write far
  // less than a pipe holds.
  Wynik wynik{czytaj_do_konca(potok_wyjscia[0]), czytaj_do_konca(potok_bledow[0]), 0};
  close(potok_wyjscia[0]);
  close(potok_bledow[0]);
  close(terminal_glowny);
  wynik.status = czekaj(pid);
  return wynik;
}
