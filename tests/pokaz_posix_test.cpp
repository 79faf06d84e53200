// The program run as a process on a terminal and on outputs that fail.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "oczekiwane.h"
#include "proces.h"

namespace {

struct Terminal {
  const char* nazwa;
  const char* term;  // the TERM setting, or a bare TERM to unset it
  std::string czyszczenie;
};

void PrintTo(const Terminal& terminal, std::ostream* os) { *os << terminal.term; }

class NaTerminalu : public ::testing::TestWithParam<Terminal> {};

// The terminal is cleared as its terminfo entry says, before any text; one
// that cannot be cleared gets only the text.
TEST_P(NaTerminalu, CzyszczenieIPiecLinii) {
  const Wynik wynik = uruchom({POKAZ_LISTY}, {GetParam().term}, Wyjscie::terminal);
  EXPECT_EQ(wynik.wyjscie, GetParam().czyszczenie + piec_linii);
  EXPECT_EQ(wynik.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Terminale, NaTerminalu,
                         ::testing::Values(
                             // clear, then E3 for the scrollback
                             Terminal{"xterm", "TERM=xterm", "\x1b[H\x1b[2J\x1b[3J"},
                             // clear only: no E3
                             Terminal{"ansi", "TERM=ansi", "\x1b[H\x1b[J"},
                             // no clear capability
                             Terminal{"dumb", "TERM=dumb", ""},
                             // no terminfo entry
                             Terminal{"nieznany", "TERM=nie-ma-takiego-terminala", ""},
                             // TERM unset
                             Terminal{"brak", "TERM", ""}),
                         [](const ::testing::TestParamInfo<Terminal>& info) {
                           return std::string(info.param.nazwa);
                         });

// Output that cannot be written is reported, not lost in silence.
struct ZleWyjscie {
  const char* nazwa;
  Wyjscie wyjscie;
};

void PrintTo(const ZleWyjscie& zle, std::ostream* os) { *os << zle.nazwa; }

class ZlyZapis : public ::testing::TestWithParam<ZleWyjscie> {};

TEST_P(ZlyZapis, KonczySieKomunikatemIStatusemJeden) {
  const Wynik wynik = uruchom({POKAZ_LISTY}, {}, GetParam().wyjscie);
  EXPECT_EQ(wynik.bledy, "pokaz_listy: blad zapisu na standardowe wyjscie\n");
  EXPECT_EQ(wynik.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Wyjscia, ZlyZapis,
                         ::testing::Values(ZleWyjscie{"PelnyDysk", Wyjscie::pelny_dysk},
                                           ZleWyjscie{"Zamkniete", Wyjscie::zamkniete}),
                         [](const ::testing::TestParamInfo<ZleWyjscie>& info) {
                           return std::string(info.param.nazwa);
                         });

}  // namespace
