// The lesson's questions under node: the question asked before a step of a
// recorded run, whole (what it asks, its choices in order, the right one and
// why), read from the run's later steps; and no question where none fits.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, test } = require('node:test');
const { odczytajNagranie } = require('../krok/nagranie');
const { czesciLekcji, nagranieZPliku } = require('./przyrzady');

const lekcja = czesciLekcji('krok/slowa.js', 'krok/pytania.js');
const pytanieKroku = lekcja('pytanieKroku');
const przebiegi = new Map();
function przebieg(nazwa) {
  if (!przebiegi.has(nazwa)) {
    przebiegi.set(nazwa, odczytajNagranie(nagranieZPliku(path.join(process.env.NAGRANIA, `${nazwa}.js`))));
  }
  return przebiegi.get(nazwa);
}
// The question before step krok (from 1), as plain data.
const pytanie = (nazwa, krok) => {
  const p = pytanieKroku(przebieg(nazwa), krok - 1);
  return p && JSON.parse(JSON.stringify(p));
};
const wezel1 = (litera) => ['1', `węzeł 1 (${litera}, na stosie)`];
const nowy = ['nowy', 'nowy węzeł na końcu listy'];

describe('the question before a step', () => {
  // [run, step from 1, what it asks, its choices, the right one, why]
  const przypadki = [
    ['krok_dane', 8, 'Pytanie: który węzeł przyjmie literę \'B\'?', [wezel1('pusty'), nowy], '1',
     'węzeł 1 był pusty, więc przyjmuje literę \'B\''],
    ['krok_dane', 14, 'Pytanie: który węzeł przyjmie literę \'a\'?', [wezel1('\'B\''), nowy], 'nowy',
     'wszystkie węzły były zajęte, więc na końcu listy powstał nowy węzeł 2 i on przyjmuje literę \'a\''],
    // The list's first node and the two last, and a new one.
    ['krok_dane', 109, 'Pytanie: który węzeł przyjmie spację?',
     [wezel1('\'B\''), ['5', 'węzeł 5 (\'z\')'], ['6', 'węzeł 6 (\'o\')'], nowy], 'nowy',
     'wszystkie węzły były zajęte, więc na końcu listy powstał nowy węzeł 7 i on przyjmuje spację'],
    ['krok_dane', 922, 'Pytanie: co zwróci to wywołanie, sprawdz(\'n\')?', [['0', '0'], ['1', '1']], '1',
     'węzeł 18 zawiera literę \'n\', więc sprawdz(\'n\') zwraca 1'],
    // Asked as the list's end starts the chain of destructors: no step
    // before it names the node freed first.
    ['krok_dane', 1014, 'Pytanie: który węzeł zostanie zwolniony jako pierwszy?',
     [wezel1('\'B\''), ['2', 'węzeł 2 (\'a\')'], ['18', 'węzeł 18 (\'n\')'], ['19', 'węzeł 19 (kropka)']], '19',
     'destruktor węzła 18 zwalnia swój następny węzeł, 19, gdy destruktor węzła 19 skończył'],
    ['krok_inne', 418, 'Pytanie: co zwróci to wywołanie, sprawdz(\'n\')?', [['0', '0'], ['1', '1']], '0',
     'żaden węzeł nie zawiera litery \'n\', a węzeł 12 nie ma następnego, więc sprawdz(\'n\') zwraca 0'],
    ['krok_pusta', 16, 'Pytanie: co zwróci to wywołanie, sprawdz(\'n\')?', [['0', '0'], ['1', '1']], '0',
     'żaden węzeł nie zawiera litery \'n\', a węzeł 1 nie ma następnego, więc sprawdz(\'n\') zwraca 0'],
    ['krok_n', 22, 'Pytanie: co zwróci to wywołanie, sprawdz(\'n\')?', [['0', '0'], ['1', '1']], '1',
     'węzeł 1 zawiera literę \'n\', więc sprawdz(\'n\') zwraca 1'],
    ['krok_zero', 15, 'Pytanie: który węzeł przyjmie znak 0x00?', [wezel1('\'a\''), nowy], 'nowy',
     'wszystkie węzły były zajęte, więc na końcu listy powstał nowy węzeł 2 i on przyjmuje znak 0x00'],
    ['krok_zero', 36, 'Pytanie: który węzeł przyjmie znak 0x00?', [wezel1('\'a\''), ['2', 'węzeł 2 (pusty)'], nowy], '2',
     'węzły przed nim były zajęte, a węzeł 2 pusty, więc przyjmuje znak 0x00'],
    ['krok_zero', 76, 'Pytanie: który węzeł zostanie zwolniony jako pierwszy?', [wezel1('\'a\''), ['2', 'węzeł 2 (\'b\')']], '2',
     'destruktor węzła 1 zwalnia swój następny węzeł, 2, gdy destruktor węzła 2 skończył'],
  ];
  for (const [nazwa, krok, tresc, wybory, poprawna, dlaczego] of przypadki) {
    test(`${nazwa}, step ${krok}`, () => {
      assert.deepEqual(pytanie(nazwa, krok), { tresc, wybory, poprawna, dlaczego });
    });
  }

  // Over every step of every run: before each call of dodaj(char) or
  // sprawdz(char) from another function, and before each call of a
  // destructor from elsewhere that frees a node before its caller goes on;
  // before no other.
  const zPytaniem = (p) => p.kroki.map((_, j) => j + 1).filter((n) => pytanieKroku(p, n - 1));
  const zwalnia = (k) => k.zmiany.some(([b, w]) => b?.stan === 'zywy' && w.stan === 'zwolniony');
  const wywolaniaIZwolnienia = (p) => p.kroki.map((k, j) => [k, j]).filter(([k, j]) => {
    const [ramka, wolajacy] = k.stos;
    if (k.zdarzenie !== 'wywolanie' || !wolajacy || wolajacy.funkcja === ramka.funkcja) return false;
    if (['lista::dodaj(char)', 'lista::sprawdz(char) const'].includes(ramka.funkcja)) return true;
    if (ramka.funkcja !== 'lista::~lista()') return false;
    const powrot = p.kroki.findIndex((l, i) => i > j && l.stos.length < k.stos.length);
    return p.kroki.slice(j, powrot + 1).some(zwalnia);
  }).map(([, j]) => j + 1);
  for (const nazwa of ['krok_dane', 'krok_inne', 'krok_pusta', 'krok_n', 'krok_zero', 'zdanie_utf8', 'petla']) {
    test(`${nazwa}: a question before each call on a character from elsewhere and each chain of frees, and no other`,
         () => assert.deepEqual(zPytaniem(przebieg(nazwa)), wywolaniaIZwolnienia(przebieg(nazwa))));
  }
  test('the runs of few steps, by their steps', () => {
    assert.deepEqual(zPytaniem(przebieg('krok_pusta')), [16]);
    assert.deepEqual(zPytaniem(przebieg('krok_n')), [8, 22]);
    assert.deepEqual(zPytaniem(przebieg('krok_zero')), [4, 15, 36, 56, 76]);
  });

  test('none before the first step, a line, a call with no character, a return, a destructor called by ' +
       'another, or the destructor of a list that frees nothing', () => {
    const pierwszy = (nazwa, warunek) => przebieg(nazwa).kroki.findIndex((k, i) => i > 0 && warunek(k)) + 1;
    const destruktor = (k) => k.zdarzenie === 'wywolanie' && k.stos[0].funkcja === 'lista::~lista()';
    for (const [nazwa, krok] of [
      ['krok_dane', 1], ['krok_dane', 3],
      ['krok_dane', pierwszy('krok_dane', (k) => k.zdarzenie === 'wywolanie' && k.stos[0].funkcja === 'pokaz()')],
      ['krok_dane', pierwszy('krok_dane', (k) => k.zdarzenie === 'powrot')],
      ['krok_dane', pierwszy('krok_dane', (k) => destruktor(k) && k.stos[1].funkcja === 'lista::~lista()')],
      ['krok_n', pierwszy('krok_n', destruktor)],
    ]) {
      assert.equal(pytanie(nazwa, krok), null, `${nazwa}, step ${krok}`);
    }
  });
});

describe('the words of an answer', () => {
  test('the verdict, right or wrong, and the notice when nothing is chosen', () => {
    assert.equal(lekcja('slowaPytan.dobrze("węzeł 1 był pusty")'), 'Dobrze: węzeł 1 był pusty.');
    assert.equal(lekcja('slowaPytan.nie("węzeł 2 (\'a\')", "węzeł 2 był pusty")'),
                 'Nie, to węzeł 2 (\'a\'): węzeł 2 był pusty.');
    assert.equal(lekcja('slowaPytan.bezWyboru'), 'Wybierz jedną z odpowiedzi.');
  });
});
