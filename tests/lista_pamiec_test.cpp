// How the list uses the heap, seen through the recording allocator.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "lista.h"
#include "przydzialy.h"
#include "wypis.h"

namespace {

const std::string zdanie = "Bardzo dobry dzien.";

std::vector<const void*> odwrotnie(std::vector<const void*> adresy) {
  return {adresy.rbegin(), adresy.rend()};
}

// A list's whole life: what building it allocated and what destroying it
// released.
struct Zycie {
  przydzialy::Nagranie budowa;
  przydzialy::Nagranie rozbior;
};

Zycie przezyj(const std::function<void(lista&)>& buduj) {
  Zycie zycie;
  {
    lista li;
    przydzialy::nagrywaj();
    buduj(li);
    zycie.budowa = przydzialy::zatrzymaj();
    przydzialy::nagrywaj();
  }
  zycie.rozbior = przydzialy::zatrzymaj();
  return zycie;
}

struct Przypadek {
  const char* nazwa;
  std::function<void(lista&)> buduj;
  std::size_t wezly_ze_sterty;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Przypadek& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

class Sterta : public ::testing::TestWithParam<Przypadek> {};

// The first node is the caller's; each further node is one allocation, and
// destruction releases exactly those, the last first.
TEST_P(Sterta, JedenPrzydzialNaWezelZwalnianyOdKonca) {
  const Zycie zycie = przezyj(GetParam().buduj);
  EXPECT_EQ(zycie.budowa.przydzielone.size(), GetParam().wezly_ze_sterty);
  EXPECT_TRUE(zycie.budowa.zwolnione.empty());
  EXPECT_TRUE(zycie.rozbior.przydzielone.empty());
  EXPECT_EQ(zycie.rozbior.zwolnione, odwrotnie(zycie.budowa.przydzielone));
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, Sterta,
    ::testing::Values(
        Przypadek{"Nic", [](lista&) {}, 0},
        Przypadek{"PustyTekst", [](lista& li) { li.dodaj(""); }, 0},
        Przypadek{"SamoZero", [](lista& li) { li.dodaj('\0'); }, 0},
        Przypadek{"JedenZnak", [](lista& li) { li.dodaj('n'); }, 0},
        Przypadek{"Zdanie", [](lista& li) { li.dodaj(zdanie.c_str()); }, 18},
        Przypadek{"TekstIZnak",
                  [](lista& li) {
                    li.dodaj("ab");
                    li.dodaj('c');
                  },
                  2},
        Przypadek{"ZeroZaZnakiem",
                  [](lista& li) {
                    li.dodaj('a');
                    li.dodaj('\0');
                  },
                  1},
        Przypadek{"DrugieZeroNicNieDoklada",
                  [](lista& li) {
                    li.dodaj('a');
                    li.dodaj('\0');
                    li.dodaj('\0');
                  },
                  1},
        Przypadek{"ZnakWypelniaPustyWezel",
                  [](lista& li) {
                    li.dodaj('a');
                    li.dodaj('\0');
                    li.dodaj('b');
                  },
                  1}),
    [](const ::testing::TestParamInfo<Przypadek>& info) { return std::string(info.param.nazwa); });

// Whichever allocation fails, the chain keeps every character added before it,
// nothing leaks, and the list goes on working.
TEST(BrakPamieci, KazdyPrzydzialZdaniaMozeZawiesc) {
  const std::size_t wezly_ze_sterty = zdanie.size() - 1;
  for (std::size_t awaria = 1; awaria <= wezly_ze_sterty + 1; ++awaria) {
    SCOPED_TRACE("awaria przy przydziale " + std::to_string(awaria));
    const bool zawiedzie = awaria <= wezly_ze_sterty;
    przydzialy::Nagranie budowa;
    przydzialy::Nagranie rozbior;
    {
      lista li;
      bool rzucil = false;
      przydzialy::nagrywaj(awaria);
      try {
        li.dodaj(zdanie.c_str());
      } catch (const std::bad_alloc&) {
        rzucil = true;
      }
      budowa = przydzialy::zatrzymaj();

      // Before the failed allocation: the first node and one node per success.
      const std::size_t zachowane = zawiedzie ? awaria : zdanie.size();
      EXPECT_EQ(rzucil, zawiedzie);
      EXPECT_EQ(budowa.przydzielone.size(), zachowane - 1);
      EXPECT_TRUE(budowa.zwolnione.empty());
      EXPECT_EQ(wypis(li), zdanie.substr(0, zachowane));

      // No half-made node is left behind: the rest goes on where it stopped.
      li.dodaj(zdanie.substr(zachowane).c_str());
      EXPECT_EQ(wypis(li), zdanie);
      przydzialy::nagrywaj();
    }
    rozbior = przydzialy::zatrzymaj();
    EXPECT_EQ(rozbior.zwolnione.size(), wezly_ze_sterty);
  }
}

}  // namespace
