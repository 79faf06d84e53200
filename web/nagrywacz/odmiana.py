"""Writes a copy of lista.cpp changed in one named way, for the test that the
lesson's two recorders agree on code other than the list's own.

Usage: python3 odmiana.py LISTA.cpp ODMIANA WYJSCIE.cpp
  ODMIANA: na_poczatek, dodaj that puts each character into the first node
  and moves the rest on by one, a new node second; krotszy_sprawdz, sprawdz
  that stops one node before the chain's end.
Exits with 1 where lista.cpp no longer has the code to change.
"""

import sys

ODMIANY = {
    'na_poczatek': ('''  if (nastepna == nullptr) {
    nastepna = new lista;
  }
  nastepna->dodaj(l);''', '''  lista* nowy = new lista;
  nowy->litera = litera;
  nowy->nastepna = nastepna;
  nastepna = nowy;
  litera = l;'''),
    'krotszy_sprawdz': ('''  if (nastepna == nullptr) {
    return 0;
  }''', '''  if (nastepna == nullptr || nastepna->nastepna == nullptr) {
    return 0;
  }'''),
}


def main():
    """Writes the copy named on the command line; returns the exit status."""
    zrodlo, odmiana, wyjscie = sys.argv[1:4]
    bylo, jest = ODMIANY[odmiana]
    with open(zrodlo, encoding='utf-8') as plik:
        tresc = plik.read()
    if tresc.count(bylo) != 1:
        print(f'{zrodlo} no longer has the code that {odmiana} changes', file=sys.stderr)
        return 1
    with open(wyjscie, 'w', encoding='utf-8') as plik:
        plik.write(tresc.replace(bylo, jest))
    return 0


if __name__ == '__main__':
    sys.exit(main())
