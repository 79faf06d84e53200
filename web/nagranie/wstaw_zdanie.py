"""Writes a copy of main.cpp whose li.dodaj is handed another sentence, as a
C++ string literal of the same bytes.

Usage: python3 wstaw_zdanie.py MAIN.cpp ZDANIE_HEX WYJSCIE.cpp
  ZDANIE_HEX: the sentence's bytes in hexadecimal (empty for the empty one).
  WYJSCIE.cpp is written only when its text changes, so that configuring
  again rebuilds nothing.
"""

import re
import sys

# Whatever sentence main.cpp's li.dodaj is given, escapes and all.
DODAJ = re.compile(r'li\.dodaj\("(?:[^"\\]|\\.)*"\)')


def znaki(bajty):
    """The bytes as (character or None, its bytes): each whole UTF-8
    character, found by Python's own strict decoder, or a lone byte that
    starts none."""
    i = 0
    while i < len(bajty):
        for ile in (1, 2, 3, 4):
            try:
                znak = bajty[i:i + ile].decode('utf-8')
            except UnicodeDecodeError:
                continue
            yield znak, bajty[i:i + ile]
            i += ile
            break
        else:
            yield None, bajty[i:i + 1]
            i += 1


def literal(bajty):
    """The text between a C++ string literal's quotes for these bytes: each
    character that prints as itself as it is, so that the lesson shows it; a
    quote and a backslash escaped; any other byte in octal, among them those
    of a character that prints as nothing or reorders the text around it."""
    czesci = []
    for znak, jego in znaki(bajty):
        if znak is not None and znak in '"\\':
            czesci.append('\\' + znak)
        elif znak is not None and znak.isprintable():
            czesci.append(znak)
        else:
            # Three digits always: a digit after the escape is not one of it.
            czesci.append(''.join(f'\\{b:03o}' for b in jego))
    return ''.join(czesci)


def main():
    """Writes the copy named on the command line; returns the exit status."""
    zrodlo, zdanie_hex, wyjscie = sys.argv[1:4]
    with open(zrodlo, encoding='utf-8') as plik:
        tresc = plik.read()
    if not DODAJ.search(tresc):
        print(f'{zrodlo} no longer gives li.dodaj a sentence to replace', file=sys.stderr)
        return 1
    nowa = DODAJ.sub(lambda _: f'li.dodaj("{literal(bytes.fromhex(zdanie_hex))}")', tresc, count=1)
    try:
        with open(wyjscie, encoding='utf-8') as plik:
            if plik.read() == nowa:
                return 0
    except FileNotFoundError:
        pass
    with open(wyjscie, 'w', encoding='utf-8') as plik:
        plik.write(nowa)
    return 0


if __name__ == '__main__':
    sys.exit(main())
