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
    ['krok_dane', 18, 'Węzeł 1 zawiera literę \'B\', więc dodaj(\'a\') woła dodaj w węźle 2.'],
    ['krok_dane', 98, 'Węzeł 5 zawiera literę \'z\', więc dodaj(\'o\') woła dodaj w węźle 6.'],
    ['krok_dane', 130, 'Wiersz 16 pliku lista.cpp, w dodaj(spacja) w węźle 7: return. Węzeł 7 dostaje spację.'],
    ['krok_dane', 828, 'Wiersz 52 pliku lista.cpp, w wyswietl() w węźle 1: if (nastepna różne od nullptr). Program wypisał „B”.'],
    ['krok_dane', 921, 'Wiersz 19 pliku main.cpp, w pokaz(): if (li.sprawdz(\'n\') różne od 0). ' +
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
    ['krok_inne', 455, 'Wywołanie sprawdz(\'n\') w węźle 12 zwraca 0; powrót do sprawdz(\'n\') w węźle 11.'],
    ['krok_pusta', 8, 'Koniec wywołania dodaj(pusty napis) w węźle 1; powrót do pokaz().'],
    ['krok_pusta', 11, 'Wiersz 49 pliku lista.cpp, w wyswietl() w węźle 1: std::cout << „Lista jest pusta!”, potem koniec wiersza.'],
    ['krok_zero', 2, 'Wiersz 11 pliku main.cpp, w main(): std::cout << „Dodaje \'a\': ”.'],
    // The character 0 as the stack says it, not as the code writes it.
    ['krok_zero', 14, 'Wiersz 15 pliku main.cpp, w main(): li.dodaj(0x00). ' +
                      'Program wypisał koniec wiersza, potem „Dodaje znak 0: ”.'],
    ['krok_zero', 19, 'Węzeł 1 zawiera literę \'a\', więc dodaj(0x00) woła dodaj w węźle 2.'],
    ['zdanie_utf8', 724, 'Wiersz 16 pliku lista.cpp, w dodaj(0xC5) w węźle 18: return. Węzeł 18 dostaje znak 0xC5.'],
    ['zdanie_utf8', 12, 'Koniec wywołania dodaj(\'B\') w węźle 1; powrót do dodaj(„Bardzo dobry dzień.”) w węźle 1.'],
    ['petla', 4, 'Wiersz 18 pliku main.cpp, w pokaz(): for (int r = 0; r < 2; ++r) { lista t; t.dodaj(„xyz”); }. ' +
                 'Program wypisał „Start programu!”, potem dwa końce wiersza.'],
    ['petla', 989, 'Wiersz 52 pliku lista.cpp, w wyswietl() w węźle 25: if (nastepna różne od nullptr). Program wypisał znak kropka.'],
  ];
  const przebiegi = new Map();
  for (const [nazwa, krok, oczekiwane] of przypadki) {
    test(`${nazwa}, step ${krok}`, () => {
      if (!przebiegi.has(nazwa)) przebiegi.set(nazwa, przebieg(nazwa));
      assert.equal(zdanie(przebiegi.get(nazwa), krok - 1), oczekiwane);
    });
  }

  test('a step that writes half a UTF-8 character names its byte; the next says the whole', () => {
    const p = przebieg('zdanie_utf8');
    const tekst = new TextDecoder().decode(p.wyjscie);
    const od = Buffer.byteLength(tekst.slice(0, tekst.indexOf('ń')));
    const pierwszy = p.kroki.findIndex((k) => k.wyjscie === od + 1);
    const drugi = p.kroki.findIndex((k) => k.wyjscie === od + 2);
    assert.match(zdanie(p, pierwszy),
                 / Program wypisał bajt 0xC5, początek znaku, który terminal pokaże, gdy dostanie jego resztę\.$/);
    assert.match(zdanie(p, drugi), / Program wypisał „ń”\.$/);
  });
});

// A recording of two functions over nodes 1 (declared) and 2 and 3 (on the
// heap), in the format the recorder writes, each step given as its fields;
// wyjscie its output, a byte a character. Line 4 of its source is code that
// the narration words.
function nagranieZ(wyjscie, kroki) {
  return odczytajNagranie({
    wersja: 4, nagrywacz: 'gdb', nazwa: 'a', zrodla: { 'a.cpp': 'int main() {\n  x();\n}\nif (p != q) f(\'\\0\', \' \', "a != \'.\'");\n' },
    funkcje: ['main()', 'lista::dodaj(char)'],
    wyjscie, kroki: kroki.map((k) => ({ zdarzenie: 'linia', plik: 'a.cpp', linia: 2, wyjscie: 0, ...k })),
  });
}
const nagranie = (...kroki) => nagranieZ('', kroki);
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
    [6, 'Węzeł 1 jest pusty, więc dodaj(\'x\') woła dodaj w węźle 2.'],
    // A pointer to a node that the same step changes, but did not make.
    [7, 'Wiersz 2 pliku a.cpp, w dodaj(\'x\') w węźle 2: x(). Węzeł 3 dostaje literę \'d\'. ' +
        'Węzeł 2 wskazuje teraz na węzeł 3.'],
  ];
  for (const [krok, oczekiwane] of przypadki) {
    test(`step ${krok}`, () => assert.equal(zdanie(p, krok - 1), oczekiwane));
  }

  test('a line\'s character literals said as bytes, and its "!=" in words, but not in a string literal', () => {
    const q = nagranie({ zdarzenie: 'wywolanie', poloz: [main] }, { linia: 4 });
    assert.equal(zdanie(q, 1), 'Wiersz 4 pliku a.cpp, w main(): if (p różne od q) f(0x00, spacja, „a != \'.\'”).');
  });

  test('what a step wrote: the text the terminal shows, and by value the bytes it shows nothing for', () => {
    // 'A', an invalid byte and DEL, 'B', a four-byte character over two
    // steps, a right-to-left override and a line end.
    const wyjscie = Buffer.from([0x41, 0xff, 0x7f, 0x42, 0xf0, 0x9f, 0x98, 0x80, 0xe2, 0x80, 0xae, 0x0a]);
    const q = nagranieZ(wyjscie.toString('latin1'), [{ zdarzenie: 'wywolanie', poloz: [main] },
      ...[1, 3, 4, 7, 8, 12].map((ile) => ({ wyjscie: ile }))]);
    const wypisal = (krok) => zdanie(q, krok).replace(/^.*? Program wypisał /, '');
    assert.deepEqual([1, 2, 3, 4, 5, 6].map(wypisal), [
      '„A”.',
      'bajty 0xFF 0x7F, których terminal nie pokazuje.',
      '„B”.',
      'bajty 0xF0 0x9F 0x98, początek znaku, który terminal pokaże, gdy dostanie jego resztę.',
      '„😀”.',
      'bajty 0xE2 0x80 0xAE, których terminal nie pokazuje, potem koniec wiersza.',
    ]);
    // The output's text as a screen reader reads it: what is not shown, by
    // value; the character not yet whole, not at all.
    const wyjscieDo = lekcja('wyjscieDo');
    assert.equal(wyjscieDo(q, 7), 'A\\xff\\x7fB');
    assert.equal(wyjscieDo(q, 12), 'A\\xff\\x7fB😀\\xe2\\x80\\xae\n');
  });
});

describe('the words of a byte, a text, a frame, a node and a notice', () => {
  test('a byte in each case a sentence needs: named where a voice would misread it, else quoted or by value', () => {
    const bajt = lekcja('bajt');
    const znakRysunku = lekcja('znakRysunku');
    // [byte, alone (mianownik), taken (biernik), after "nie" (dopełniacz), in the drawing's box]
    const przypadki = [
      [0x61, '\'a\'', 'literę \'a\'', 'litery \'a\'', 'a'],
      [0x42, '\'B\'', 'literę \'B\'', 'litery \'B\'', 'B'],
      [0x37, '\'7\'', 'znak \'7\'', 'znaku \'7\'', '7'],
      [0x7e, '\'~\'', 'znak \'~\'', 'znaku \'~\'', '~'],
      [0x20, 'spacja', 'spację', 'spacji', '␣'],
      [0x2e, 'kropka', 'kropkę', 'kropki', '.'],
      [0x2c, 'przecinek', 'przecinek', 'przecinka', ','],
      [0x21, 'wykrzyknik', 'wykrzyknik', 'wykrzyknika', '!'],
      [0x3f, 'pytajnik', 'pytajnik', 'pytajnika', '?'],
      [0x3a, 'dwukropek', 'dwukropek', 'dwukropka', ':'],
      [0x3b, 'średnik', 'średnik', 'średnika', ';'],
      [0x27, 'apostrof', 'apostrof', 'apostrofu', '\''],
      [0x22, 'cudzysłów', 'cudzysłów', 'cudzysłowu', '"'],
      [0x2d, 'minus', 'minus', 'minusa', '-'],
      [0x28, 'nawias otwierający', 'nawias otwierający', 'nawiasu otwierającego', '('],
      [0x29, 'nawias zamykający', 'nawias zamykający', 'nawiasu zamykającego', ')'],
      [0x00, '0x00', 'znak 0x00', 'znaku 0x00', '00'],
      [0x0a, '0x0A', 'znak 0x0A', 'znaku 0x0A', '0A'],
      [0x7f, '0x7F', 'znak 0x7F', 'znaku 0x7F', '7F'],
      [0xc5, '0xC5', 'znak 0xC5', 'znaku 0xC5', 'C5'],
      [0xff, '0xFF', 'znak 0xFF', 'znaku 0xFF', 'FF'],
    ];
    for (const [b, mianownik, biernik, dopelniacz, rysunek] of przypadki) {
      const nazwa = `0x${b.toString(16)}`;
      assert.deepEqual([bajt(b), bajt(b, lekcja('BIERNIK')), bajt(b, lekcja('DOPELNIACZ'))],
                       [mianownik, biernik, dopelniacz], nazwa);
      assert.equal(znakRysunku(b), rysunek, nazwa);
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
      ['\n'.repeat(23), '23 końce wiersza'],
      [' ', 'spację'],
      ['   ', 'trzy spacje'],
      [' '.repeat(5), '5 spacji'],
      [' '.repeat(12), '12 spacji'],
      [' '.repeat(22), '22 spacje'],
      ['  b', '„  b”'],
      ['.', 'znak kropka'],
      ['Szukam...', '„Szukam” i trzy kropki'],
      ['a\n\nb ', '„a”, potem dwa końce wiersza, potem „b ”'],
      ['', 'pusty napis'],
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
      // A text as the call had it: none, spaces alone, and by value what
      // would reorder, hide or not be a character.
      [{ funkcja: 'lista::dodaj(char const*)', wezel: 1, argumenty: [napis('')] }, 'dodaj(pusty napis), węzeł 1'],
      [{ funkcja: 'lista::dodaj(char const*)', wezel: 1, argumenty: [napis('   ')] }, 'dodaj(trzy spacje), węzeł 1'],
      [{ funkcja: 'lista::dodaj(char const*)', wezel: 1, argumenty: [napis('ab\u202e("x\u0085y')] },
       'dodaj(„ab\\xe2\\x80\\xae("x\\xc2\\x85y”), węzeł 1'],
      [{ funkcja: 'lista::dodaj(char const*)', wezel: 1,
         argumenty: [{ nazwa: 'l', napis: Uint8Array.of(0x61, 0xff, 0xc5) }] }, 'dodaj(„a\\xff\\xc5”), węzeł 1'],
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
