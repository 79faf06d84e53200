"""Checks a recording against the run it records.

Usage: python3 sprawdz_nagranie.py NAGRANIE.js PROGRAM NAZWA=NAPIS...
  NAZWA=NAPIS, one for each list that main.cpp declares, in the order that
  the run declares them: the variable's name and the characters that main
  adds to it, in order; or NAZWA:HEX, the same bytes in hexadecimal, for
  bytes that an argument cannot hold (the character 0).
The recording must be named as its file is, less .js. The output must be
the bytes that PROGRAM writes, run by itself. Replaying
the steps, the nodes must be numbered in the order they appear; in the end
each declared node's chain must hold what adding those bytes gives by the
list's rules, through nodes allocated in that order, every allocated node be
in one chain and freed, and every declared one destroyed; and dodaj(char)
must have been handed those bytes in that order.
"""

import base64
import hashlib
import json
import os
import re
import subprocess
import sys


def wczytaj(sciezka):
    """The recording's object, from the script that holds it, once its
    JSON's digest is the one the script gives."""
    with open(sciezka, encoding='utf-8') as plik:
        skrypt = plik.read()
    zapis = re.search(r"^var nagranie = \{ skrot: 'sha256-([A-Za-z0-9+/=]+)', tekst: '(.*)' \};$", skrypt, re.M)
    assert zapis, 'no recording in the script'
    # The string literal's escapes, as JavaScript reads them.
    literal = zapis[2].replace("\\'", "'").replace('"', '\\"')
    tekst = json.loads(f'"{literal}"')
    skrot = base64.b64encode(hashlib.sha256(tekst.encode('utf-8')).digest()).decode('ascii')
    assert skrot == zapis[1], 'the JSON is not the one its digest was made of'
    return json.loads(tekst)


def odtworz(nagranie):
    """Replays the steps: every node in its last state, by number, and the
    bytes handed to dodaj(char) on a declared node, in order."""
    wezly = {}
    stos = []
    znaki = []
    for numer_kroku, krok in enumerate(nagranie['kroki'], 1):
        for wezel in krok.get('wezly', []):
            assert wezel['numer'] in wezly or wezel['numer'] == len(wezly) + 1, \
                f"step {numer_kroku}: node {wezel['numer']} out of order"
            wezly[wezel['numer']] = wezel
        del stos[len(stos) - krok.get('zdejmij', 0):]
        stos += krok.get('poloz', [])
        ramka = stos[-1]
        if (krok['zdarzenie'] == 'wywolanie' and
                nagranie['funkcje'][ramka['funkcja']] == 'lista::dodaj(char)' and
                wezly[ramka['wezel']]['miejsce'] == 'stos'):
            znaki.append(ramka['argumenty'][0]['znak'])
    return wezly, bytes(znaki)


def wedlug_regul(dodane):
    """The letters of the chain that adding the bytes dodane to an empty
    list gives, by the rules of lista.h: each byte goes into the first empty
    node (one holding 0), or into a node appended when there is none."""
    litery = [0]
    for bajt in dodane:
        if 0 in litery:
            litery[litery.index(0)] = bajt
        else:
            litery.append(bajt)
    return bytes(litery)


def sprawdz(nagranie, nazwa, wypisane, oczekiwane):
    """The facts of the module's docstring, for the recording whose file is
    nazwa.js; raises AssertionError on the first that does not hold."""
    assert nagranie.get('wersja') == 4, f"format version {nagranie.get('wersja')}, not 4"
    assert nagranie.get('nagrywacz') == 'gdb', f"recorded by {nagranie.get('nagrywacz')}, not gdb"
    assert nagranie.get('nazwa') == nazwa, f"the recording is named {nagranie.get('nazwa')!r}, not {nazwa!r}"
    assert nagranie['wyjscie'].encode('latin-1') == wypisane, 'the output is not the program\'s'
    wezly, znaki = odtworz(nagranie)
    w_lancuchach = []
    lancuchy = []
    for wezel in (w for _, w in sorted(wezly.items()) if w['miejsce'] == 'stos'):
        assert wezel['stan'] == 'zniszczony', f"node {wezel['numer']} is {wezel['stan']} at the end"
        lancuch = [wezel]
        while lancuch[-1]['nastepny'] is not None:
            lancuch.append(wezly[lancuch[-1]['nastepny']])
        numery = [w['numer'] for w in lancuch[1:]]
        assert numery == sorted(numery), f"{wezel['nazwa']}'s nodes are not in the order allocated"
        assert all(w['stan'] == 'zwolniony' for w in lancuch[1:]), \
            f"{wezel['nazwa']}'s nodes are not all freed"
        w_lancuchach += numery
        lancuchy.append((wezel['nazwa'], bytes(w['litera'] for w in lancuch)))
    koniec = [(nazwa, wedlug_regul(dodane)) for nazwa, dodane in oczekiwane]
    assert lancuchy == koniec, f'the declared lists end as {lancuchy}, not {koniec}'
    sterta = sorted(n for n, w in wezly.items() if w['miejsce'] == 'sterta')
    assert sorted(w_lancuchach) == sterta, 'an allocated node is in no chain, or in two'
    assert znaki == b''.join(napis for _, napis in oczekiwane), 'dodaj(char) was handed other bytes'


def main():
    """Checks the recording named on the command line; returns the exit status."""
    wypisane = subprocess.run([sys.argv[2]], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              check=False).stdout
    oczekiwane = []
    for nazwa, znak, napis in (re.fullmatch(rb'(\w+)([=:])(.*)', os.fsencode(a), re.S).groups() for a in sys.argv[3:]):
        oczekiwane.append((nazwa.decode(), napis if znak == b'=' else bytes.fromhex(napis.decode())))
    try:
        nazwa = os.path.basename(sys.argv[1]).removesuffix('.js')
        sprawdz(wczytaj(sys.argv[1]), nazwa, wypisane, oczekiwane)
    except AssertionError as blad:
        print(f'{sys.argv[1]}: {blad}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
