"""Records a run of the program under gdb for the lesson "Krok po kroku".

One step per line of the shown sources, written as docs/nagranie.md
describes: per step what changed in the call stack and in the list's nodes,
and how many bytes the program had written.

Usage: gdb -nx -batch -x nagraj.py --args PROGRAM
  with NAGRANIE_WYJSCIE=OUT.js, NAGRANIE_NAZWA, the recording's name (its
  file's as the lesson lists it, less .js), and NAGRANIE_ZRODLA, the full
  paths of the sources to step through, separated by ';', in the
  environment.
Exits with 1, saying at which step and why, when the run cannot be recorded;
OUT.js then does not exist.
"""

import base64
import hashlib
import json
import os
import re
import shlex
import signal
import sys
import tempfile
import traceback

import gdb  # pylint: disable=import-error

WERSJA = 4
TYP_LISTY = 'lista'
# operator delete has no debug information: its argument is read from the
# register that the ABI passes it in, as the call starts.
REJESTR_ARGUMENTU = {'i386:x86-64': 'rdi', 'aarch64': 'x0'}


class BladNagrania(Exception):
    """A run that the recording cannot show."""


def nazwa_funkcji(symbol):
    """The function's name as C++ source writes it, not as the demangler prints it."""
    tekst = symbol.print_name.replace('(anonymous namespace)::', '')
    return re.sub(r'\b(\w+) const([*&])', r'const \1\2', tekst)


def argument(symbol, ramka):
    """One argument of a call, as the recording writes it."""
    wartosc = symbol.value(ramka)
    typ = wartosc.type.strip_typedefs().unqualified()
    if typ.name == 'char':
        return {'nazwa': symbol.name, 'znak': int(wartosc) % 256}
    if typ.code == gdb.TYPE_CODE_PTR and typ.target().strip_typedefs().unqualified().name == 'char':
        try:
            # Latin-1 gives each byte as the character of its value.
            return {'nazwa': symbol.name, 'napis': wartosc.string('latin-1')}
        except gdb.MemoryError:
            pass  # a null or dangling pointer: shown as gdb prints it
    return {'nazwa': symbol.name, 'tekst': str(wartosc)}


class Pokazane:
    """The sources the lesson shows: their text, and which code is theirs."""

    def __init__(self, sciezki):
        self.teksty = {}
        for sciezka in sciezki:
            nazwa = os.path.basename(sciezka)
            if nazwa in self.teksty:
                raise BladNagrania(f'dwa pokazane pliki nazywaja sie {nazwa}')
            try:
                with open(sciezka, encoding='utf-8') as plik:
                    self.teksty[nazwa] = plik.read()
            except OSError as blad:
                raise BladNagrania(f'nie mozna przeczytac {sciezka}: {blad.strerror}') from blad
            except UnicodeDecodeError as blad:
                raise BladNagrania(f'{sciezka} nie jest tekstem UTF-8: {blad}') from blad
        self.sciezki = [os.path.realpath(s) for s in sciezki]
        self.wlasne = {}    # a symtab's full name -> whether it is shown

    def zawiera(self, ramka):
        """A frame of the shown code: a function in one of the sources."""
        if ramka is None:
            return False
        symtab = ramka.find_sal().symtab
        if symtab is None:
            return False
        nazwa = symtab.fullname()
        if nazwa not in self.wlasne:
            self.wlasne[nazwa] = os.path.realpath(nazwa) in self.sciezki
        return self.wlasne[nazwa]

    def funkcje(self):
        """Every function that the shown sources define, as gdb's symbols."""
        for sciezka in self.sciezki:
            _, miejsca = gdb.decode_line(f"'{sciezka}':1")
            for miejsce in miejsca:
                for blok in (miejsce.symtab.global_block(), miejsce.symtab.static_block()):
                    for symbol in blok:
                        # What the compiler adds (static initialisation) has no line.
                        if (symbol.is_function and symbol.line and
                                os.path.realpath(symbol.symtab.fullname()) == sciezka):
                            yield symbol


class Wezel:
    """One object of the list's type: where it lives, and its state as last read."""

    def __init__(self, opis, adres, deklaracja):
        self.opis = opis            # the node as the recording writes it
        self.adres = adres
        self.deklaracja = deklaracja    # the frame that declares it, or None
        self.destruktor = None      # its destructor's frame, once that has started
        self.koniec = None          # where the declaring frame called the destructor
        self.zapisany = None        # opis as the recording last wrote it

    def zywy(self):
        """Still there, and so read from memory at each step."""
        return self.opis['stan'] == 'zywy'

    def po_czasie(self):
        """A declared node whose destructor has returned, or whose frame went
        without it."""
        if self.deklaracja is None:
            return False
        return not self.deklaracja.is_valid() or (self.destruktor is not None and
                                                  not self.destruktor.is_valid())

    def ten_sam(self, ramka):
        """Whether its declaration, in scope in ramka, still names this object:
        while it lives, and once destroyed until the frame runs the
        declaration's code again (a loop), which lies before the destructor's
        call."""
        return self.deklaracja == ramka and (
            self.zywy() or (self.koniec is not None and ramka.pc() >= self.koniec))


class Pamiec:
    """Every object of the list's type that the run made, numbered in that order."""

    def __init__(self, typ):
        self.typ = typ
        self.wezly = []
        self.pod_adresem = {}       # address -> the node made there last
        self.z_deklaracji = {}      # (address, name, line) -> the node that declaration made last
        self.w_bloku = {}           # (start, end) of a block -> its variables of the list's type

    def nowy(self, adres, deklaracja=None, nazwa=None):
        """A new node at adres: declared in the frame deklaracja as nazwa, or
        allocated."""
        opis = {'numer': len(self.wezly) + 1, 'miejsce': 'sterta' if deklaracja is None else 'stos'}
        if deklaracja is not None:
            opis['nazwa'] = nazwa
        opis.update(litera=0, nastepny=None, stan='zywy')
        wezel = Wezel(opis, adres, deklaracja)
        self.wezly.append(wezel)
        self.pod_adresem[adres] = wezel
        return wezel

    def zmienne(self, ramka):
        """The variables of the list's type whose block ramka is in, as (name,
        line, address)."""
        blok = ramka.block()
        while blok is not None:
            klucz = (blok.start, blok.end)
            if klucz not in self.w_bloku:
                self.w_bloku[klucz] = [s for s in blok
                                       if s.is_variable and s.type.strip_typedefs() == self.typ]
            for symbol in self.w_bloku[klucz]:
                yield symbol.name, symbol.line, int(symbol.value(ramka).address)
            if blok.function is not None:
                return
            blok = blok.superblock

    def zadeklarowane(self, ramki):
        """Makes a node of each declared object that has come into scope in
        ramki, the shown frames, innermost last."""
        for i, ramka in enumerate(ramki):
            sal = ramka.find_sal()
            # A caller is mid-line, at its call; the innermost frame at a
            # line's start has yet to run that line's declarations.
            w_linii = i < len(ramki) - 1 or ramka.pc() != sal.pc
            for nazwa, linia, adres in self.zmienne(ramka):
                if linia < sal.line or (linia == sal.line and w_linii):
                    klucz = (adres, nazwa, linia)
                    wezel = self.z_deklaracji.get(klucz)
                    if wezel is None or not wezel.ten_sam(ramka):
                        self.z_deklaracji[klucz] = self.nowy(adres, ramka, nazwa)

    def numer(self, adres):
        """The number of the node at adres, which must be one."""
        wezel = self.pod_adresem.get(adres)
        if wezel is None:
            raise BladNagrania(f'pod adresem {adres:#x} nie ma wezla')
        return wezel.opis['numer']

    def zakoncz(self):
        """Ends the declared nodes whose time is over."""
        for wezel in self.wezly:
            if wezel.zywy() and wezel.po_czasie():
                wezel.opis['stan'] = 'zniszczony'

    def odczytaj(self):
        """Reads every live node from the program's memory."""
        wskaznik = self.typ.pointer()
        for wezel in self.wezly:
            if wezel.zywy():
                obiekt = gdb.Value(wezel.adres).cast(wskaznik).dereference()
                nastepna = int(obiekt['nastepna'])
                wezel.opis['litera'] = int(obiekt['litera']) % 256
                wezel.opis['nastepny'] = self.numer(nastepna) if nastepna else None

    def zmienione(self):
        """The nodes that are new or changed since the step before, as written now."""
        zmiany = []
        for wezel in self.wezly:
            if wezel.opis != wezel.zapisany:
                wezel.zapisany = dict(wezel.opis)
                zmiany.append(wezel.zapisany)
        return zmiany


class Stos:
    """The shown frames as the last step left them, and the functions they name."""

    def __init__(self, pamiec):
        self.pamiec = pamiec
        self.ramki = []             # (gdb.Frame, its description), outermost first
        self.wejscia = []           # frames entered since the last step
        self.powrot = {}            # z and wartosc of a call that just returned
        self.funkcje = []

    def opis(self, ramka):
        """A frame as the recording writes it, its arguments as the call began."""
        nazwa = nazwa_funkcji(ramka.function())
        if nazwa not in self.funkcje:
            self.funkcje.append(nazwa)
        wezel = None
        try:
            this = ramka.read_var('this')
        except ValueError:
            this = None             # a free function
        # A member function of the list, not of another class.
        if (this is not None and
                this.type.strip_typedefs().target().unqualified() == self.pamiec.typ):
            wezel = self.pamiec.numer(int(this))
        blok = ramka.block()
        while blok.function is None:
            blok = blok.superblock
        # Not this, nor what the compiler adds (__in_chrg).
        argumenty = [argument(s, ramka) for s in blok
                     if s.is_argument and s.name != 'this' and not s.name.startswith('__')]
        return {'funkcja': self.funkcje.index(nazwa), 'wezel': wezel, 'argumenty': argumenty}

    def zmiana(self, ramki):
        """How many frames left since the last step, and which entered, for ramki
        (the shown frames now, outermost first)."""
        wspolne = 0
        for (stara, _), nowa in zip(self.ramki, ramki):
            # The same frame, unless a new call took its place.
            if stara != nowa or nowa in self.wejscia:
                break
            wspolne += 1
        zdejmij = len(self.ramki) - wspolne
        poloz = [self.opis(r) for r in ramki[wspolne:]]
        self.ramki = self.ramki[:wspolne] + list(zip(ramki[wspolne:], poloz))
        self.wejscia.clear()
        return zdejmij, poloz


# pylint sees none of gdb.Breakpoint's methods, which gdb's module gives it.
class Zatrzymanie(gdb.Breakpoint):  # pylint: disable=too-few-public-methods
    """A breakpoint that calls dzialanie where the program reaches it, and stops
    the program if that returns True. An exception there ends the recording:
    gdb would only print it, stop, and let the steps go on."""

    def __init__(self, nagranie, miejsce, dzialanie):
        super().__init__(miejsce, internal=True)
        self.nagranie = nagranie
        self.dzialanie = dzialanie

    def stop(self):
        """What gdb calls when the program reaches the breakpoint."""
        try:
            return self.dzialanie(gdb.newest_frame())
        except Exception as blad:  # pylint: disable=broad-exception-caught
            self.nagranie.blad = blad
            return True


class Powrot(gdb.FinishBreakpoint):  # pylint: disable=too-few-public-methods
    """The return from a call of shown code to shown code: the step stops there,
    in the caller, with the value returned."""

    def __init__(self, stos, ramka, opis):
        super().__init__(ramka, internal=True)
        self.stos = stos
        self.opis = opis

    def stop(self):
        """What gdb calls when the call returns."""
        self.stos.powrot = {'z': self.opis}
        if self.return_value is not None:
            self.stos.powrot['wartosc'] = str(self.return_value)
        return True


class Nagranie:
    """The recording of one run, as it goes."""

    def __init__(self, pokazane, wyjscie_programu):
        self.pokazane = pokazane
        self.wyjscie_programu = wyjscie_programu
        self.pamiec = Pamiec(gdb.lookup_type(TYP_LISTY))
        self.stos = Stos(self.pamiec)
        self.kroki = []
        self.sygnal = False         # the last stop was a signal's
        self.blad = None            # what a breakpoint's action raised

    def gdzie(self):
        """The last step, for a message."""
        if not self.kroki:
            return 'przed pierwszym krokiem'
        krok = self.kroki[-1]
        return f"po kroku {len(self.kroki)} ({krok['plik']}:{krok['linia']})"

    def zatrzymanie(self, zdarzenie):
        """gdb stopped the program: was it for a signal?"""
        self.sygnal = isinstance(zdarzenie, gdb.SignalEvent)

    def konstruktor(self, ramka):
        """The list's constructor: an allocated node starts here. A declared one
        is found in its scope, since the compiler may set its fields without
        this call."""
        adres = int(ramka.read_var('this'))
        wolajacy = ramka.older()
        if not (self.pokazane.zawiera(wolajacy) and
                any(a == adres for _, _, a in self.pamiec.zmienne(wolajacy))):
            self.pamiec.nowy(adres)
        return False

    def destruktor(self, ramka):
        """The list's destructor: a declared node ends once this frame is gone."""
        wezel = self.pamiec.pod_adresem.get(int(ramka.read_var('this')))
        if wezel is not None:
            wezel.destruktor = ramka
            wezel.koniec = ramka.older().pc()
        return False

    def zwolnienie(self, ramka):
        """operator delete: the node that it is handed is freed."""
        rejestr = REJESTR_ARGUMENTU[ramka.architecture().name()]
        wezel = self.pamiec.pod_adresem.get(int(ramka.read_register(rejestr)))
        if wezel is not None and wezel.zywy():
            wezel.opis['stan'] = 'zwolniony'
        return False

    def wejscie(self, ramka):
        """A shown function's first instruction: only a call reaches it, so the
        frame is a new call, even where an old one had its place."""
        self.stos.wejscia.append(ramka)
        return False

    def wykonaj(self, polecenie):
        """Runs a gdb command on the program, then fails with what a breakpoint raised."""
        gdb.execute(polecenie, to_string=True)
        if self.blad is not None:
            raise self.blad

    def uruchom(self):
        """Starts the program and stops in main, every breakpoint set."""
        # What gdb says at each stop is not the recording's.
        for ustawienie in ('suppress-cli-notifications on', 'pagination off', 'confirm off',
                           'print demangle on', 'disable-randomization on',
                           'breakpoint pending off', 'breakpoint always-inserted on'):
            gdb.execute(f'set {ustawienie}')
        gdb.events.stop.connect(self.zatrzymanie)
        Zatrzymanie(self, f'{TYP_LISTY}::{TYP_LISTY}', self.konstruktor)
        Zatrzymanie(self, f'{TYP_LISTY}::~{TYP_LISTY}', self.destruktor)
        gdb.Breakpoint('main', internal=True)
        self.wykonaj(f'run > {shlex.quote(self.wyjscie_programu)} 2>&1')
        # In the C++ library, loaded by now.
        for funkcja in ('operator delete(void*, unsigned long)', 'operator delete(void*)'):
            Zatrzymanie(self, funkcja, self.zwolnienie)
        # Every byte reaches the file as it is written, not when a buffer fills.
        gdb.parse_and_eval('(int)setvbuf(*(void**)&stdout, 0, 2, 0)')
        # Each shown function stops the run where a step into it would, even
        # when code that is not shown calls it.
        for symbol in self.pokazane.funkcje():
            gdb.Breakpoint(source=symbol.symtab.fullname(), function=symbol.name, internal=True)
            Zatrzymanie(self, f'*{int(symbol.value().address)}', self.wejscie)

    def nagraj(self):
        """Steps through the run to its end, one step per stop in shown code."""
        while gdb.selected_inferior().pid:
            ramka = gdb.selected_frame()
            if self.sygnal:
                # Mid-line: the signal is delivered as the run goes on.
                self.wykonaj('step' if self.pokazane.zawiera(ramka) else 'finish')
            elif not self.pokazane.zawiera(ramka):
                # Code outside the shown sources that the step entered (the
                # console layer, the list's constructor in lista.h, the C
                # library where it has line information): out of it.
                self.wykonaj('finish')
                if gdb.selected_inferior().pid and self.reszta_linii(gdb.selected_frame()):
                    self.wykonaj('step')
            else:
                self.zapisz_krok(ramka)
                self.wykonaj('step')
        koniec = gdb.convenience_variable('_exitsignal')
        if koniec is not None:
            raise BladNagrania(f'program zakonczony sygnalem {signal.Signals(int(koniec)).name}')

    def reszta_linii(self, ramka):
        """Back in shown code mid-line, or at a second start of the line just
        recorded (a line split around the call): the rest is that step's."""
        if not self.pokazane.zawiera(ramka):
            return False
        sal = ramka.find_sal()
        if ramka.pc() != sal.pc:
            return True
        krok = self.kroki[-1] if self.kroki else {}
        return ((krok.get('plik'), krok.get('linia'), len(self.stos.ramki)) ==
                (os.path.basename(sal.symtab.filename), sal.line, len(self.ramki())))

    def ramki(self):
        """The shown frames, outermost first."""
        ramki = []
        ramka = gdb.newest_frame()
        while ramka is not None:
            if self.pokazane.zawiera(ramka):
                ramki.append(ramka)
            ramka = ramka.older()
        ramki.reverse()
        return ramki

    def zapisz_krok(self, ramka):
        """One step: a stop before the line that ramka is at."""
        ramki = self.ramki()
        self.pamiec.zakoncz()
        self.pamiec.zadeklarowane(ramki)
        zdejmij, poloz = self.stos.zmiana(ramki)
        self.pamiec.odczytaj()
        sal = ramka.find_sal()
        powrot = self.stos.powrot
        self.stos.powrot = {}
        krok = {'zdarzenie': 'powrot' if powrot else 'wywolanie' if poloz else 'linia',
                'plik': os.path.basename(sal.symtab.filename), 'linia': sal.line}
        if zdejmij:
            krok['zdejmij'] = zdejmij
        if poloz:
            krok['poloz'] = poloz
        krok.update(powrot)
        wezly = self.pamiec.zmienione()
        if wezly:
            krok['wezly'] = wezly
        krok['wyjscie'] = os.path.getsize(self.wyjscie_programu)
        self.kroki.append(krok)
        if krok['zdarzenie'] == 'wywolanie' and self.pokazane.zawiera(ramka.older()):
            Powrot(self.stos, ramka, poloz[-1])

    def dane(self, nazwa):
        """The recording named nazwa, as docs/nagranie.md describes it."""
        with open(self.wyjscie_programu, 'rb') as plik:
            wypisane = plik.read()
        return {
            'wersja': WERSJA,
            'nagrywacz': 'gdb',
            'nazwa': nazwa,
            'zrodla': self.pokazane.teksty,
            'funkcje': self.stos.funkcje,
            'wyjscie': wypisane.decode('latin-1'),
            'kroki': self.kroki,
        }


def zapisz(dane, sciezka):
    """Writes the recording as a script, complete or not at all."""
    # A script, since a page opened from disk cannot fetch a file; the JSON
    # in a string, which a browser parses faster than the same data written
    # as a literal, with the digest of its UTF-8 bytes, which the lesson
    # checks before it draws anything from it.
    tekst = json.dumps(dane, ensure_ascii=False, separators=(',', ':'))
    skrot = base64.b64encode(hashlib.sha256(tekst.encode('utf-8')).digest()).decode('ascii')
    for znak, zapis in (('\\', '\\\\'), ("'", "\\'"), ('\u2028', '\\u2028'), ('\u2029', '\\u2029')):
        tekst = tekst.replace(znak, zapis)
    folder, nazwa = os.path.split(sciezka)
    tymczasowy = os.path.join(folder, f'.{nazwa}.{os.getpid()}')
    try:
        with open(tymczasowy, 'x', encoding='utf-8') as plik:
            plik.write('// The program\'s run, recorded under gdb by web/nagranie/nagraj.py.\n')
            plik.write(f"var nagranie = {{ skrot: 'sha256-{skrot}', tekst: '{tekst}' }};\n")
        os.replace(tymczasowy, sciezka)
    finally:
        if os.path.exists(tymczasowy):
            os.remove(tymczasowy)


def main():
    """Records the run that gdb was given; returns the exit status."""
    nagranie = None
    wyjscie_programu = None
    try:
        sciezka = os.path.abspath(os.environ['NAGRANIE_WYJSCIE'])
        nazwa = os.environ['NAGRANIE_NAZWA']
        # An older recording must not pass for this run's.
        if os.path.exists(sciezka):
            os.remove(sciezka)
        pokazane = Pokazane(os.environ['NAGRANIE_ZRODLA'].split(';'))
        # What the program writes, in the recording's folder too.
        uchwyt, wyjscie_programu = tempfile.mkstemp(dir=os.path.dirname(sciezka))
        os.close(uchwyt)
        nagranie = Nagranie(pokazane, wyjscie_programu)
        nagranie.uruchom()
        nagranie.nagraj()
        zapisz(nagranie.dane(nazwa), sciezka)
        return 0
    except Exception as blad:  # pylint: disable=broad-exception-caught
        # gdb would print it and still exit 0, so that the build went on.
        przyczyna = blad
        if not isinstance(blad, BladNagrania):
            traceback.print_exc()
            przyczyna = f'{type(blad).__name__}: {blad}'
        gdzie = nagranie.gdzie() if nagranie is not None else 'przed pierwszym krokiem'
        print(f'nagraj.py: {gdzie}: {przyczyna}', file=sys.stderr)
        return 1
    finally:
        if wyjscie_programu is not None:
            os.remove(wyjscie_programu)


if __name__ == '__main__':
    gdb.execute(f'quit {main()}')
