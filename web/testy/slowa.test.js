// Every word the lesson says, under node: each kind of step's sentence,
// whole, from the real runs' recordings and from small recordings made here
// for what no recorded run reaches; and the words of bytes, texts, frames,
// nodes and notices.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, test } = require('node:test');
const { odczytajNagranie } = require('../krok/nagranie');
const { czesciLekcji, nagranieZPliku } = require('./przyrzady');

const lekcja = czesciLekcji('krok/slowa.js');
const zdanie = lekcja('zdanie');
const przebieg = (nazwa) => odczytajNagranie(nagranieZPliku(path.join(process.env.NAGRANIA, `${nazwa}.js`)));

describe('a step\'s sentence in the recorded runs', () => {
  // [run, step from 1, the sentence whole]: the first step of each kind in
  // the program's run, and where another run first says something new.
  const przypadki = [
    ['krok_dane', 1, 'Program startuje: system woła main().'],
    ['krok_dane', 2, 'Wywołanie: main() woła pokaz().'],
    ['krok_dane', 3, 'Wiersz 12 pliku main.cpp, w pokaz(): std::cout << „Start programu!”, potem dwa końce wiersza.'],
    ['krok_dane', 4, 'Wiersz 14 pliku main.cpp, w pokaz(): lista li. Program wypisał „Start programu!”, potem dwa końce wiersza.'],
    ['krok_dane', 10, 'Wiersz 16 pliku lista.cpp, w dodaj(\'B\') w węźle 1: return. Węzeł 1 dostaje literę \'B\'.'],
    ['krok_dane', 11, 'Wiersz 24 pliku lista.cpp, w dodaj(\'B\') w węźle 1: koniec bloku („}”).'],
    ['krok_dane', 12, 'Koniec wywołania dodaj(\'B\') w węźle 1; powrót do dodaj(„Bardzo dobry dzien.”) w węźle 1.'],
    ['krok_dane', 17, 'Wiersz 23 pliku lista.cpp, w dodaj(\'a\') w węźle 1: nastepna->dodaj(l). ' +
                      'Nowy węzeł 2 na stercie, węzeł 1 wskazuje na niego.'],
    ['krok_dane', 8, 'Wywołanie: dodaj(„Bardzo dobry dzien.”) w węźle 1 woła dodaj(\'B\') w węźle 1.'],
    ['krok_dane', 18, 'Węzeł 1 zawiera \'B\', więc dodaj(\'a\') woła dodaj w węźle 2.'],
    ['krok_dane', 98, 'Węzeł 5 zawiera \'z\', więc dodaj(\'o\') woła dodaj w węźle 6.'],
    ['krok_dane', 130, 'Wiersz 16 pliku lista.cpp, w dodaj(spacja) w węźle 7: return. Węzeł 7 dostaje literę spacja.'],
    ['krok_dane', 828, 'Wiersz 52 pliku lista.cpp, w wyswietl() w węźle 1: if (nastepna != nullptr). Program wypisał „B”.'],
    ['krok_dane', 921, 'Wiersz 19 pliku main.cpp, w pokaz(): if (li.sprawdz(\'n\') != 0). ' +
                       'Program wypisał koniec wiersza, potem „Szukam znaku n w liscie” i trzy kropki.'],
    ['krok_dane', 976, 'Wywołanie sprawdz(\'n\') w węźle 18 zwraca 1; powrót do sprawdz(\'n\') w węźle 17.'],
    ['krok_dane', 1012, 'Wiersz 24 pliku main.cpp, w pokaz(): std::cout << koniec wiersza. ' +
                        'Program wypisał „Znaleziono n.”, potem koniec wiersza.'],
    ['krok_dane', 1013, 'Wiersz 25 pliku main.cpp, w pokaz(): koniec bloku try („} catch (const std::bad_alloc&) {”). ' +
                        'Program wypisał koniec wiersza.'],
    ['krok_dane', 1014, 'Koniec bloku, w którym żył węzeł 1: pokaz() woła jego destruktor.'],
    ['krok_dane', 1015, 'Destruktor węzła 1 usuwa następny, węzeł 2: najpierw woła jego destruktor.'],
    ['krok_dane', 1034, 'Destruktor węzła 19 skończył; powrót do destruktora węzła 18.'],
    ['krok_dane', 1035, 'Wiersz 10 pliku lista.cpp, w destruktorze węzła 18: koniec bloku („}”). ' +
                        'Węzeł 19 zwolniony: jego pamięć wraca na stertę.'],
    ['krok_dane', 1070, 'Destruktor węzła 1 skończył; powrót do pokaz(). Węzeł 1 zniszczony: jego blok się skończył.'],
    ['krok_bez_n', 455, 'Wywołanie sprawdz(\'n\') w węźle 12 zwraca 0; powrót do sprawdz(\'n\') w węźle 11.'],
    ['krok_pusta', 8, 'Koniec wywołania dodaj() w węźle 1; powrót do pokaz().'],
    ['krok_pusta', 11, 'Wiersz 49 pliku lista.cpp, w wyswietl() w węźle 1: std::cout << „Lista jest pusta!”, potem koniec wiersza.'],
    ['krok_zero', 2, 'Wiersz 11 pliku main.cpp, w main(): std::cout << „Dodaje \'a\': ”.'],
    ['krok_zero', 19, 'Węzeł 1 zawiera \'a\', więc dodaj(0x00) woła dodaj w węźle 2.'],
    ['zdanie_utf8', 724, 'Wiersz 16 pliku lista.cpp, w dodaj(0xC5) w węźle 18: return. Węzeł 18 dostaje literę 0xC5.'],
    ['zdanie_utf8', 12, 'Koniec wywołania dodaj(\'B\') w węźle 1; powrót do dodaj(„Bardzo dobry dzień.”) w węźle 1.'],
    ['petla', 4, 'Wiersz 18 pliku main.cpp, w pokaz(): for (int r = 0; r < 2; ++r) { lista t; t.dodaj(„xyz”); }. ' +
                 'Program wypisał „Start programu!”, potem dwa końce wiersza.'],
    ['petla', 989, 'Wiersz 52 pliku lista.cpp, w wyswietl() w węźle 25: if (nastepna != nullptr). Program wypisał znak kropka.'],
  ];
  const przebiegi = new Map();
  for (const [nazwa, krok, oczekiwane] of przypadki) {
    test(`${nazwa}, step ${krok}`, () => {
      if (!przebiegi.has(nazwa)) przebiegi.set(nazwa, przebieg(nazwa));
      assert.equal(zdanie(przebiegi.get(nazwa), krok - 1), oczekiwane);
    });
  }

  test('a step that writes half a UTF-8 character says nothing of it; the next says the whole', () => {
    const p = przebieg('zdanie_utf8');
    const tekst = new TextDecoder().decode(p.wyjscie);
    const od = Buffer.byteLength(tekst.slice(0, tekst.indexOf('ń')));
    const pierwszy = p.kroki.findIndex((k) => k.wyjscie === od + 1);
    const drugi = p.kroki.findIndex((k) => k.wyjscie === od + 2);
    assert.doesNotMatch(zdanie(p, pierwszy), /wypisał/);
    assert.match(zdanie(p, drugi), / Program wypisał „ń”\.$/);
  });
});

// A recording of two functions over nodes 1 (declared) and 2 and 3 (on the
// heap), in the format the recorder writes, each step given as its fields.
function nagranie(...kroki) {
  return odczytajNagranie({
    wersja: 2, zrodla: { 'a.cpp': 'int main() {\n  x();\n}\n' }, funkcje: ['main()', 'lista::dodaj(char)'],
    wyjscie: '', kroki: kroki.map((k) => ({ zdarzenie: 'linia', plik: 'a.cpp', linia: 2, wyjscie: 0, ...k })),
  });
}
const wezel = (numer, litera, nastepny, miejsce = 'sterta', stan = 'zywy') => ({ numer, miejsce, litera, nastepny, stan });
const dodaj = (numer, znak) => ({ funkcja: 1, wezel: numer, argumenty: [{ nazwa: 'l', znak }] });
const main = { funkcja: 0, wezel: null, argumenty: [] };

describe('a step\'s sentence where no recorded run goes', () => {
  const p = nagranie(
    { zdarzenie: 'wywolanie', poloz: [main], wezly: [wezel(1, 0, null, 'stos'), wezel(2, 0x62, null)] },
    { wezly: [wezel(1, 0, 2, 'stos')] },
    { wezly: [wezel(1, 0, null, 'stos')] },
    { wezly: [wezel(3, 0x63, null)] },
    { zdarzenie: 'wywolanie', poloz: [dodaj(1, 0x78)] },
    { zdarzenie: 'wywolanie', poloz: [dodaj(2, 0x78)] },
    { wezly: [wezel(3, 0x64, null), wezel(2, 0x62, 3)] },
  );
  const przypadki = [
    [2, 'Wiersz 2 pliku a.cpp, w main(): x(). Węzeł 1 wskazuje teraz na węzeł 2.'],
    [3, 'Wiersz 2 pliku a.cpp, w main(): x(). Węzeł 1 nie wskazuje teraz na żaden węzeł.'],
    [4, 'Wiersz 2 pliku a.cpp, w main(): x(). Nowy węzeł 3 na stercie.'],
    [6, 'Węzeł 1 zawiera nic, więc dodaj(\'x\') woła dodaj w węźle 2.'],
    // A pointer to a node that the same step changes, but did not make.
    [7, 'Wiersz 2 pliku a.cpp, w dodaj(\'x\') w węźle 2: x(). Węzeł 3 dostaje literę \'d\'. ' +
        'Węzeł 2 wskazuje teraz na węzeł 3.'],
  ];
  for (const [krok, oczekiwane] of przypadki) {
    test(`step ${krok}`, () => assert.equal(zdanie(p, krok - 1), oczekiwane));
  }
});

describe('the words of a byte, a text, a frame, a node and a notice', () => {
  test('a byte: named where a voice would misread it, quoted where printable, else by value', () => {
    const bajt = lekcja('bajt');
    const znakRysunku = lekcja('znakRysunku');
    // [byte, in words, in the drawing's box]
    const przypadki = [
      [0x61, '\'a\'', 'a'], [0x20, 'spacja', '␣'], [0x2e, 'kropka', '.'], [0x22, 'cudzysłów', '"'],
      [0x2c, 'przecinek', ','], [0x21, 'wykrzyknik', '!'], [0x3f, 'pytajnik', '?'], [0x3a, 'dwukropek', ':'],
      [0x3b, 'średnik', ';'], [0x27, 'apostrof', '\''], [0x2d, 'minus', '-'], [0x28, 'nawias otwierający', '('],
      [0x29, 'nawias zamykający', ')'],
      [0x00, '0x00', '00'], [0x0a, '0x0A', '0A'], [0x7e, '\'~\'', '~'], [0x7f, '0x7F', '7F'], [0xc5, '0xC5', 'C5'],
      [0xff, '0xFF', 'FF'],
    ];
    for (const [b, slowa, rysunek] of przypadki) {
      assert.equal(bajt(b), slowa, `0x${b.toString(16)}`);
      assert.equal(znakRysunku(b), rysunek, `0x${b.toString(16)}`);
    }
  });

  test('a text: line ends counted, spaces counted, a lone mark named, a closing "..." named', () => {
    const tekstSlowami = lekcja('tekstSlowami');
    const przypadki = [
      ['Ala', '„Ala”'],
      ['\n', 'koniec wiersza'],
      ['\n\n', 'dwa końce wiersza'],
      ['\n\n\n', 'trzy końce wiersza'],
      ['\n\n\n\n', 'cztery końce wiersza'],
      ['\n\n\n\n\n', '5 końców wiersza'],
      [' ', 'spację'],
      ['   ', '3 spacji'],
      ['  b', '„  b”'],
      ['.', 'znak kropka'],
      ['Szukam...', '„Szukam” i trzy kropki'],
      ['a\n\nb ', '„a”, potem dwa końce wiersza, potem „b ”'],
      ['', ''],
    ];
    for (const [tekst, slowa] of przypadki) assert.equal(tekstSlowami(tekst), slowa, JSON.stringify(tekst));
  });

  test('a frame in the stack: its call with its arguments, and its node', () => {
    const tekstRamki = lekcja('tekstRamki');
    const napis = (tekst) => ({ nazwa: 'zdanie', napis: Buffer.from(tekst, 'utf8') });
    const przypadki = [
      [{ funkcja: 'main()', wezel: null, argumenty: [] }, 'main()'],
      [{ funkcja: 'lista::dodaj(char)', wezel: 4, argumenty: [{ nazwa: 'l', znak: 0x64 }] }, 'dodaj(\'d\'), węzeł 4'],
      [{ funkcja: 'lista::dodaj(char const*)', wezel: 1, argumenty: [napis('Dzień.')] }, 'dodaj(„Dzień.”), węzeł 1'],
      [{ funkcja: 'lista::~lista()', wezel: 2, argumenty: [] }, 'destruktor, węzeł 2'],
      [{ funkcja: 'f(int)', wezel: null, argumenty: [{ nazwa: 'n', tekst: '7' }] }, 'f(7)'],
      [{ funkcja: 'g(int, char)', wezel: null, argumenty: [{ nazwa: 'n', tekst: '7' }, { nazwa: 'l', znak: 0x3f }] },
       'g(7, pytajnik)'],
    ];
    for (const [ramka, tekst] of przypadki) assert.equal(tekstRamki(ramka), tekst);
  });

  test('a node in the list: where it lives, its letter, its successor, its end, a change', () => {
    const opisWezla = lekcja('opisWezla');
    assert.equal(opisWezla(wezel(1, 0x42, 2, 'stos'), false), 'węzeł 1, na stosie, \'B\', następny: węzeł 2');
    assert.equal(opisWezla(wezel(2, 0, null), true), 'węzeł 2, na stercie, pusty, bez następnego, zmiana w tym kroku');
    assert.equal(opisWezla(wezel(3, 0x2e, null, 'sterta', 'zwolniony'), false),
                 'węzeł 3, na stercie, kropka, bez następnego, zwolniony');
    assert.equal(opisWezla(wezel(1, 0x42, null, 'stos', 'zniszczony'), false),
                 'węzeł 1, na stosie, \'B\', bez następnego, zniszczony');
  });

  test('the step\'s number, and a notice quoting 80 characters at most', () => {
    assert.equal(lekcja('krokZ(47, 1076)'), 'Krok 47 z 1076');
    const przytnij = lekcja('przytnij');
    assert.equal(przytnij('x'.repeat(80)), 'x'.repeat(80));
    assert.equal(przytnij('x'.repeat(81)), `${'x'.repeat(79)}…`);
    // Counted in characters, not in UTF-16 units.
    assert.equal(przytnij('😀'.repeat(80)), '😀'.repeat(80));
    assert.equal(lekcja('uwagi.brakPliku("krok_n.js")'), 'Nie udało się wczytać pliku krok_n.js.');
    assert.equal(lekcja('uwagi.uszkodzony("krok_n.js")'), 'Nagranie w pliku krok_n.js jest uszkodzone.');
    assert.equal(lekcja('uwagi.odtwarzanie'), 'Odtwarzanie: przycisk Zatrzymaj je zatrzymuje.');
  });
});
