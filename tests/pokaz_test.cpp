// The program run as a process, its standard output a pipe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oczekiwane.h"
#include "proces.h"

namespace {

// Arguments are ignored: every run writes the same five lines, byte for byte,
// and nothing else.
class Argumenty : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(Argumenty, NieZmieniajaWyniku) {
  std::vector<std::string> polecenie{POKAZ_LISTY};
  polecenie.insert(polecenie.end(), GetParam().begin(), GetParam().end());
  const Wynik wynik = uruchom(polecenie);
  EXPECT_EQ(wynik.wyjscie, czyszczenie_w_potoku + piec_linii);
  EXPECT_EQ(wynik.bledy, "");
  EXPECT_EQ(wynik.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Polecenia, Argumenty,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"--help"},
                                           std::vector<std::string>{"a", "b"}));

// The sentence takes 18 allocations. Whichever fails, the program stops after
// its first line with a message and status 1; with none failing it is whole.
TEST(BrakPamieci, KonczySieKomunikatemIStatusemJeden) {
  for (int awaria = 1; awaria <= 19; ++awaria) {
    SCOPED_TRACE("awaria przy przydziale " + std::to_string(awaria));
    const Wynik wynik = uruchom({POKAZ_LISTY_AWARIA}, {"POKAZ_AWARIA=" + std::to_string(awaria)});
    if (awaria <= 18) {
      EXPECT_EQ(wynik.wyjscie, czyszczenie_w_potoku + z_koncami_linii("Start programu!\n\n"));
      EXPECT_EQ(wynik.bledy, z_koncami_linii("pokaz_listy: brak pamieci\n"));
      EXPECT_EQ(wynik.status, 1);
    } else {
      EXPECT_EQ(wynik.wyjscie, czyszczenie_w_potoku + piec_linii);
      EXPECT_EQ(wynik.bledy, "");
      EXPECT_EQ(wynik.status, 0);
    }
  }
}

}  // namespace
