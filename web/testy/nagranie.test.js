// The lesson's recordings, as the lesson's own reader decodes them, against
// what the program must do: every count derived from the run's sentence and
// the letter searched for, each fact also against a copy broken in the way it
// guards, which it must refuse.
// Usage: NAGRANIA=<the recorder's build folder> node --test nagranie.test.js
'use strict';

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { rozpakujNagranie, odczytajNagranie, BladNagrania } = require('../krok/nagranie');
const { globalSkryptu, nagranieZPliku, piecLiniiTekst } = require('./przyrzady');

const bajty = (tekst) => [...Buffer.from(tekst, 'utf8')];
const zakres = (od, doN) => Array.from({ length: Math.max(0, doN - od + 1) }, (_, i) => od + i);
const n = 'n'.charCodeAt(0);

// The sentence that main.cpp, as the recording shows it, hands to li.dodaj.
function zdanieZrodla(zrodla) {
  const literal = /li\.dodaj\(("(?:[^"\\]|\\.)*")\);/.exec(zrodla['main.cpp'])[1];
  return bajty(JSON.parse(literal));
}

// The letters of the chain that adding the bytes dodane to an empty list
// gives, by the rules that lista.h states: each byte goes into the first
// empty node (one holding 0), or into a node appended when there is none.
function wedlugRegul(dodane) {
  const litery = [0];
  for (const bajt of dodane) {
    const pusty = litery.indexOf(0);
    if (pusty === -1) litery.push(bajt);
    else litery[pusty] = bajt;
  }
  return litery;
}

// What wyswietl writes for a chain: each letter, and for an empty node its
// line.
const pustaLista = bajty('Lista jest pusta!\n');
const wypisane = (litery) => litery.flatMap((l) => (l ? [l] : pustaLista));

// What the program writes for a sentence: the five lines' frame around the
// list it writes.
function wyjscieProgramu(zdanie) {
  const [start, reszta] = piecLiniiTekst.split('Bardzo dobry dzien.');
  const tekst = Buffer.concat([Buffer.from(start, 'latin1'), Buffer.from(wypisane(wedlugRegul(zdanie))),
                               Buffer.from(reszta, 'latin1')]);
  return zdanie.includes(n) ? tekst : Buffer.from(tekst.toString('latin1').replace('Znaleziono n.', 'Nie ma n.'), 'latin1');
}

const ramki = (krok, funkcja) => krok.stos.filter((r) => r.funkcja === funkcja);
const wywolania = (d, funkcja) => d.kroki.filter((k) => k.zdarzenie === 'wywolanie' && k.stos[0].funkcja === funkcja);
const powroty = (d, funkcja) => d.kroki.filter((k) => k.zdarzenie === 'powrot' && k.z.funkcja === funkcja);
const stanWezla = (krok, numer) => krok.wezly.find((w) => w.numer === numer);
// The letters of the chain from node 1 at a step.
function lancuch(krok) {
  const litery = [];
  for (let w = stanWezla(krok, 1); w; w = w.nastepny === null ? null : stanWezla(krok, w.nastepny)) {
    litery.push(w.litera);
  }
  return litery;
}

// Each node's number once it has left this state, in the order they did.
const konce = (d, stan) => d.kroki.flatMap((k) => k.zmiany.filter(([b, j]) => b?.stan === 'zywy' && j.stan === stan)
  .map(([, j]) => j.numer));
const DODAJ = 'lista::dodaj(char)';
const SPRAWDZ = 'lista::sprawdz(char) const';
const WYSWIETL = 'lista::wyswietl() const';
const DESTRUKTOR = 'lista::~lista()';

// A definition's line as the recording names its function: "int
// lista::dodaj(const char* l) {" is "lista::dodaj(const char*)".
function sygnatura(wiersz) {
  const [, nazwa, parametry, stala] = /([\w:~]+)\(([^)]*)\)( const)? \{$/.exec(wiersz) ?? [];
  if (!nazwa) return null;
  const typy = parametry.split(',').map((p) => p.trim().replace(/\s*\w+$/, '')).filter(Boolean);
  return `${nazwa}(${typy.join(', ')})${stala ?? ''}`;
}

// The line of a function's definition in its source, found by its
// signature, and the next definition's: where its lines must lie.
function liniaDefinicji(zrodla, plik, funkcja) {
  const wiersze = zrodla[plik].split('\n');
  const definicje = wiersze.map((w, i) => (/^\S.*\)( const)? \{$/.test(w) ? i + 1 : 0)).filter(Boolean);
  const od = definicje.find((i) => sygnatura(wiersze[i - 1]) === funkcja.replace(/^.*?(?=\w+::|\w+\()/, ''));
  return [od, definicje.find((i) => i > od) ?? wiersze.length + 1];
}

// Facts of every run: what the lesson draws is a state the run could have.
const faktyKazdego = [
  {
    fakt: 'every step stops on a line of code inside the function it is in',
    sprawdz: (d) => {
      for (const [i, k] of d.kroki.entries()) {
        const wiersz = d.zrodla[k.plik].split('\n')[k.linia - 1].trim();
        assert.ok(wiersz !== '' && !wiersz.startsWith('//'), `step ${i + 1}: ${k.plik}:${k.linia} "${wiersz}"`);
        const [od, doN] = liniaDefinicji(d.zrodla, k.plik, k.stos[0].funkcja);
        assert.ok(od && k.linia >= od && k.linia < doN, `step ${i + 1}: ${k.stos[0].funkcja} at ${k.plik}:${k.linia}`);
      }
    },
    psuj: (d) => { for (const k of d.kroki) k.linia += 1; },
  },
  {
    fakt: 'no call runs on a node that is freed or ended',
    sprawdz: (d) => {
      for (const [i, k] of d.kroki.entries()) {
        for (const r of k.stos) {
          if (r.wezel !== null && r.funkcja !== DESTRUKTOR) {
            assert.equal(stanWezla(k, r.wezel).stan, 'zywy', `step ${i + 1}: ${r.funkcja} on node ${r.wezel}`);
          }
        }
      }
    },
    psuj: (d) => {
      const konczy = (k) => [...konce({ kroki: [k] }, 'zwolniony'), ...konce({ kroki: [k] }, 'zniszczony')];
      const i = d.kroki.findIndex((k) => konczy(k).length);
      d.kroki[i + 1].stos = [{ ...d.kroki[i + 1].stos[0], funkcja: WYSWIETL, wezel: konczy(d.kroki[i])[0] },
                             ...d.kroki[i + 1].stos];
    },
  },
  {
    fakt: 'a live node whose destructor has not begun never points to a freed or ended one, and at the end ' +
          'every node has ended',
    sprawdz: (d) => {
      // Nodes whose destructor has begun, and with it the end of their life.
      const konczone = new Set();
      for (const [i, k] of d.kroki.entries()) {
        for (const r of ramki(k, DESTRUKTOR)) konczone.add(r.wezel);
        for (const w of k.wezly) {
          if (w.stan === 'zywy' && !konczone.has(w.numer) && w.nastepny !== null) {
            assert.equal(stanWezla(k, w.nastepny).stan, 'zywy', `step ${i + 1}: node ${w.numer}`);
          }
        }
      }
      assert.deepEqual(d.kroki.at(-1).wezly.filter((w) => w.stan === 'zywy'), []);
    },
    // The declared node alive after its end, as a recorder that misses its end writes it.
    psuj: (d) => {
      for (const k of d.kroki) for (const w of k.wezly) if (w.miejsce === 'stos') w.stan = 'zywy';
    },
  },
  {
    fakt: 'each node is made at the step just after one on the line that makes it: a declared node after its ' +
          'declaration, a heap node after "nastepna = new lista;"',
    sprawdz: (d) => {
      for (const [i, k] of d.kroki.entries()) {
        for (const [, j] of k.zmiany.filter(([b]) => !b)) {
          const wiersz = i > 0 ? d.zrodla[d.kroki[i - 1].plik].split('\n')[d.kroki[i - 1].linia - 1].trim() : '';
          assert.match(wiersz, j.miejsce === 'stos' ? /\blista \w+;/ : /^nastepna = new lista;$/,
                       `step ${i + 1}: node ${j.numer}`);
        }
      }
    },
    // The declared node made one step late.
    psuj: (d) => przesunZmiane(d, ([b, j]) => !b && j.miejsce === 'stos'),
  },
  {
    fakt: 'a heap node is freed at the step just after its own destructor returns; a declared node ends at the ' +
          'step where its own destructor returns',
    sprawdz: (d) => {
      for (const [i, k] of d.kroki.entries()) {
        for (const [, j] of k.zmiany.filter(([b, jest]) => b?.stan === 'zywy' && jest.stan !== 'zywy')) {
          const powrot = j.stan === 'zwolniony' ? d.kroki[i - 1] : k;
          assert.ok(powrot.zdarzenie === 'powrot' && powrot.z.funkcja === DESTRUKTOR && powrot.z.wezel === j.numer,
                    `step ${i + 1}: node ${j.numer} ${j.stan}`);
        }
      }
    },
    // The declared node ended one step late (or early, at the last step).
    psuj: (d) => przesunZmiane(d, ([, j]) => j.stan === 'zniszczony'),
  },
];

// The first change that passes ktora, moved from its step to the next, or,
// at the last step, to the one before.
function przesunZmiane(d, ktora) {
  const i = d.kroki.findIndex((k) => k.zmiany.some(ktora));
  const zmiana = d.kroki[i].zmiany.find(ktora);
  d.kroki[i].zmiany = d.kroki[i].zmiany.filter((z) => z !== zmiana);
  d.kroki[i + 1 < d.kroki.length ? i + 1 : i - 1].zmiany.push(zmiana);
}

// Facts of a run of the program's own main.cpp with the sentence zdanie.
function faktyProgramu(zdanie) {
  const litery = wedlugRegul(zdanie);
  const wezlow = litery.length;
  const gdzieN = zdanie.indexOf(n);
  const pytane = gdzieN === -1 ? wezlow : gdzieN + 1;
  const znaleziono = gdzieN === -1 ? '0' : '1';
  return [
    {
      fakt: `node 1 on the stack, then ${wezlow - 1} allocations, numbered in the order made, each on the heap`,
      sprawdz: (d) => {
        const nowe = d.kroki.flatMap((k) => k.zmiany.filter(([b]) => !b).map(([, j]) => j));
        assert.deepEqual(nowe.map((w) => [w.numer, w.miejsce]),
                         [[1, 'stos'], ...zakres(2, wezlow).map((i) => [i, 'sterta'])]);
      },
      // One allocation more than the sentence needs.
      psuj: (d) => {
        const k = d.kroki.at(-1);
        k.zmiany.push([undefined, { ...k.wezly[0], numer: wezlow + 1, miejsce: 'sterta', nazwa: undefined }]);
      },
    },
    {
      fakt: `once dodaj is done, the chain from node 1 holds what the sentence's ${zdanie.length} bytes give by ` +
            'the rules',
      sprawdz: (d) => assert.deepEqual(lancuch(powroty(d, 'lista::dodaj(const char*)')[0]), litery),
      psuj: (d) => { for (const k of d.kroki) for (const w of k.wezly) w.litera = (w.litera + 1) % 256; },
    },
    {
      fakt: `at most ${zdanie.length} dodaj(char) frames at once, and ${zdanie.length} reached`,
      sprawdz: (d) => assert.equal(Math.max(...d.kroki.map((k) => ramki(k, DODAJ).length)), zdanie.length),
      psuj: (d) => {
        const k = d.kroki.find((s) => ramki(s, DODAJ).length === zdanie.length);
        k.stos = [{ ...k.stos[0], funkcja: DODAJ }, ...k.stos];
      },
    },
    {
      fakt: `sprawdz('n') is called ${pytane} times and returns ${znaleziono} from node ${pytane}, through every caller`,
      sprawdz: (d) => {
        assert.deepEqual(wywolania(d, SPRAWDZ).map((k) => [k.stos[0].wezel, k.stos[0].argumenty[0].znak]),
                         zakres(1, pytane).map((i) => [i, n]));
        assert.deepEqual(powroty(d, SPRAWDZ).map((k) => [k.z.wezel, k.wartosc]),
                         zakres(1, pytane).reverse().map((i) => [i, znaleziono]));
      },
      psuj: (d) => { powroty(d, SPRAWDZ)[0].wartosc = znaleziono === '1' ? '0' : '1'; },
    },
    {
      fakt: `wyswietl runs on nodes 1 to ${wezlow} in order, and writes at each its letter, or, if it is empty, ` +
            '"Lista jest pusta!"',
      sprawdz: (d) => {
        assert.deepEqual(wywolania(d, WYSWIETL).map((k) => k.stos[0].wezel), zakres(1, wezlow));
        const przyrosty = d.kroki.filter((k) => ramki(k, WYSWIETL).length)
          .map((k, i, t) => (i ? k.wyjscie - t[i - 1].wyjscie : 0)).filter(Boolean);
        assert.deepEqual(przyrosty, litery.map((l) => (l ? 1 : pustaLista.length)));
      },
      psuj: (d) => {
        const k = wywolania(d, WYSWIETL)[0];
        k.stos = [{ ...k.stos[0], wezel: 2 }, ...k.stos.slice(1)];
      },
    },
    {
      fakt: (wezlow > 1 ? `the destructor frees node ${wezlow} first and node 2 last, each once its own destructor ` +
                          'has returned; node 1 ends once its own has'
                        : 'no node is freed; node 1 ends once its destructor has returned'),
      sprawdz: (d) => {
        assert.deepEqual(konce(d, 'zwolniony'), zakres(2, wezlow).reverse());
        assert.deepEqual(konce(d, 'zniszczony'), [1]);
        for (const [i, k] of d.kroki.entries()) {
          for (const [b, j] of k.zmiany) {
            if (b?.stan !== 'zywy' || j.stan === 'zywy') continue;
            const powrot = d.kroki.findIndex((s) => s.zdarzenie === 'powrot' && s.z.funkcja === DESTRUKTOR &&
                                                    s.z.wezel === j.numer);
            assert.ok(powrot !== -1 && powrot <= i, `node ${j.numer} ended before its destructor returned`);
          }
        }
      },
      // Node 1's end moved to where its destructor begins.
      psuj: (d) => {
        const konca = d.kroki.find((k) => konce({ kroki: [k] }, 'zniszczony').length);
        const zmiana = konca.zmiany.find(([, j]) => j.stan === 'zniszczony');
        konca.zmiany = konca.zmiany.filter((z) => z !== zmiana);
        wywolania(d, DESTRUKTOR).find((k) => k.stos[0].wezel === 1).zmiany.push(zmiana);
      },
    },
    {
      fakt: "the last step's output is the program's, byte for byte",
      sprawdz: (d) => assert.deepEqual(Buffer.from(d.wyjscie.subarray(0, d.kroki.at(-1).wyjscie)),
                                       wyjscieProgramu(zdanie)),
      psuj: (d) => { d.wyjscie[40] ^= 1; },
    },
  ];
}

// The characters that main.cpp, as the recording shows it, hands to
// li.dodaj one at a time: 'x' or '\0'.
function znakiZrodla(zrodla) {
  return [...zrodla['main.cpp'].matchAll(/li\.dodaj\('(\\0|[^'\\])'\);/g)]
    .map(([, z]) => (z === '\\0' ? 0 : z.charCodeAt(0)));
}

// Facts of a run whose main adds the characters dodane one at a time, writing
// the list after each.
function faktyZnakow(dodane) {
  const zapisZnaku = (z) => (z > 32 && z < 127 ? `'${String.fromCharCode(z)}'` : String(z));
  const zMain = (k) => k.stos[1]?.wezel === null;
  const poKazdym = dodane.map((_, i) => wedlugRegul(dodane.slice(0, i + 1)));
  return [
    {
      fakt: `main hands dodaj(char) the source's characters, in order: ${dodane.map(zapisZnaku).join(', ')}`,
      sprawdz: (d) => assert.deepEqual(wywolania(d, DODAJ).filter(zMain).map((k) => k.stos[0].argumenty[0].znak),
                                       dodane),
      psuj: (d) => { wywolania(d, DODAJ).filter(zMain)[1].stos[0].argumenty[0].znak = 1; },
    },
    {
      fakt: 'after each of them the chain is what the rules give: a 0 on a list of full nodes appends an empty ' +
            'node, a 0 on an empty node appends nothing, and a letter fills it',
      sprawdz: (d) => assert.deepEqual(powroty(d, DODAJ).filter((k) => k.stos[0].wezel === null).map(lancuch),
                                       poKazdym),
      // The second 0 appending a node as the first did.
      psuj: (d) => {
        const k = powroty(d, DODAJ).filter((s) => s.stos[0].wezel === null)[2];
        const ostatni = k.wezly.findLast((w) => w.stan === 'zywy');
        k.wezly = [...k.wezly.map((w) => (w === ostatni ? { ...w, nastepny: k.wezly.length + 1 } : w)),
                   { ...ostatni, numer: k.wezly.length + 1 }];
      },
    },
    {
      fakt: 'each wyswietl from main writes that chain: its letters, and "Lista jest pusta!" for its empty node',
      sprawdz: (d) => {
        const od = wywolania(d, WYSWIETL).filter(zMain).map((k) => k.wyjscie);
        const doN = powroty(d, WYSWIETL).filter((k) => k.stos[0].wezel === null).map((k) => k.wyjscie);
        assert.deepEqual(od.map((o, i) => [...d.wyjscie.subarray(o, doN[i])]), poKazdym.map(wypisane));
      },
      psuj: (d) => { d.wyjscie[d.wyjscie.indexOf(pustaLista[0])] ^= 1; },
    },
  ];
}

// Facts of the run whose loop fills and ends two lists before li.
const faktyPetli = [
  {
    fakt: 'each pass of the loop declares a node of its own, with heap nodes of its own, all ended before li',
    sprawdz: (d) => {
      const deklarowane = d.kroki.flatMap((k) => k.zmiany.filter(([b, j]) => !b && j.miejsce === 'stos'))
        .map(([, j]) => [j.numer, j.nazwa]);
      assert.deepEqual(deklarowane, [[1, 't'], [4, 't'], [7, 'li']]);
      const li = d.kroki.find((k) => stanWezla(k, 7));
      assert.deepEqual(li.wezly.filter((w) => w.numer < 7).map((w) => w.stan),
                       ['zniszczony', 'zwolniony', 'zwolniony', 'zniszczony', 'zwolniony', 'zwolniony']);
    },
    psuj: (d) => {
      for (const k of d.kroki) for (const [, j] of k.zmiany) if (j.numer === 4) j.numer = 1;
    },
  },
];

const folder = process.env.NAGRANIA;
const program = (d) => faktyProgramu(zdanieZrodla(d.zrodla));
const przebiegi = [
  ['krok_dane.js', program],
  ['krok_inne.js', program],
  ['krok_pusta.js', program],
  ['krok_n.js', program],
  ['krok_zero.js', (d) => faktyZnakow(znakiZrodla(d.zrodla))],
  ['krok_nauczyciel.js', program],
  ['zdanie_utf8.js', program],
  ['petla.js', () => faktyPetli],
].filter(([plik]) => fs.existsSync(path.join(folder, plik)));

for (const [plik, fakty] of przebiegi) {
  describe(plik, () => {
    const surowe = nagranieZPliku(path.join(folder, plik));
    const nagranie = odczytajNagranie(surowe);
    for (const { fakt, sprawdz, psuj } of [...faktyKazdego, ...fakty(nagranie)]) {
      test(fakt, () => sprawdz(nagranie));
      test(`${fakt}: refused on a broken copy`, () => {
        const zepsute = structuredClone(nagranie);
        psuj(zepsute);
        assert.throws(() => sprawdz(zepsute), assert.AssertionError);
      });
    }
  });
}

// The lesson's list of its runs: each with its facts above, the program's
// first, and a title that quotes the sentence its main.cpp was given.
test('every run that the lesson offers, and the tests\' runs, are recorded', () => {
  const lista = globalSkryptu(path.join(folder, 'krok_przebiegi.js'), 'przebiegi');
  const spis = Array.from(lista, ({ nazwa, plik }) => [nazwa, plik]);
  const nauczyciel = fs.existsSync(path.join(folder, 'krok_nauczyciel.js')) ? [['nauczyciel', 'krok_nauczyciel.js']] : [];
  assert.deepEqual(spis, [['program', 'krok_dane.js'], ['inne', 'krok_inne.js'], ['pusta', 'krok_pusta.js'],
                          ['n', 'krok_n.js'], ['zero', 'krok_zero.js'], ...nauczyciel]);
  assert.deepEqual(przebiegi.map(([plik]) => plik), [...spis.map(([, plik]) => plik), 'zdanie_utf8.js', 'petla.js']);
  for (const { plik, tytul } of lista) {
    const zrodla = nagranieZPliku(path.join(folder, plik)).zrodla;
    if (!/li\.dodaj\("/.test(zrodla['main.cpp'])) continue;
    const zdanie = Buffer.from(zdanieZrodla(zrodla));
    const tekst = zdanie.toString('utf8');
    // Bytes that print as themselves; the rest the title spells out.
    if (zdanie.length && Buffer.from(tekst).equals(zdanie) && /^[\p{L}\p{N}\p{P}\p{S} ]*$/u.test(tekst)) {
      assert.ok(tytul.includes(`„${tekst}”`), `${plik}: ${tytul}`);
    }
  }
});

// What the reader refuses, each named by its step and field.
describe('a damaged recording', () => {
  const surowe = nagranieZPliku(path.join(folder, 'krok_dane.js'));
  const przypadki = [
    ['another version', (d) => { d.wersja = 1; }, /^wersja/],
    ['an unknown recorder', (d) => { d.nagrywacz = 'lldb'; }, /^nagrywacz/],
    ['no name', (d) => { delete d.nazwa; }, /^nazwa/],
    ['a line past its file', (d) => { d.kroki[408].linia = 99; }, /^krok 409, linia/],
    ['a file it does not have', (d) => { d.kroki[3].plik = 'inny.cpp'; }, /^krok 4, plik/],
    // The first value past each edge, and values of the wrong type.
    ['a line just past its file', (d) => { d.kroki[408].linia = d.zrodla[d.kroki[408].plik].split('\n').length; },
     /^krok 409, linia/],
    ['line 0', (d) => { d.kroki[408].linia = 0; }, /^krok 409, linia/],
    ['a frame of no function', (d) => { d.kroki[0].poloz[0].funkcja = 99; }, /^krok 1, poloz 1/],
    ['a frame of the function just past the list', (d) => { d.kroki[0].poloz[0].funkcja = d.funkcje.length; },
     /^krok 1, poloz 1/],
    ['a frame of function -1', (d) => { d.kroki[0].poloz[0].funkcja = -1; }, /^krok 1, poloz 1/],
    ['a returned value that is a number', (d) => { d.kroki.find((k) => k.wartosc !== undefined).wartosc = 1; },
     /, wartosc/],
    ['output just past what was written', (d) => { d.kroki.at(-1).wyjscie = [...d.wyjscie].length + 1; },
     new RegExp(`^krok ${surowe.kroki.length}, wyjscie`)],
    ['a node numbered 0', (d) => { d.kroki.find((k) => k.wezly).wezly[0].numer = 0; }, /, wezly/],
    ['a letter just past a byte', (d) => { d.kroki.find((k) => k.wezly).wezly[0].litera = 256; }, /, wezly/],
    ['more frames taken off than there are', (d) => { d.kroki[1].zdejmij = 5; }, /^krok 2, zdejmij/],
    ['a successor that does not exist', (d) => { d.kroki.find((k) => k.wezly).wezly[0].nastepny = 999; },
     /, wezly/],
    ['a letter that is no byte', (d) => { d.kroki.find((k) => k.wezly).wezly[0].litera = 300; }, /, wezly/],
    ['the output shrinking', (d) => { d.kroki[500].wyjscie = 0; }, /^krok 501, wyjscie/],
    ['no steps', (d) => { d.kroki = []; }, /^kroki/],
    ['not an object', () => null, /^nagranie/],
  ];
  for (const [nazwa, psuj, komunikat] of przypadki) {
    test(nazwa, () => {
      const kopia = structuredClone(surowe);
      const zepsute = psuj(kopia) === null ? null : kopia;
      assert.throws(() => odczytajNagranie(zepsute), (blad) => blad instanceof BladNagrania && komunikat.test(blad.message));
    });
  }
});

// What the lesson refuses before it reads a step: the file's global nagranie
// changed so that its JSON still parses, or not a recording at all.
describe('a damaged file', () => {
  const zapis = globalSkryptu(path.join(folder, 'krok_dane.js'), 'nagranie');
  const { skrot, tekst } = zapis;
  const skrotZ = (t) => `sha256-${crypto.createHash('sha256').update(t, 'utf8').digest('base64')}`;
  const zmieniony = tekst.replace('"linia":43', '"linia":44');
  const przypadki = [
    ['one value changed, the JSON still valid', { skrot, tekst: zmieniony }, /^skrot/],
    ['the JSON cut short, with its own digest', { skrot: skrotZ(tekst.slice(0, -1)), tekst: tekst.slice(0, -1) },
     /^tekst/],
    ['null', null, /^plik/],
    ['an empty object', {}, /^plik/],
    ['the object itself, unwrapped', JSON.parse(tekst), /^plik/],
    ['none at all', undefined, /^plik/],
  ];
  test('the file as recorded', async () => {
    assert.notEqual(zmieniony, tekst);
    assert.deepEqual(await rozpakujNagranie(zapis), JSON.parse(tekst));
  });
  for (const [nazwa, zapis, komunikat] of przypadki) {
    test(nazwa, () => assert.rejects(rozpakujNagranie(zapis),
                                     (blad) => blad instanceof BladNagrania && komunikat.test(blad.message)));
  }
});
