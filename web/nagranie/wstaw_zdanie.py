"""Writes a copy of main.cpp whose li.dodaj is handed another sentence, and
li.sprawdz another letter, as C++ literals of the same bytes; or the template
that the lesson's own recorder makes such a copy from in the browser.

Usage: python3 wstaw_zdanie.py MAIN.cpp ZDANIE_HEX WYJSCIE.cpp [LITERA_HEX]
  ZDANIE_HEX: the sentence's bytes in hexadecimal (empty for the empty one);
  LITERA_HEX: the letter's one byte, the program's own by default. The
  letter is also put in place of each word of it alone in main.cpp's texts
  ("Szukam znaku n w liscie..."), so that they say what the run looks for.
  WYJSCIE.cpp is written only when its text changes, so that configuring
  again rebuilds nothing.
       python3 wstaw_zdanie.py --szablon MAIN.cpp WYJSCIE.cpp SZABLON.json
  WYJSCIE.cpp: main.cpp with the sentence and the letter read from the
  recorder's krok_zdanie and krok_litera, line for line as main.cpp;
  SZABLON.json: main.cpp as a list of its text and the places of the
  sentence and the letter, for the recorder to show the copy that ran. A
  main.cpp with no sentence and letter to replace is its own copy.
"""

import json
import re
import sys

# Whatever sentence main.cpp's li.dodaj is given, escapes and all.
DODAJ = re.compile(r'li\.dodaj\("(?:[^"\\]|\\.)*"\)')
# The letter that li.sprawdz looks for, a character literal.
SPRAWDZ = re.compile(r"li\.sprawdz\('((?:[^'\\]|\\.)*)'\)")
# A string literal, and one character or escape in it.
NAPIS = re.compile(r'"(?:[^"\\\n]|\\.)*"')
ZNAK_NAPISU = re.compile(r'\\.|.', re.S)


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


def slowa_litery(tresc, litera, dodaj):
    """Where the letter stands alone, as a word, in main.cpp's string
    literals but the sentence: (start, end) of each."""
    for napis in NAPIS.finditer(tresc):
        if dodaj.start() <= napis.start() < dodaj.end():
            continue
        wnetrze = napis.start() + 1
        for znak in ZNAK_NAPISU.finditer(tresc, wnetrze, napis.end() - 1):
            przed = tresc[znak.start() - 1] if znak.start() > wnetrze else ''
            potem = tresc[znak.end()] if znak.end() < napis.end() - 1 else ''
            if znak.group() == litera and not przed.isalpha() and not potem.isalpha():
                yield znak.start(), znak.end()


def szablon(tresc):
    """main.cpp as a list of its pieces of text and the places to fill:
    {"zdanie": true}: the sentence, a string literal; {"litera": "znak"}: the
    letter, a character literal; {"litera": "napis"}: the letter in a
    string literal's text; each letter's place with the text it had ("bylo").
    None where main.cpp gives li.dodaj no sentence or li.sprawdz no letter."""
    dodaj = DODAJ.search(tresc)
    sprawdz = SPRAWDZ.search(tresc)
    if not dodaj or not sprawdz:
        return None
    litera = sprawdz.group(1)
    czesci = []
    poczatek = 0

    def tekst(koniec):
        nonlocal poczatek
        if koniec > poczatek:
            czesci.append(tresc[poczatek:koniec])
        poczatek = koniec

    miejsca = [(dodaj.start() + len('li.dodaj('), dodaj.end() - len(')'), {'zdanie': True}),
               (sprawdz.start(1) - 1, sprawdz.end(1) + 1, {'litera': 'znak', 'bylo': f"'{litera}'"})]
    miejsca.extend((start, koniec, {'litera': 'napis', 'bylo': litera})
                   for start, koniec in slowa_litery(tresc, litera, dodaj))
    for start, koniec, miejsce in sorted(miejsca, key=lambda m: m[0]):
        tekst(start)
        czesci.append(miejsce)
        poczatek = koniec
    tekst(len(tresc))
    return czesci


def znak_literalu(bajt):
    """A C++ character literal of one byte."""
    if bajt in b"'\\":
        return f"'\\{chr(bajt)}'"
    if 0x20 <= bajt < 0x7f:
        return f"'{chr(bajt)}'"
    return f"'\\{bajt:03o}'"


def wypelnij(czesci, zdanie, litera):
    """main.cpp with the sentence and the letter (bytes, and one byte, or
    None for the program's own letter) in their places."""
    wynik = []
    for czesc in czesci:
        if isinstance(czesc, str):
            wynik.append(czesc)
        elif 'zdanie' in czesc:
            wynik.append(f'"{literal(zdanie)}"')
        elif litera is None:
            wynik.append(czesc['bylo'])
        else:
            wynik.append(znak_literalu(litera) if czesc['litera'] == 'znak' else literal(bytes([litera])))
    return ''.join(wynik)


def dla_nagrywacza(czesci):
    """main.cpp with the sentence and the letter read from the recorder's
    variables: a text's letter splits its literal, in a line of std::cout."""
    zamiany = {'zdanie': 'krok_zdanie', 'znak': 'krok_litera', 'napis': '" << krok_litera << "'}
    wynik = []
    for czesc in czesci:
        if isinstance(czesc, str):
            wynik.append(czesc)
        else:
            wynik.append(zamiany['zdanie' if 'zdanie' in czesc else czesc['litera']])
    return ''.join(wynik)


def zapisz(sciezka, tekst):
    """Writes the file only when its text changes."""
    try:
        with open(sciezka, encoding='utf-8') as plik:
            if plik.read() == tekst:
                return
    except FileNotFoundError:
        pass
    with open(sciezka, 'w', encoding='utf-8') as plik:
        plik.write(tekst)


def main():
    """Writes the copy named on the command line; returns the exit status."""
    argumenty = sys.argv[1:]
    szablonem = argumenty[:1] == ['--szablon']
    if szablonem:
        argumenty = argumenty[1:]
    zrodlo = argumenty[0]
    with open(zrodlo, encoding='utf-8') as plik:
        tresc = plik.read()
    czesci = szablon(tresc)
    if szablonem:
        # A main.cpp of its own, with no sentence to take, runs as it is.
        czesci = czesci or [tresc]
        zapisz(argumenty[1], dla_nagrywacza(czesci))
        zapisz(argumenty[2], json.dumps(czesci, ensure_ascii=False))
        return 0
    if czesci is None:
        print(f'{zrodlo} no longer gives li.dodaj a sentence and li.sprawdz a letter to replace', file=sys.stderr)
        return 1
    zdanie_hex, wyjscie = argumenty[1:3]
    litera = bytes.fromhex(argumenty[3])[0] if len(argumenty) > 3 else None
    zapisz(wyjscie, wypelnij(czesci, bytes.fromhex(zdanie_hex), litera))
    return 0


if __name__ == '__main__':
    sys.exit(main())
