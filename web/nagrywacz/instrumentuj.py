"""Adds the recorder's hooks to the LLVM IR of the shown sources, as the
compiler wrote it with -O0 -g, so that the program built from it reports
each of its steps to the page while it runs.

Usage: python3 instrumentuj.py MAPA.json (ZRODLO WEJSCIE.ll WYJSCIE.ll)...
  ZRODLO: a shown source, whose functions get hooks, and WEJSCIE.ll the IR
  it was compiled to; each source's number, which its hooks pass, is its
  place on the command line, from 0.
  MAPA.json: for each function (by the number its hooks pass) the name as
  the source writes it, its arguments' names and whether it returns a value;
  the declared lists' names; the list's fields' offsets.

Where a hook goes is the compiler's own line table (each instruction's !dbg):
  - a call's entry, once its arguments are in place: krok_wejdz and one
    krok_arg_* per argument but this;
  - before an instruction of another line than the one before it in its
    block (and before each block's first): krok_linia, which the page counts
    as a step only where the line differs from the one its call was at;
    a jump written at a closing brace is no line of its own;
  - right after each call of a shown function: krok_powrot, and the line of
    the code that the call came back to;
  - before each return: krok_wyjdz, with the value returned;
  - after the list's constructor and destructor on a declared list, and the
    constructor on an allocated one: krok_nowy, krok_koniec.
Exits with 1 and says why where the source has what the recorder cannot show.
"""

import itertools
import json
import os
import re
import subprocess
import sys

TYP_LISTY = 'lista'
KONSTRUKTOR = re.compile(rf'^_ZN{len(TYP_LISTY)}{TYP_LISTY}C[12]E')
DESTRUKTOR = re.compile(rf'^_ZN{len(TYP_LISTY)}{TYP_LISTY}D[012]Ev$')
# The hooks' own local names, fresh in every function.
NOWE = itertools.count(1)
HAKI = {
    'krok_wejdz': '(i32, i32)', 'krok_arg_znak': '(i32, i32)', 'krok_arg_napis': '(i32, i32)',
    'krok_linia': '(i32, i32)', 'krok_powrot': '()', 'krok_wyjdz': '(i32)',
    'krok_nowy': '(i32, i32)', 'krok_koniec': '(i32)',
}


class BladInstrumentacji(Exception):
    """What the recorder cannot show."""


def pola(tekst):
    """The fields of one metadata node's text, as name -> text."""
    return dict(re.findall(r'(\w+): ("(?:[^"\\]|\\.)*"|![0-9]+|[^,()]+(?:\([^)]*\))?)', tekst))


class Metadane:
    """The module's metadata nodes by number."""

    def __init__(self, linie):
        self.wezly = {}
        for linia in linie:
            dopasowanie = re.match(r'^!([0-9]+) = (?:distinct )?(.*)$', linia)
            if dopasowanie:
                self.wezly[dopasowanie.group(1)] = dopasowanie.group(2)

    def __getitem__(self, odnosnik):
        return self.wezly[odnosnik.lstrip('!')]

    def pole(self, odnosnik, nazwa):
        """A field of a node, unquoted."""
        wartosc = pola(self[odnosnik]).get(nazwa)
        if wartosc is not None and wartosc.startswith('"'):
            wartosc = wartosc[1:-1]
        return wartosc

    def linia(self, odnosnik):
        """A DILocation's line."""
        return int(self.pole(odnosnik, 'line'))

    def plik(self, odnosnik):
        """The full path of a DIFile."""
        return os.path.join(self.pole(odnosnik, 'directory') or '', self.pole(odnosnik, 'filename'))

    def pokazana(self, podprogram, zrodlo):
        """A function written in zrodlo (a real path), not in a header it includes."""
        return os.path.realpath(self.plik(self.pole(podprogram, 'file'))) == zrodlo

    def rodzaj(self, odnosnik):
        """How the recording writes a value of this type: znak (a char), napis
        (a pointer to char), or None (what it cannot show)."""
        wezel = self[odnosnik]
        if wezel.startswith('!DIBasicType'):
            return 'znak' if self.pole(odnosnik, 'name') == 'char' else None
        tag = self.pole(odnosnik, 'tag')
        if tag in ('DW_TAG_const_type', 'DW_TAG_typedef', 'DW_TAG_volatile_type'):
            return self.rodzaj(self.pole(odnosnik, 'baseType'))
        if tag == 'DW_TAG_pointer_type':
            podstawa = self.pole(odnosnik, 'baseType')
            return 'napis' if podstawa and self.rodzaj(podstawa) == 'znak' else None
        return None


def nazwa_funkcji(mangled, nazwa):
    """The function's name as C++ source writes it, as gdb's recorder names it."""
    if mangled is None:
        return f'{nazwa}()'
    tekst = subprocess.run(['c++filt', mangled], capture_output=True, text=True, check=True).stdout.strip()
    tekst = tekst.replace('(anonymous namespace)::', '')
    return re.sub(r'\b(\w+) const([*&])', r'const \1\2', tekst)


def parametry(naglowek):
    """The IR type and name of each parameter of a define line."""
    poczatek = naglowek.index('(', naglowek.index('@')) + 1
    glebokosc, koniec = 1, poczatek
    while glebokosc:
        glebokosc += {'(': 1, ')': -1}.get(naglowek[koniec], 0)
        koniec += 1
    wynik = []
    for czesc in re.split(r', (?![^()]*\))', naglowek[poczatek:koniec - 1]):
        if czesc.strip():
            slowa = czesc.split()
            wynik.append((slowa[0], slowa[-1]))
    return wynik


class Instrumentacja:
    """One module's hooks, written as it is read."""

    def __init__(self, linie, zrodlo, plik_nr, pokazane):
        self.linie = linie
        self.meta = Metadane(linie)
        zrodlo = os.path.realpath(zrodlo)
        with open(zrodlo, encoding='utf-8') as plik:
            self.tekst_zrodla = plik.read().split('\n')
        self.plik_nr = plik_nr
        # What the page reads of this source: its functions by number, and its
        # declared lists' names.
        self.mapa = {'funkcje': {}, 'zmienne': []}
        self.pokazane = pokazane
        self.wlasne = set()     # the shown functions defined here
        for linia in linie:
            naglowek = re.match(r'^define .*@([\w.$]+)\(.*!dbg (![0-9]+) \{$', linia)
            if naglowek and self.meta.pokazana(naglowek.group(2), zrodlo):
                self.wlasne.add(naglowek.group(1))
        # And the aliases that name them.
        for linia in linie:
            alias = re.match(r'^@([\w.$]+) = .*alias .*@([\w.$]+)$', linia)
            if alias and alias.group(2) in self.wlasne:
                self.wlasne.add(alias.group(1))
        pokazane.update(self.wlasne)

    @staticmethod
    def na_i32(typ, wartosc, wynik):
        """Appends what makes an i32 of an argument; returns its name."""
        nazwa = f'%krok.{next(NOWE)}'
        if typ.endswith('*'):
            wynik.append(f'  {nazwa} = ptrtoint {typ} {wartosc} to i32')
        elif typ == 'i8':
            wynik.append(f'  {nazwa} = zext i8 {wartosc} to i32')
        elif typ == 'i32':
            return wartosc
        else:
            raise BladInstrumentacji(f'typ {typ} nie jest obslugiwany')
        return nazwa

    def linia_skoku(self, odnosnik):
        """Whether a jump at this location is a line of its own: not where the
        source has a closing brace there."""
        linia = self.meta.linia(odnosnik)
        kolumna = int(self.meta.pole(odnosnik, 'column') or 0)
        tekst = self.tekst_zrodla[linia - 1] if 0 < linia <= len(self.tekst_zrodla) else ''
        return not (kolumna and tekst[kolumna - 1:kolumna] == '}')

    def zamykajaca(self, podprogram):
        """The line of the brace that closes the function's body, found by
        counting braces from the one that opens it, past literals and
        comments."""
        linia = int(self.meta.pole(podprogram, 'scopeLine'))
        tekst = '\n'.join(self.tekst_zrodla[linia - 1:])
        tekst = re.sub(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'',
                       lambda m: re.sub(r'[^\n]', ' ', m.group()), tekst, flags=re.S)
        glebokosc = 0
        for przesuniecie, wiersz in enumerate(tekst.split('\n')):
            for znak in wiersz:
                if znak in '{}':
                    glebokosc += 1 if znak == '{' else -1
                    if glebokosc == 0:
                        return linia + przesuniecie
        raise BladInstrumentacji(f'{self.meta.pole(podprogram, "name")}: brak klamry zamykajacej')

    def nazwa_zmiennej(self, nazwa):
        """The number of a declared list's name."""
        zmienne = self.mapa['zmienne']
        if nazwa not in zmienne:
            zmienne.append(nazwa)
        return self.plik_nr * 1000 + zmienne.index(nazwa)

    def pola_listy(self):
        """The byte offsets of the list's fields, from its debug type."""
        przesuniecia = {}
        for tekst in self.meta.wezly.values():
            if tekst.startswith('!DIDerivedType(tag: DW_TAG_member'):
                opis = pola(tekst)
                zakres = self.meta[opis['scope']] if opis.get('scope', '').startswith('!') else ''
                if f'name: "{TYP_LISTY}"' in zakres and opis.get('name') in ('"litera"', '"nastepna"'):
                    przesuniecia[opis['name'].strip('"')] = int(opis.get('offset', '0')) // 8
        return przesuniecia

    def wynik(self):
        """The module with its hooks, and its map."""
        wyjscie = []
        i = 0
        while i < len(self.linie):
            linia = self.linie[i]
            naglowek = re.match(r'^define .*@([\w.$]+)\(.*!dbg (![0-9]+) \{$', linia)
            if not (naglowek and naglowek.group(1) in self.wlasne):
                wyjscie.append(linia)
                i += 1
                continue
            koniec = self.linie.index('}', i)
            wyjscie.append(linia)
            wyjscie.extend(Funkcja(self, linia, naglowek.group(2), self.linie[i + 1:koniec]).wynik)
            wyjscie.append('}')
            i = koniec + 1
        for hak, typy in HAKI.items():
            wyjscie.append(f'declare void @{hak}{typy}')
        mapa = {'funkcje': self.mapa['funkcje'],
                'zmienne': {self.plik_nr * 1000 + i: nazwa for i, nazwa in enumerate(self.mapa['zmienne'])},
                'pola': self.pola_listy()}
        return wyjscie, mapa


class Funkcja:
    """One shown function's body with its hooks, written as it is read."""

    def __init__(self, modul, naglowek, podprogram, cialo):
        self.modul = modul
        meta = modul.meta
        # Numbers unique across the shown sources: a thousand a source.
        numer = modul.plik_nr * 1000 + len(modul.mapa['funkcje'])
        self.argumenty = {}     # an argument's place, from 1 -> its variable
        self.zmienne = {}       # IR name of a declared list -> its name's number
        for linia in cialo:
            deklaracja = re.search(r'@llvm\.dbg\.declare\(metadata [^,]* (%[\w.]+), metadata (![0-9]+)', linia)
            if deklaracja:
                zmienna = deklaracja.group(2)
                if meta.pole(zmienna, 'arg'):
                    self.argumenty[int(meta.pole(zmienna, 'arg'))] = zmienna
                elif re.search(rf'{re.escape(deklaracja.group(1))} = alloca %class\.{TYP_LISTY},', '\n'.join(cialo)):
                    self.zmienne[deklaracja.group(1)] = modul.nazwa_zmiennej(meta.pole(zmienna, 'name'))
        typy = meta.pole(meta.pole(podprogram, 'type'), 'types')
        zwracany = meta[typy].strip('!{}').split(', ')[0]
        if zwracany != 'null' and meta.pole(zwracany, 'name') != 'int':
            raise BladInstrumentacji(f'{meta.pole(podprogram, "name")}: zwracany typ nie jest obslugiwany')
        self.opis = {'nazwa': nazwa_funkcji(meta.pole(podprogram, 'linkageName'), meta.pole(podprogram, 'name')),
                     'wartosc': zwracany != 'null', 'argumenty': []}
        modul.mapa['funkcje'][numer] = self.opis
        self.klamra = modul.zamykajaca(podprogram)
        self.ostatnia = None    # the line of the last hook in this block
        self.wynik = []
        # Entry: after the allocas that open the first block.
        i = 0
        while i < len(cialo) and re.match(r'^  %[\w.]+ = alloca ', cialo[i]):
            self.wynik.append(cialo[i])
            i += 1
        self.wejscie(numer, parametry(naglowek))
        for linia in cialo[i:]:
            self.rozkaz(linia)

    def linia(self, numer):
        """A line hook."""
        self.wynik.append(f'  call void @krok_linia(i32 {self.modul.plik_nr}, i32 {numer})')
        self.ostatnia = numer

    def wejscie(self, funkcja, params):
        """The call's entry, of the function numbered funkcja, with this and
        each argument."""
        meta = self.modul.meta
        nazwy = {numer: meta.pole(zmienna, 'name') for numer, zmienna in self.argumenty.items()}
        this = '0'
        for numer, (typ, wartosc) in enumerate(params, start=1):
            if nazwy.get(numer) == 'this':
                this = self.modul.na_i32(typ, wartosc, self.wynik)
        self.wynik.append(f'  call void @krok_wejdz(i32 {funkcja}, i32 {this})')
        for numer, (typ, wartosc) in enumerate(params, start=1):
            nazwa = nazwy.get(numer)
            # Not this, nor what the compiler adds.
            if nazwa is None or nazwa == 'this' or nazwa.startswith('__'):
                continue
            rodzaj = meta.rodzaj(meta.pole(self.argumenty[numer], 'type'))
            if rodzaj is None:
                raise BladInstrumentacji(f'{self.opis["nazwa"]}: argument {nazwa} nie jest obslugiwany')
            self.opis['argumenty'].append(nazwa)
            self.wynik.append(f'  call void @krok_arg_{rodzaj}(i32 {len(self.opis["argumenty"]) - 1}, '
                              f'i32 {self.modul.na_i32(typ, wartosc, self.wynik)})')

    def rozkaz(self, linia):
        """One line of the body, with the hooks before and after it."""
        if re.match(r'^[\w.$]+:', linia) or not linia.startswith('  '):
            self.ostatnia = None
            self.wynik.append(linia)
            return
        odnosnik = re.search(r'!dbg (![0-9]+)', linia)
        rozkaz = re.match(r'^  (?:%[\w.]+ = )?(\w+)', linia).group(1)
        if odnosnik and '@llvm.dbg.' not in linia:
            liczy = rozkaz not in ('br', 'switch', 'unreachable') or self.modul.linia_skoku(odnosnik.group(1))
            numer = self.modul.meta.linia(odnosnik.group(1))
            if liczy and numer and numer != self.ostatnia:
                self.linia(numer)
        if rozkaz == 'ret':
            # The call's last step is at its closing brace, where a return in
            # the line of a return statement leaves none.
            if self.ostatnia != self.klamra:
                self.linia(self.klamra)
            zwrot = re.match(r'^  ret (\S+) (\S+?)(?:,|$)', linia)
            wartosc = '0'
            if self.opis['wartosc'] and zwrot:
                wartosc = self.modul.na_i32(zwrot.group(1), zwrot.group(2), self.wynik)
            self.wynik.append(f'  call void @krok_wyjdz(i32 {wartosc})')
        self.wynik.append(linia)
        wywolanie = re.search(r'\bcall [^@]*@([\w.$]+)\((.*)\)', linia) if rozkaz == 'call' else None
        if wywolanie:
            self.po_wywolaniu(wywolanie.group(1), wywolanie.group(2))

    def po_wywolaniu(self, wywolana, argumenty):
        """After a call: a node made or ended, and the return from shown code."""
        obiekt = re.search(r'(%[\w.]+)$', argumenty.split(', ')[0].strip())
        obiekt = obiekt.group(1) if obiekt else None
        if obiekt and (KONSTRUKTOR.match(wywolana) or (DESTRUKTOR.match(wywolana) and obiekt in self.zmienne)):
            adres = self.modul.na_i32(f'%class.{TYP_LISTY}*', obiekt, self.wynik)
            if KONSTRUKTOR.match(wywolana):
                self.wynik.append(f'  call void @krok_nowy(i32 {adres}, i32 {self.zmienne.get(obiekt, -1)})')
            else:
                self.wynik.append(f'  call void @krok_koniec(i32 {adres})')
        if wywolana in self.modul.pokazane:
            self.wynik.append('  call void @krok_powrot()')
            # The code the call came back to is a step, even in its line.
            self.ostatnia = None


def zapisz(moduly, zadania, mapa_plik):
    """Writes each module with its hooks, and their one map."""
    mapa = {'funkcje': {}, 'zmienne': {}, 'pola': {}}
    for modul, (_, _, wyjscie) in zip(moduly, zadania):
        linie, czesc = modul.wynik()
        with open(wyjscie, 'w', encoding='utf-8') as plik:
            plik.write('\n'.join(linie))
        for klucz in ('funkcje', 'zmienne'):
            mapa[klucz].update(czesc[klucz])
        mapa['pola'] = mapa['pola'] or czesc['pola']
    with open(mapa_plik, 'w', encoding='utf-8') as plik:
        json.dump(mapa, plik, ensure_ascii=False, indent=1)


def main():
    """Writes the modules and the map named on the command line; returns the exit status."""
    mapa_plik, *reszta = sys.argv[1:]
    zadania = [reszta[i:i + 3] for i in range(0, len(reszta), 3)]
    # Every module's functions first: a call from one source to another's is
    # a call of shown code too.
    pokazane = set()
    try:
        moduly = []
        for numer, (zrodlo, wejscie, _) in enumerate(zadania):
            with open(wejscie, encoding='utf-8') as plik:
                moduly.append(Instrumentacja(plik.read().split('\n'), zrodlo, numer, pokazane))
        zapisz(moduly, zadania, mapa_plik)
    except BladInstrumentacji as blad:
        print(f'instrumentuj.py: {blad}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
