/*
 * Puts the global operator new and operator delete on top of malloc and free, and between nagrywaj
 * and zatrzymaj logs the addresses they handle in the shared stan. The array forms are covered
 * too, as by default they call these.
 */
#include "przydzialy.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Fixed storage: recording into a vector would allocate while recording.
constexpr std::size_t pojemnosc = std::size_t{1} << 16;

struct Dziennik {
  const void* adresy[pojemnosc];
  std::size_t ile;

  void dopisz(const void* adres) {
    if (ile == pojemnosc) {
      std::fputs("przydzialy: dziennik pelny\n", stderr);
      std::abort();
    }
    adresy[ile++] = adres;
  }
};

// Zero-initialized before any constructor runs, so allocations made during
// static initialization find it ready.
struct {
  bool nagrywa;
  std::size_t awaria;
  std::size_t proby;
  Dziennik przydzielone;
  Dziennik zwolnione;
} stan;

}  // namespace

namespace przydzialy {

void nagrywaj(std::size_t awaria) {
  stan.awaria = awaria;
  stan.proby = 0;
  stan.przydzielone.ile = 0;
  stan.zwolnione.ile = 0;
  stan.nagrywa = true;
}

Nagranie zatrzymaj() {
  // Recording stops first: the vectors filled below allocate through operator new and would add to
  // the log being copied.
  stan.nagrywa = false;
  Nagranie nagranie;
  nagranie.przydzielone.assign(stan.przydzielone.adresy,
                               stan.przydzielone.adresy + stan.przydzielone.ile);
  nagranie.zwolnione.assign(stan.zwolnione.adresy, stan.zwolnione.adresy + stan.zwolnione.ile);
  return nagranie;
}

}  // namespace przydzialy

void* operator new(std::size_t rozmiar) {
  // Calls count only while recording. With awaria 3 the third one throws and is not logged, and
  // the fourth reaches malloc again; counting starts at 1, so awaria 0 matches none.
  if (stan.nagrywa && ++stan.proby == stan.awaria) {
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would pass for a lack of memory.
  void* adres = std::malloc(rozmiar == 0 ? 1 : rozmiar);
  if (adres == nullptr) {
    throw std::bad_alloc();
  }
  if (stan.nagrywa) {
    stan.przydzielone.dopisz(adres);
  }
  return adres;
}

void operator delete(void* adres) noexcept {
  if (adres != nullptr && stan.nagrywa) {
    stan.zwolnione.dopisz(adres);
  }
  std::free(adres);
}

void operator delete(void* adres, std::size_t /*rozmiar*/) noexcept { operator delete(adres); }
