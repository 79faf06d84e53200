// The lesson's recording against what the program must do, fact by fact; and
// each fact's check against a copy of the recording broken in the way it
// guards, which it must refuse.
// Usage: NAGRANIE=krok_dane.js node --test nagranie.test.js
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const vm = require('node:vm');
const { piecLiniiTekst } = require('./przyrzady');

const kontekst = {};
vm.runInNewContext(fs.readFileSync(process.env.NAGRANIE, 'utf8'), kontekst);
// Made of this realm's arrays and objects, which deepEqual compares.
const nagranie = JSON.parse(JSON.stringify(kontekst.nagranie));
// Each frame names its function by its number in the list of functions.
for (const krok of nagranie.kroki) {
  for (const ramka of krok.z ? [...krok.stos, krok.z] : krok.stos) ramka[0] = nagranie.funkcje[ramka[0]];
}

// Which node each frame of a step runs on, counted for a function.
const ramki = (krok, funkcja) => krok.stos.filter(([f]) => f === funkcja);
const wywolania = (dane, funkcja) => dane.kroki.filter((k) => k.zdarzenie === 'wywolanie' && k.stos[0][0] === funkcja);
const zwolnienia = (dane) => dane.kroki.flatMap((k) => k.zwolnione ?? []);
const zakres = (od, doN) => Array.from({ length: doN - od + 1 }, (_, i) => od + i);
const kopia = () => JSON.parse(JSON.stringify(nagranie));

const fakty = [
  {
    fakt: '18 allocations, numbered 2 to 19 in the order made',
    sprawdz: (d) => assert.deepEqual(d.kroki.flatMap((k) => k.przydzielone ?? []), zakres(2, 19)),
    psuj: (d) => { delete d.kroki.find((k) => k.przydzielone?.[0] === 7).przydzielone; },
  },
  {
    fakt: 'at most 19 dodaj(char) frames at once, and 19 reached',
    sprawdz: (d) => assert.equal(Math.max(...d.kroki.map((k) => ramki(k, 'lista::dodaj(char)').length)), 19),
    psuj: (d) => {
      const k = d.kroki.find((s) => ramki(s, 'lista::dodaj(char)').length === 19);
      k.stos.unshift(['lista::dodaj(char)', 19, "'.'"]);
    },
  },
  {
    fakt: "sprawdz('n') is called 18 times and returns 1 from node 18, through every caller",
    sprawdz: (d) => {
      assert.deepEqual(wywolania(d, 'lista::sprawdz(char) const').map((k) => [k.stos[0][1], k.stos[0][2]]),
                       zakres(1, 18).map((n) => [n, "'n'"]));
      const powroty = d.kroki.filter((k) => k.zdarzenie === 'powrot' && k.z[0] === 'lista::sprawdz(char) const');
      assert.deepEqual(powroty.map((k) => [k.z[1], k.wartosc]), zakres(1, 18).reverse().map((n) => [n, '1']));
    },
    psuj: (d) => {
      d.kroki.find((k) => k.zdarzenie === 'powrot' && k.z[0] === 'lista::sprawdz(char) const' && k.z[1] === 18)
        .wartosc = '0';
    },
  },
  {
    fakt: 'wyswietl runs on nodes 1 to 19, in order',
    sprawdz: (d) => assert.deepEqual(wywolania(d, 'lista::wyswietl() const').map((k) => k.stos[0][1]), zakres(1, 19)),
    psuj: (d) => {
      const [a, b] = wywolania(d, 'lista::wyswietl() const').slice(4, 6);
      [a.stos[0][1], b.stos[0][1]] = [b.stos[0][1], a.stos[0][1]];
    },
  },
  {
    fakt: 'the destructor frees node 19 first and node 2 last, each after its successor, once its destructor ran',
    sprawdz: (d) => {
      assert.deepEqual(zwolnienia(d), zakres(2, 19).reverse());
      for (const [i, krok] of d.kroki.entries()) {
        for (const n of krok.zwolnione ?? []) {
          // Its own destructor has returned, and its successor is already freed.
          const powrot = d.kroki.findIndex((k) => k.zdarzenie === 'powrot' && k.z[0] === 'lista::~lista()' && k.z[1] === n);
          assert.ok(powrot !== -1 && powrot < i, `node ${n} freed before its destructor returned`);
          const nastepny = krok.wezly.find((w) => w[0] === n)[2];
          assert.ok(nastepny === null || krok.wezly.find((w) => w[0] === nastepny)[3], `node ${n} freed before ${nastepny}`);
        }
      }
    },
    psuj: (d) => {
      const [a, b] = d.kroki.filter((k) => k.zwolnione).slice(3, 5);
      [a.zwolnione, b.zwolnione] = [b.zwolnione, a.zwolnione];
    },
  },
  {
    fakt: 'no node is run on, nor changes, after it is freed',
    sprawdz: (d) => {
      const zwolnione = new Map();
      for (const krok of d.kroki) {
        for (const ramka of krok.stos) assert.ok(!zwolnione.has(ramka[1]), `${ramka[0]} on freed node ${ramka[1]}`);
        for (const w of krok.wezly) {
          if (zwolnione.has(w[0])) assert.deepEqual(w, zwolnione.get(w[0]), `freed node ${w[0]} changed`);
          else if (w[3]) zwolnione.set(w[0], w);
        }
      }
      assert.equal(zwolnione.size, 18);
    },
    psuj: (d) => {
      const i = d.kroki.findIndex((k) => k.zwolnione?.includes(19));
      d.kroki[i + 1].stos.unshift(['lista::wyswietl() const', 19, '']);
    },
  },
  {
    fakt: "the last step's output is the five lines, byte for byte",
    sprawdz: (d) => assert.equal(d.wyjscie.slice(0, d.kroki.at(-1).wyjscie), piecLiniiTekst),
    psuj: (d) => { d.wyjscie = d.wyjscie.replace('dzien', 'dzień'); },
  },
  {
    fakt: 'each character that wyswietl writes comes at a step of its own',
    sprawdz: (d) => {
      const przyrosty = d.kroki.filter((k) => ramki(k, 'lista::wyswietl() const').length)
        .map((k, i, t) => (i ? k.wyjscie - t[i - 1].wyjscie : 0)).filter(Boolean);
      assert.deepEqual(przyrosty, Array(19).fill(1));
    },
    // The 5th and 6th characters written at one step.
    psuj: (d) => {
      const k = d.kroki.filter((s) => ramki(s, 'lista::wyswietl() const').length);
      const rosnie = k.map((s, i) => (i && s.wyjscie > k[i - 1].wyjscie ? i : 0)).filter(Boolean);
      for (let i = rosnie[4]; i < rosnie[5]; ++i) k[i].wyjscie += 1;
    },
  },
];

for (const { fakt, sprawdz, psuj } of fakty) {
  test(fakt, () => sprawdz(nagranie));
  test(`${fakt}: refused on a broken copy`, () => {
    const zepsute = kopia();
    psuj(zepsute);
    assert.throws(() => sprawdz(zepsute), assert.AssertionError);
  });
}

// Every step is the project's own: a line of a shown source, the innermost
// frame one of the program's functions, the output never shrinking.
test('every step lies in the shown sources, with a stack, and the output only grows', () => {
  let przedtem = 0;
  for (const krok of nagranie.kroki) {
    const wiersze = nagranie.zrodla[krok.plik]?.split('\n');
    assert.ok(wiersze && krok.linia >= 1 && krok.linia <= wiersze.length, `${krok.plik}:${krok.linia}`);
    assert.equal(krok.stos.at(-1)[0], 'main()');
    assert.ok(krok.wyjscie >= przedtem);
    przedtem = krok.wyjscie;
  }
});
