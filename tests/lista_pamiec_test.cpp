// How the list uses the heap, seen through the recording allocator.
#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "lista.h"
#include "przydzialy.h"
#include "wypis.h"

namespace {

using namespace std::string_literals;

const std::string zdanie = "Bardzo dobry dzien.";

std::vector<const void*> odwrotnie(const std::vector<const void*>& adresy) {
  return std::vector<const void*>(adresy.rbegin(), adresy.rend());
}

// Adds tekst as a string, then each of znaki as a character: with "\0"s the
// character 0 can be among them.
struct Przypadek {
  const char* nazwa;
  const char* tekst;
  std::string znaki;
  std::size_t wezly_ze_sterty;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Przypadek& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

class Sterta : public ::testing::TestWithParam<Przypadek> {};

// The first node is the caller's; each further node is one allocation, and
// destruction releases exactly those, the last first.
TEST_P(Sterta, JedenPrzydzialNaWezelZwalnianyOdKonca) {
  przydzialy::Nagranie budowa;
  {
    lista li;
    przydzialy::nagrywaj();
    li.dodaj(GetParam().tekst);
    for (char znak : GetParam().znaki) {
      li.dodaj(znak);
    }
    budowa = przydzialy::zatrzymaj();
    przydzialy::nagrywaj();
  }
  const przydzialy::Nagranie rozbior = przydzialy::zatrzymaj();

  EXPECT_EQ(budowa.przydzielone.size(), GetParam().wezly_ze_sterty);
  EXPECT_TRUE(budowa.zwolnione.empty());
  EXPECT_TRUE(rozbior.przydzielone.empty());
  EXPECT_EQ(rozbior.zwolnione, odwrotnie(budowa.przydzielone));
}

INSTANTIATE_TEST_SUITE_P(Przypadki, Sterta,
                         ::testing::Values(Przypadek{"PustyTekst", "", "", 0},
                                           Przypadek{"SamoZero", "", "\0"s, 0},
                                           Przypadek{"JedenZnak", "", "n", 0},
                                           Przypadek{"Zdanie", zdanie.c_str(), "", 18},
                                           Przypadek{"TekstIZnak", "ab", "c", 2},
                                           Przypadek{"ZeroZaZnakiem", "", "a\0"s, 1},
                                           Przypadek{"DrugieZeroNicNieDoklada", "", "a\0\0"s, 1},
                                           Przypadek{"ZnakWypelniaPustyWezel", "", "a\0b"s, 1}),
                         [](const ::testing::TestParamInfo<Przypadek>& info) {
                           return std::string(info.param.nazwa);
                         });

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
