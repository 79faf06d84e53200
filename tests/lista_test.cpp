#include "lista.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "przydzialy.h"
#include "wypis.h"

namespace {

const std::string pusta = "Lista jest pusta!\n";

// Every character code but 0, which marks an empty node.
std::vector<char> wszystkie_znaki() {
  std::vector<char> znaki;
  for (int kod = 1; kod < 256; ++kod) {
    znaki.push_back(static_cast<char>(kod));
  }
  return znaki;
}

// A new list

TEST(NowaLista, WyswietlaSieJakoPusta) {
  lista li;
  EXPECT_EQ(wypis(li), pusta);
}

TEST(NowaLista, NieZawieraZadnegoZnakuOproczZera) {
  lista li;
  for (char znak : wszystkie_znaki()) {
    EXPECT_EQ(li.sprawdz(znak), 0) << "kod " << int{static_cast<unsigned char>(znak)};
  }
  // The empty node holds 0 itself.
  EXPECT_EQ(li.sprawdz('\0'), 1);
}

TEST(NowaLista, PustyTekstIZnakZeroZostawiajaJaPusta) {
  lista li;
  li.dodaj("");
  li.dodaj('\0');
  EXPECT_EQ(wypis(li), pusta);
  EXPECT_EQ(li.sprawdz('\0'), 1);
}

// Text added to a new list, against the text itself and std::string::find

class DodanyTekst : public ::testing::TestWithParam<std::string> {};

TEST_P(DodanyTekst, WyswietlaSieJakoTenSamTekst) {
  lista li;
  li.dodaj(GetParam().c_str());
  EXPECT_EQ(wypis(li), GetParam());
}

TEST_P(DodanyTekst, SprawdzZgadzaSieZFind) {
  const std::string& tekst = GetParam();
  lista li;
  li.dodaj(tekst.c_str());
  for (char znak : wszystkie_znaki()) {
    const int oczekiwany = tekst.find(znak) != std::string::npos ? 1 : 0;
    EXPECT_EQ(li.sprawdz(znak), oczekiwany) << "kod " << int{static_cast<unsigned char>(znak)};
  }
  // No node is empty once a text without 0 is in.
  EXPECT_EQ(li.sprawdz('\0'), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Teksty, DodanyTekst,
    ::testing::Values("n",                    // one node
                      "N",                    // case differs: no n
                      "Bardzo dobry dzien.",  // blanks and a full stop
                      "aaaabbbba",            // duplicates
                      "AbC aBc",              // mixed case
                      "\x01\x7f\x80\xe9\xff"  // the ends of both halves of 8 bits
                      ));

// Texts and characters added one after another

TEST(KolejneDodawanie, ZnakTrafiaZaTekst) {
  lista li;
  li.dodaj("ab");
  li.dodaj('c');
  EXPECT_EQ(wypis(li), "abc");
}

TEST(KolejneDodawanie, TekstyLaczaSieWKolejnosci) {
  lista li;
  li.dodaj("Bardzo ");
  li.dodaj("");
  li.dodaj("dobry ");
  li.dodaj("dzien.");
  EXPECT_EQ(wypis(li), "Bardzo dobry dzien.");
}

// The character 0 after a character leaves an empty node at the end, which the
// next character fills.
TEST(ZnakZero, ZostawiaPustyWezelKtoryWypelniaNastepnyZnak) {
  lista li;
  li.dodaj('a');
  li.dodaj('\0');
  EXPECT_EQ(wypis(li), "a" + pusta);
  EXPECT_EQ(li.sprawdz('\0'), 1);

  li.dodaj('\0');
  EXPECT_EQ(wypis(li), "a" + pusta);

  li.dodaj('b');
  EXPECT_EQ(wypis(li), "ab");
  EXPECT_EQ(li.sprawdz('\0'), 0);
  EXPECT_EQ(li.sprawdz('b'), 1);
}

// A long chain: every walk recurses once per node.
TEST(DlugiLancuch, DziesiecTysiecyWezlow) {
  std::string tekst;
  for (int i = 0; i < 10000; ++i) {
    tekst += static_cast<char>('a' + i % 26);
  }
  tekst.back() = 'Z';

  {
    lista li;
    li.dodaj(tekst.c_str());
    EXPECT_EQ(li.sprawdz('Z'), 1);  // found at the last node
    EXPECT_EQ(li.sprawdz('?'), 0);  // walks the whole chain
    EXPECT_EQ(wypis(li), tekst);
    przydzialy::nagrywaj();
  }
  const przydzialy::Nagranie nagranie = przydzialy::zatrzymaj();
  EXPECT_EQ(nagranie.zwolnione.size(), tekst.size() - 1);
}

// Random additions checked against a flat model: one slot per node, where 0
// marks an empty node, filled or grown as the rules say.
TEST(LosoweDodawanie, ZgadzaSieZModelem) {
  std::mt19937 losowanie(20261222);
  std::uniform_int_distribution<int> kod(0, 255);
  std::uniform_int_distribution<int> dlugosc(0, 4);
  std::uniform_int_distribution<int> rzut(0, 9);

  for (int seria = 0; seria < 200; ++seria) {
    lista li;
    std::vector<char> model{'\0'};
    const auto dodaj_do_modelu = [&model](char znak) {
      for (char& wezel : model) {
        if (wezel == '\0') {
          wezel = znak;
          return;
        }
      }
      model.push_back(znak);
    };

    for (int krok = 0; krok < 30; ++krok) {
      // Mostly single characters, 0 among them often enough to matter.
      if (rzut(losowanie) < 6) {
        const char znak = rzut(losowanie) < 2 ? '\0' : static_cast<char>(kod(losowanie));
        li.dodaj(znak);
        dodaj_do_modelu(znak);
      } else {
        std::string tekst;
        for (int i = dlugosc(losowanie); i > 0; --i) {
          tekst += static_cast<char>(1 + kod(losowanie) % 255);
        }
        li.dodaj(tekst.c_str());
        for (char znak : tekst) {
          dodaj_do_modelu(znak);
        }
      }

      std::string oczekiwany;
      for (char wezel : model) {
        oczekiwany += wezel != '\0' ? std::string(1, wezel) : pusta;
      }
      ASSERT_EQ(wypis(li), oczekiwany) << "seria " << seria << ", krok " << krok;
      const char szukany = static_cast<char>(kod(losowanie));
      const bool jest = std::find(model.begin(), model.end(), szukany) != model.end();
      ASSERT_EQ(li.sprawdz(szukany), jest ? 1 : 0) << "seria " << seria << ", krok " << krok;
    }
  }
}

}  // namespace
