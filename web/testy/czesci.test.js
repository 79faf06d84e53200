// The lesson's parts against krok/czesci.json, which names what each gives
// and takes: the list must say what the code does, and the parts, joined in
// its order, must share one global scope without a clash or a loop.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { web, czesci, zewnetrzne, nazwyWKodzie, dostepne } = require('../budowa/czesci');

const wKodzie = czesci.map(({ plik }) => nazwyWKodzie(fs.readFileSync(path.join(web, plik), 'utf8')));
const posortowane = (nazwy) => [...nazwy].sort();

test('each part takes exactly the names the list says, and gives each name it lists', () => {
  for (const [i, { plik, daje, bierze }] of czesci.entries()) {
    assert.deepEqual(posortowane(wKodzie[i].bierze), posortowane(bierze), `${plik} takes`);
    assert.deepEqual(daje.filter((n) => !wKodzie[i].daje.includes(n)), [], `${plik} gives names it does not declare`);
  }
});

test('a part takes only what the parts before it give, or the page\'s other files', () => {
  for (const [i, { plik, bierze }] of czesci.entries()) {
    const jest = new Set(dostepne(i));
    assert.deepEqual(bierze.filter((n) => !jest.has(n)), [], `${plik} takes from a later part, or from none`);
  }
});

test('what a part gives, a later part takes; each other file\'s name is taken', () => {
  for (const [i, { plik, daje }] of czesci.entries()) {
    const pozniej = new Set(czesci.slice(i + 1).flatMap((c) => c.bierze));
    assert.deepEqual(daje.filter((n) => !pozniej.has(n)), [], `${plik} gives names no later part takes`);
  }
  const wziete = new Set(czesci.flatMap((c) => c.bierze));
  assert.deepEqual(Object.keys(zewnetrzne).filter((n) => !wziete.has(n)), []);
});

test('no two parts declare the same name in the joined script', () => {
  const czyje = new Map();
  for (const [i, { plik }] of czesci.entries()) {
    for (const nazwa of wKodzie[i].daje) {
      assert.ok(!czyje.has(nazwa), `${nazwa}: declared by ${czyje.get(nazwa)} and ${plik}`);
      assert.ok(!(nazwa in zewnetrzne), `${nazwa}: declared by ${plik} and given by ${zewnetrzne[nazwa]}`);
      czyje.set(nazwa, plik);
    }
  }
});
