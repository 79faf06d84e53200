# Records a run of the program under gdb, one step per line of the project's
# own sources, and writes it as a script for the lesson page: per step the
# event, the file and line, the call stack, every node of the list and how
# many bytes the program had written.
# Usage: gdb -nx -batch -x nagraj.py --args PROGRAM
#   with NAGRANIE_WYJSCIE=OUT.js and NAGRANIE_ZRODLA, the full paths of the
#   sources to step through, separated by ';', in the environment.
import json
import os
import re
import tempfile

import gdb

zrodla = os.environ['NAGRANIE_ZRODLA'].split(';')
wyjscie_js = os.environ['NAGRANIE_WYJSCIE']
wlasne = {os.path.realpath(z) for z in zrodla}


def wlasna(ramka):
    """A frame of the project's own code: a function in one of the sources."""
    sal = ramka.find_sal()
    return sal.symtab is not None and os.path.realpath(sal.symtab.fullname()) in wlasne


# The names as C++ source writes them, not as the demangler prints them.
def nazwa(funkcja):
    tekst = funkcja.print_name
    tekst = tekst.replace('(anonymous namespace)::', '')
    tekst = re.sub(r'\bchar const\*', 'const char*', tekst)
    return tekst


wezly = {}      # address -> node number
stan = {}       # number -> [letter, successor number or None, freed]
do_zwolnienia = []
powroty = []    # (frame, value) of a call that just returned


def numer(adres):
    if adres not in wezly:
        wezly[adres] = len(wezly) + 1
        stan[wezly[adres]] = ['', None, False]
    return wezly[adres]


def argument_wskaznika():
    """The first argument of a call just entered, from its ABI register."""
    architektura = gdb.selected_frame().architecture().name()
    rejestr = {'i386:x86-64': '$rdi', 'aarch64': '$x0'}[architektura]
    return int(gdb.parse_and_eval(rejestr))


class Zwolnienie(gdb.Breakpoint):
    """operator delete: the block it is handed is freed."""

    def stop(self):
        adres = argument_wskaznika()
        if adres in wezly:
            if wezly[adres] not in do_zwolnienia:
                do_zwolnienia.append(wezly[adres])
        return False


class Powrot(gdb.FinishBreakpoint):
    """The return from a call of the project's own code: the step stops there,
    in the caller, with the value returned."""

    def __init__(self, ramka, opis):
        super().__init__(ramka, internal=True)
        self.opis = opis

    def stop(self):
        wartosc = self.return_value
        powroty.append((self.opis, None if wartosc is None else str(int(wartosc))))
        return True

    def out_of_scope(self):
        pass


def wartosc(v):
    typ = v.type.strip_typedefs()
    if typ.code == gdb.TYPE_CODE_PTR and typ.target().strip_typedefs().name == 'char':
        return json.dumps(v.string())
    if typ.name == 'char':
        return "'" + chr(int(v)) + "'"
    return str(v)


def ten_wezel(ramka):
    """The node a member function runs on, by its number."""
    try:
        this = ramka.read_var('this')
    except ValueError:
        return None
    return numer(int(this))


def stos():
    ramki = []
    ramka = gdb.newest_frame()
    while ramka is not None:
        if wlasna(ramka) and ramka.function() is not None:
            argumenty = []
            blok = ramka.block()
            while blok is not None and blok.function is None:
                blok = blok.superblock
            for symbol in blok if blok is not None else []:
                # Not this, nor what the compiler adds (__in_chrg).
                if symbol.is_argument and symbol.name != 'this' and not symbol.name.startswith('__'):
                    argumenty.append(wartosc(symbol.value(ramka)))
            ramki.append([nazwa(ramka.function()), ten_wezel(ramka), ', '.join(argumenty)])
        ramka = ramka.older()
    return ramki


# The declared node: the first local variable of the list's type in a frame
# that has run past its declaration. It is then walked through its successors.
typ_listy = gdb.lookup_type('lista')
pierwszy = None


def znajdz_pierwszy():
    ramka = gdb.newest_frame()
    while ramka is not None:
        if wlasna(ramka):
            try:
                blok = ramka.block()
            except RuntimeError:
                blok = None
            linia = ramka.find_sal().line
            while blok is not None:
                for symbol in blok:
                    if (symbol.is_variable and not symbol.is_argument and
                            symbol.type.strip_typedefs() == typ_listy and symbol.line < linia):
                        return int(symbol.value(ramka).address)
                if blok.function is not None:
                    break
                blok = blok.superblock
        ramka = ramka.older()
    return None


def odczytaj_liste():
    """Reads every live node reachable from the first, never a freed one."""
    global pierwszy
    if pierwszy is None:
        pierwszy = znajdz_pierwszy()
        if pierwszy is None:
            return []
        numer(pierwszy)
    nowe = []
    adres = pierwszy
    wskaznik = typ_listy.pointer()
    while adres:
        n = numer(adres)
        if stan[n][2]:
            break
        wezel = gdb.Value(adres).cast(wskaznik).dereference()
        litera = int(wezel['litera'])
        nastepna = int(wezel['nastepna'])
        if nastepna and nastepna not in wezly:
            nowe.append(numer(nastepna))
        stan[n][0] = chr(litera) if litera else ''
        stan[n][1] = wezly[nastepna] if nastepna else None
        adres = nastepna
    return nowe


def lista_w_kolejnosci():
    """Every node in chain order, from the first; then any left off it."""
    kolejnosc = []
    n = 1 if stan else None
    while n is not None and n not in kolejnosc:
        kolejnosc.append(n)
        n = stan[n][1]
    kolejnosc += [m for m in sorted(stan) if m not in kolejnosc]
    return [[m, stan[m][0], stan[m][1], stan[m][2]] for m in kolejnosc]


# What gdb says at each stop is not the recording's.
gdb.execute('set suppress-cli-notifications on')
gdb.execute('set pagination off')
gdb.execute('set confirm off')
gdb.execute('set print demangle on')
gdb.execute('set disable-randomization on')
# Library code, the standard headers' templates included, is stepped over.
gdb.execute('skip -gfile /usr/*')

plik_wyjscia = tempfile.NamedTemporaryFile(prefix='nagranie-', delete=False)
plik_wyjscia.close()
gdb.Breakpoint('main', internal=True)
gdb.execute(f'run > {plik_wyjscia.name} 2>&1', to_string=True)
# Every byte reaches the file as it is written, not when a buffer fills.
gdb.parse_and_eval('(int)setvbuf(*(void**)&stdout, 0, 2, 0)')
for funkcja in ['operator delete(void*, unsigned long)', 'operator delete(void*)']:
    Zwolnienie(funkcja, internal=True)

kroki = []
poprzedni_stos = []
while True:
    try:
        ramka = gdb.selected_frame()
    except gdb.error:
        break
    if not wlasna(ramka):
        # A function outside the shown sources that has line information,
        # which the step entered (the console layer, the list's constructor
        # in lista.h, the C library's strlen): out of it, on with the line.
        gdb.execute('finish', to_string=True)
        if not gdb.selected_inferior().pid:
            break
        ramka = gdb.selected_frame()
        # Mid-line, or at a second start of the line already recorded (a line
        # split around the call): the rest of the line is still that step's.
        sal = ramka.find_sal()
        if ramka.pc() != sal.pc or (kroki and (kroki[-1]['linia'], len(kroki[-1]['stos'])) ==
                                    (sal.line, len(stos()))):
            gdb.execute('step', to_string=True)
        continue
    for n in do_zwolnienia:
        stan[n][2] = True
    nowe = odczytaj_liste()
    ramki = stos()
    sal = ramka.find_sal()
    krok = {'plik': os.path.basename(sal.symtab.filename), 'linia': sal.line, 'stos': ramki}
    if powroty:
        # Stopped where a call came back.
        (krok['z'], zwrocona), = powroty
        krok['zdarzenie'] = 'powrot'
        if zwrocona is not None:
            krok['wartosc'] = zwrocona
        powroty.clear()
    elif len(ramki) > len(poprzedni_stos):
        krok['zdarzenie'] = 'wywolanie'
        if len(ramki) > 1:
            Powrot(ramka, ramki[0])
    else:
        krok['zdarzenie'] = 'linia'
    if nowe:
        krok['przydzielone'] = nowe
    if do_zwolnienia:
        krok['zwolnione'] = list(do_zwolnienia)
        do_zwolnienia.clear()
    krok['wezly'] = lista_w_kolejnosci()
    with open(plik_wyjscia.name, 'rb') as f:
        krok['wyjscie'] = len(f.read())
    kroki.append(krok)
    poprzedni_stos = ramki
    gdb.execute('step', to_string=True)

with open(plik_wyjscia.name, 'rb') as f:
    wypisane = f.read()
os.unlink(plik_wyjscia.name)
# Each function's name once, its frames by number: the names would be half
# the recording's bytes.
funkcje = []
for krok in kroki:
    for ramka in krok['stos'] + ([krok['z']] if 'z' in krok else []):
        if isinstance(ramka[0], str):
            if ramka[0] not in funkcje:
                funkcje.append(ramka[0])
            ramka[0] = funkcje.index(ramka[0])
    krok['wezly'] = [[n, litera, nastepny, int(zwolniony)] for n, litera, nastepny, zwolniony in krok['wezly']]
dane = {
    'funkcje': funkcje,
    'zrodla': {os.path.basename(z): open(z, encoding='utf-8').read() for z in zrodla},
    'wyjscie': wypisane.decode('ascii'),
    'kroki': kroki,
}
# JSON in a string for JSON.parse, which a browser reads faster than the same
# data written as a literal; a script, since a page opened from disk cannot
# fetch a file.
tekst = json.dumps(dane, ensure_ascii=False, separators=(',', ':'))
tekst = tekst.replace('\\', '\\\\').replace("'", "\\'").replace('\u2028', '\\u2028').replace('\u2029', '\\u2029')
with open(wyjscie_js, 'w', encoding='utf-8') as f:
    f.write('// The program\'s run, recorded under gdb by web/nagranie/nagraj.py.\n')
    f.write(f"var nagranie = JSON.parse('{tekst}');\n")
