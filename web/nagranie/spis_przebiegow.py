"""Writes krok_przebiegi.js, the runs that the lesson offers, in its order.

Usage: python3 spis_przebiegow.py WYJSCIE.js NAZWA PLIK TYTUL...
  one NAZWA PLIK TYTUL for each run: its name in the lesson's address, its
  recording (a path; the list names its file), and its title, where
  {zdanie} stands for the sentence that the run handed to
  lista::dodaj(const char*), read from the recording itself.
"""

import json
import os
import re
import sys

from sprawdz_nagranie import wczytaj


def zdanie(nagranie):
    """The bytes that the run's first dodaj(const char*) was handed."""
    dodaj = nagranie['funkcje'].index('lista::dodaj(const char*)')
    for krok in nagranie['kroki']:
        for ramka in krok.get('poloz', []):
            if ramka['funkcja'] == dodaj:
                return ramka['argumenty'][0]['napis'].encode('latin-1')
    raise ValueError('the run never calls lista::dodaj(const char*)')


def jako_tekst(bajty):
    """The bytes as the title shows them: UTF-8 as its characters, any other
    byte and any character that prints as nothing as \\xNN; a space beside
    another, or at either end, as a no-break space, which the chooser's
    option does not collapse."""
    tekst = bajty.decode('utf-8', 'backslashreplace')
    tekst = ''.join(z if z.isprintable() else ''.join(f'\\x{b:02x}' for b in z.encode('utf-8')) for z in tekst)
    return re.sub(r'^ | $|(?<= ) | (?= )', '\u00a0', tekst)


def literal(tekst):
    """A JavaScript string literal of tekst."""
    return json.dumps(tekst, ensure_ascii=False).replace('\u2028', '\\u2028').replace('\u2029', '\\u2029')


def main():
    """Writes the list named on the command line; returns the exit status."""
    wyjscie, argumenty = sys.argv[1], sys.argv[2:]
    wiersze = []
    for nazwa, plik, tytul in zip(argumenty[0::3], argumenty[1::3], argumenty[2::3]):
        if '{zdanie}' in tytul:
            tytul = tytul.replace('{zdanie}', jako_tekst(zdanie(wczytaj(plik))))
        wiersze.append(f'  {{ nazwa: {literal(nazwa)}, plik: {literal(os.path.basename(plik))}, '
                       f'tytul: {literal(tytul)} }},\n')
    with open(wyjscie, 'w', encoding='utf-8') as spis:
        spis.write('// The lesson\'s runs, in the order it offers them, written by web/nagranie/spis_przebiegow.py.\n')
        spis.write('var przebiegi = [\n' + ''.join(wiersze) + '];\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
