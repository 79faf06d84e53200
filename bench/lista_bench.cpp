// What the list's design costs: each operation on chains of 16 to 16,384
// characters, beside the same job done with std::forward_list<char>. Every
// family ends with the growth that Google Benchmark fits to it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <forward_list>
#include <iostream>
#include <iterator>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "lista.h"

namespace {

using fl = std::forward_list<char>;

// n letters, none of them '#', which the searches look for.
std::string tekst(std::int64_t n) {
  std::string wynik;
  for (std::int64_t i = 0; i < n; ++i) {
    wynik.push_back(static_cast<char>('a' + i % 26));
  }
  return wynik;
}

// Throws away what is written, through a buffer as a file's stream would.
class zlew : public std::streambuf {
 public:
  zlew() { setp(bufor_, bufor_ + sizeof bufor_); }

 protected:
  int_type overflow(int_type znak) override {
    setp(bufor_, bufor_ + sizeof bufor_);
    if (!traits_type::eq_int_type(znak, traits_type::eof())) {
      sputc(traits_type::to_char_type(znak));
    }
    return traits_type::not_eof(znak);
  }

 private:
  char bufor_[4096];
};

// Points std::cout, which wyswietl writes to, at a zlew for its lifetime.
class bez_wyjscia {
 public:
  bez_wyjscia() : dawny_(std::cout.rdbuf(&zlew_)) {}
  ~bez_wyjscia() { std::cout.rdbuf(dawny_); }
  bez_wyjscia(const bez_wyjscia&) = delete;
  bez_wyjscia& operator=(const bez_wyjscia&) = delete;

 private:
  zlew zlew_;
  std::streambuf* dawny_;
};

// The peer of lista's walk: find the last node from the first, then append.
void dolacz_od_poczatku(fl& lancuch, char znak) {
  auto ostatni = lancuch.before_begin();
  while (std::next(ostatni) != lancuch.end()) {
    ++ostatni;
  }
  lancuch.insert_after(ostatni, znak);
}

// std::forward_list as its users append to it: with an iterator kept at its end.
struct fl_z_koncem {
  fl lancuch;
  fl::iterator koniec = lancuch.before_begin();

  fl_z_koncem() = default;
  ~fl_z_koncem() = default;
  // A copy's iterator would point into the original.
  fl_z_koncem(const fl_z_koncem&) = delete;
  fl_z_koncem& operator=(const fl_z_koncem&) = delete;

  void dolacz(char znak) { koniec = lancuch.insert_after(koniec, znak); }
  void dolacz(const std::string& znaki) {
    for (char znak : znaki) {
      dolacz(znak);
    }
  }
};

// Every batch holds this many nodes, whatever the chain length, so that short
// chains come in batches long enough to time and every batch takes the same
// memory.
constexpr std::int64_t wezly_partii = 16384;

// For operations that change or destroy a chain: each pass builds a batch of
// chains with przygotuj, the timer paused, then times dzialanie once on each;
// every chain counts as one iteration. Pausing once per batch keeps the
// pause's own cost small beside the batch's.
template <typename Lancuch, typename Przygotuj, typename Dzialanie>
void partiami(benchmark::State& stan, Przygotuj przygotuj, Dzialanie dzialanie) {
  const std::int64_t ile = std::max<std::int64_t>(1, wezly_partii / stan.range(0));
  std::vector<std::unique_ptr<Lancuch>> partia(static_cast<std::size_t>(ile));
  while (stan.KeepRunningBatch(ile)) {
    stan.PauseTiming();
    for (auto& lancuch : partia) {
      lancuch = std::make_unique<Lancuch>();
      przygotuj(*lancuch);
    }
    stan.ResumeTiming();
    for (auto& lancuch : partia) {
      dzialanie(lancuch);
    }
  }
  stan.SetComplexityN(stan.range(0));
}

// Adding a whole string to a new list. Each character walks from the first
// node and the length is recounted before each one: quadratic by design.

void lista_dodaj_napis(benchmark::State& stan) {
  const std::string znaki = tekst(stan.range(0));
  partiami<lista>(
      stan, [](lista&) {}, [&](auto& li) { li->dodaj(znaki.c_str()); });
}

void forward_list_napis_od_poczatku(benchmark::State& stan) {
  const std::string znaki = tekst(stan.range(0));
  partiami<fl_z_koncem>(
      stan, [](fl_z_koncem&) {},
      [&](auto& f) {
        for (char znak : znaki) {
          dolacz_od_poczatku(f->lancuch, znak);
        }
      });
}

void forward_list_napis_na_koncu(benchmark::State& stan) {
  const std::string znaki = tekst(stan.range(0));
  partiami<fl_z_koncem>(
      stan, [](fl_z_koncem&) {}, [&](auto& f) { f->dolacz(znaki); });
}

// One more character onto a full chain.

void lista_dodaj_znak(benchmark::State& stan) {
  const std::string znaki = tekst(stan.range(0));
  partiami<lista>(
      stan, [&](lista& li) { li.dodaj(znaki.c_str()); }, [](auto& li) { li->dodaj('z'); });
}

void forward_list_znak_od_poczatku(benchmark::State& stan) {
  const std::string znaki = tekst(stan.range(0));
  partiami<fl_z_koncem>(
      stan, [&](fl_z_koncem& f) { f.dolacz(znaki); },
      [](auto& f) { dolacz_od_poczatku(f->lancuch, 'z'); });
}

// An append at the kept end costs the same at any length, so one chain takes a
// whole batch of appends, and is cut back to its n characters between batches.
void forward_list_znak_na_koncu(benchmark::State& stan) {
  fl_z_koncem f;
  f.dolacz(tekst(stan.range(0)));
  const fl::iterator ostatni = f.koniec;
  while (stan.KeepRunningBatch(wezly_partii)) {
    for (std::int64_t i = 0; i < wezly_partii; ++i) {
      f.dolacz('z');
    }
    stan.PauseTiming();
    f.lancuch.erase_after(ostatni, f.lancuch.end());
    f.koniec = ostatni;
    stan.ResumeTiming();
  }
  stan.SetComplexityN(stan.range(0));
}

// Destroying a chain, the first node with it.

void lista_zniszcz(benchmark::State& stan) {
  const std::string znaki = tekst(stan.range(0));
  partiami<lista>(
      stan, [&](lista& li) { li.dodaj(znaki.c_str()); }, [](auto& li) { li.reset(); });
}

void forward_list_zniszcz(benchmark::State& stan) {
  const std::string znaki = tekst(stan.range(0));
  partiami<fl_z_koncem>(
      stan, [&](fl_z_koncem& f) { f.dolacz(znaki); }, [](auto& f) { f.reset(); });
}

// Searching for a character that is absent, which walks the whole chain.

void lista_sprawdz_brak(benchmark::State& stan) {
  lista li;
  li.dodaj(tekst(stan.range(0)).c_str());
  for ([[maybe_unused]] auto _ : stan) {
    benchmark::DoNotOptimize(li.sprawdz('#'));
  }
  stan.SetComplexityN(stan.range(0));
}

void forward_list_find_brak(benchmark::State& stan) {
  fl_z_koncem f;
  f.dolacz(tekst(stan.range(0)));
  for ([[maybe_unused]] auto _ : stan) {
    benchmark::DoNotOptimize(std::find(f.lancuch.begin(), f.lancuch.end(), '#'));
  }
  stan.SetComplexityN(stan.range(0));
}

// Writing the chain to a stream that throws it away.

void lista_wyswietl(benchmark::State& stan) {
  lista li;
  li.dodaj(tekst(stan.range(0)).c_str());
  const bez_wyjscia cisza;
  for ([[maybe_unused]] auto _ : stan) {
    li.wyswietl();
  }
  stan.SetComplexityN(stan.range(0));
}

void forward_list_wypisz(benchmark::State& stan) {
  fl_z_koncem f;
  f.dolacz(tekst(stan.range(0)));
  const bez_wyjscia cisza;
  for ([[maybe_unused]] auto _ : stan) {
    for (char znak : f.lancuch) {
      std::cout << znak;
    }
  }
  stan.SetComplexityN(stan.range(0));
}

void dlugosci(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(4)->Range(16, 16384)->Complexity();
}

// The automatic iteration count looks at timed time only. Building these
// chains untimed is quadratic, so at 16,384 nodes it would build for minutes;
// they run a fixed count of chains instead, or one batch where that is more.
constexpr benchmark::IterationCount iteracje_budowanych = 10;

BENCHMARK(lista_dodaj_napis)->Apply(dlugosci);
BENCHMARK(forward_list_napis_od_poczatku)->Apply(dlugosci);
BENCHMARK(forward_list_napis_na_koncu)->Apply(dlugosci);
BENCHMARK(lista_dodaj_znak)->Apply(dlugosci)->Iterations(iteracje_budowanych);
BENCHMARK(forward_list_znak_od_poczatku)->Apply(dlugosci);
BENCHMARK(forward_list_znak_na_koncu)->Apply(dlugosci);
BENCHMARK(lista_sprawdz_brak)->Apply(dlugosci);
BENCHMARK(forward_list_find_brak)->Apply(dlugosci);
BENCHMARK(lista_wyswietl)->Apply(dlugosci);
BENCHMARK(forward_list_wypisz)->Apply(dlugosci);
BENCHMARK(lista_zniszcz)->Apply(dlugosci)->Iterations(iteracje_budowanych);
BENCHMARK(forward_list_zniszcz)->Apply(dlugosci);

}  // namespace

BENCHMARK_MAIN();
