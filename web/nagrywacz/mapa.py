"""Writes the recorder's map as the script that Emscripten puts before its
module (--pre-js): what the page needs to turn the hooks' numbers into a
recording (docs/nagranie.md), and the shown sources.

Usage: python3 mapa.py WYJSCIE.js MAPA.json SZABLON.json LISTA.cpp
  MAPA.json: instrumentuj.py's map; SZABLON.json: main.cpp's template
  (wstaw_zdanie.py --szablon); LISTA.cpp: the list's source as shown.
"""

import json
import sys


def main():
    """Writes the script named on the command line; returns the exit status."""
    wyjscie, mapa_plik, szablon, lista = sys.argv[1:5]
    with open(mapa_plik, encoding='utf-8') as plik:
        mapa = json.load(plik)
    # The shown sources in the order of their numbers, as gdb's recorder has them.
    mapa['pliki'] = ['main.cpp', 'lista.cpp']
    with open(szablon, encoding='utf-8') as plik:
        mapa['szablon'] = json.load(plik)
    with open(lista, encoding='utf-8') as plik:
        mapa['lista'] = plik.read()
    with open(wyjscie, 'w', encoding='utf-8') as plik:
        plik.write(f"Module['mapa'] = {json.dumps(mapa, ensure_ascii=False)};\n")
    return 0


if __name__ == '__main__':
    sys.exit(main())
