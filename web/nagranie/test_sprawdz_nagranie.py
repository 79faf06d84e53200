"""The recording's checker against broken copies of the program's recording:
each fact it states refuses a copy broken in the way it guards, with its own
message, and passes the recording as it is.

Usage: NAGRANIE=krok_dane.js python3 -m unittest test_sprawdz_nagranie
"""

import copy
import json
import os
import tempfile
import unittest

from sprawdz_nagranie import sprawdz, wczytaj, wedlug_regul

NAGRANIE = wczytaj(os.environ['NAGRANIE'])
OCZEKIWANE = [('li', b'Bardzo dobry dzien.')]
DODAJ = NAGRANIE['funkcje'].index('lista::dodaj(char)')


def koniec(nagranie):
    """Every node's last state, by number, as the recording leaves it."""
    wezly = {}
    for krok in nagranie['kroki']:
        for wezel in krok.get('wezly', []):
            wezly[wezel['numer']] = wezel
    return wezly


def dopisz(*zmiany):
    """A copy with one more step at its end, on the last step's line, that
    changes the nodes: each change a node's number and the fields it sets."""
    kopia = copy.deepcopy(NAGRANIE)
    wezly = koniec(kopia)
    ostatni = kopia['kroki'][-1]
    kopia['kroki'].append({'zdarzenie': 'linia', 'plik': ostatni['plik'], 'linia': ostatni['linia'],
                           'wyjscie': ostatni['wyjscie'],
                           'wezly': [{**wezly.get(numer, {}), 'numer': numer, **pola} for numer, pola in zmiany]})
    return kopia


def pierwszy_dodaj(kopia):
    """The first frame of dodaj(char) that a step puts on the stack."""
    return next(r for k in kopia['kroki'] for r in k.get('poloz', []) if r['funkcja'] == DODAJ)


class Sprawdz(unittest.TestCase):
    """Each fact, on the recording and on its broken copy."""

    def odrzuca(self, kopia, komunikat, oczekiwane=None):
        """The check of kopia fails with komunikat, whole."""
        with self.assertRaises(AssertionError) as blad:
            sprawdz(kopia, 'krok_dane', kopia['wyjscie'].encode('latin-1'), oczekiwane or OCZEKIWANE)
        self.assertEqual(str(blad.exception), komunikat)

    def test_the_recording_passes(self):
        """The program's own recording, as recorded, passes every fact."""
        sprawdz(NAGRANIE, 'krok_dane', NAGRANIE['wyjscie'].encode('latin-1'), OCZEKIWANE)

    def test_another_version(self):
        """A recording of another format version is refused."""
        kopia = copy.deepcopy(NAGRANIE)
        kopia['wersja'] = 1
        self.odrzuca(kopia, 'format version 1, not 4')

    def test_another_runs_name(self):
        """A recording named otherwise than its file, one copied over another's, is refused."""
        kopia = copy.deepcopy(NAGRANIE)
        kopia['nazwa'] = 'krok_pusta'
        self.odrzuca(kopia, "the recording is named 'krok_pusta', not 'krok_dane'")

    def test_output_not_the_programs(self):
        """Output other than the program's own bytes is refused."""
        with self.assertRaises(AssertionError) as blad:
            sprawdz(NAGRANIE, 'krok_dane', NAGRANIE['wyjscie'].encode('latin-1') + b'!', OCZEKIWANE)
        self.assertEqual(str(blad.exception), 'the output is not the program\'s')

    def test_a_node_numbered_out_of_order(self):
        """A node numbered past the next number is refused at its step."""
        kopia = copy.deepcopy(NAGRANIE)
        krok = next(i for i, k in enumerate(kopia['kroki'], 1) if any(w['numer'] == 2 for w in k.get('wezly', [])))
        for wezel in kopia['kroki'][krok - 1]['wezly']:
            if wezel['numer'] == 2:
                wezel['numer'] = 3
        self.odrzuca(kopia, f'step {krok}: node 3 out of order')

    def test_the_declared_node_alive_at_the_end(self):
        """A declared node not destroyed by the end is refused."""
        self.odrzuca(dopisz((1, {'stan': 'zywy'})), 'node 1 is zywy at the end')

    def test_a_chain_out_of_allocation_order(self):
        """A chain whose heap nodes are not in the order allocated is refused."""
        self.odrzuca(dopisz((1, {'nastepny': 3}), (3, {'nastepny': 2}), (2, {'nastepny': 4})),
                     'li\'s nodes are not in the order allocated')

    def test_a_heap_node_not_freed(self):
        """A heap node in a chain but not freed is refused."""
        self.odrzuca(dopisz((5, {'stan': 'zywy'})), 'li\'s nodes are not all freed')

    def test_another_letter_in_the_chain(self):
        """A chain whose letters are not what the rules give is refused."""
        lancuch = bytes(w['litera'] for _, w in sorted(koniec(dopisz((2, {'litera': 0x41}))).items()))
        self.odrzuca(dopisz((2, {'litera': 0x41})),
                     f'the declared lists end as [(\'li\', {lancuch!r})], not [(\'li\', b\'Bardzo dobry dzien.\')]')

    def test_another_list_expected(self):
        """A run expected to fill another list than it declares is refused."""
        self.odrzuca(copy.deepcopy(NAGRANIE), 'the declared lists end as [(\'li\', b\'Bardzo dobry dzien.\')], '
                     'not [(\'t\', b\'Bardzo dobry dzien.\')]', [('t', b'Bardzo dobry dzien.')])

    def test_a_heap_node_ended_as_a_declared_one(self):
        """A heap node that ends as a declared one does, not freed, is refused."""
        self.odrzuca(dopisz((5, {'stan': 'zniszczony'})), 'li\'s nodes are not all freed')

    def test_a_heap_node_in_two_chains(self):
        """A heap node in the chains of two declared lists is refused."""
        # A second declared list, x, whose chain takes li's last node.
        nowy = max(koniec(NAGRANIE)) + 1
        self.odrzuca(dopisz((nowy, {'miejsce': 'stos', 'litera': 0x41, 'nastepny': nowy - 1, 'stan': 'zniszczony',
                                    'nazwa': 'x'})),
                     'an allocated node is in no chain, or in two', OCZEKIWANE + [('x', b'A.')])

    def test_a_heap_node_in_no_chain(self):
        """A heap node in no chain is refused."""
        nowy = max(koniec(NAGRANIE)) + 1
        self.odrzuca(dopisz((nowy, {'miejsce': 'sterta', 'litera': 0x41, 'nastepny': None, 'stan': 'zwolniony',
                                    'nazwa': None})),
                     'an allocated node is in no chain, or in two')

    def test_dodaj_handed_another_byte(self):
        """dodaj(char) handed a byte the run was not given is refused."""
        kopia = copy.deepcopy(NAGRANIE)
        pierwszy_dodaj(kopia)['argumenty'][0]['znak'] = 0x41
        self.odrzuca(kopia, 'dodaj(char) was handed other bytes')


class WedlugRegul(unittest.TestCase):
    """The chain that the list's rules give for the bytes added."""

    def test_each_byte_to_the_first_empty_node_or_a_new_one(self):
        """Each byte goes to the first empty node, or to a new one."""
        przypadki = [(b'', b'\0'), (b'n', b'n'), (b'ab', b'ab'), (b'a\0', b'a\0'), (b'a\0\0b', b'ab'),
                     (b'\0', b'\0'), (b'\0a', b'a')]
        for dodane, lancuch in przypadki:
            with self.subTest(dodane=dodane):
                self.assertEqual(wedlug_regul(dodane), lancuch)


class Wczytaj(unittest.TestCase):
    """The recording's script, as the checker reads it."""

    def zapisz(self, tresc):
        """A script of tresc in a file of its own; its path."""
        with tempfile.NamedTemporaryFile('w', suffix='.js', encoding='utf-8', delete=False) as plik:
            plik.write(tresc)
        self.addCleanup(os.remove, plik.name)
        return plik.name

    def test_the_script_as_written(self):
        """The script as recorded gives its recording."""
        self.assertEqual(wczytaj(os.environ['NAGRANIE']), NAGRANIE)

    def test_a_value_changed_under_its_digest(self):
        """A value changed under the digest is refused, though the JSON parses."""
        with open(os.environ['NAGRANIE'], encoding='utf-8') as plik:
            skrypt = plik.read()
        zmieniony = skrypt.replace('"linia":43', '"linia":44', 1)
        self.assertNotEqual(zmieniony, skrypt)
        with self.assertRaises(AssertionError) as blad:
            wczytaj(self.zapisz(zmieniony))
        self.assertEqual(str(blad.exception), 'the JSON is not the one its digest was made of')

    def test_no_recording(self):
        """A script that sets no recording is refused."""
        with self.assertRaises(AssertionError) as blad:
            wczytaj(self.zapisz('var nagranie = ' + json.dumps({}) + ';\n'))
        self.assertEqual(str(blad.exception), 'no recording in the script')


if __name__ == '__main__':
    unittest.main()
