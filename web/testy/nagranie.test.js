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
const vm = require('node:vm');
const { describe, test } = require('node:test');
const { rozpakujNagranie, odczytajNagranie, BladNagrania } = require('../krok/nagranie');
const { nagranieZPliku, piecLiniiTekst } = require('./przyrzady');

const bajty = (tekst) => [...Buffer.from(tekst, 'utf8')];
const zakres = (od, doN) => Array.from({ length: Math.max(0, doN - od + 1) }, (_, i) => od + i);
const n = 'n'.charCodeAt(0);

// The sentence that main.cpp, as the recording shows it, hands to li.dodaj.
function zdanieZrodla(zrodla) {
  const literal = /li\.dodaj\(("(?:[^"\\]|\\.)*")\);/.exec(zrodla['main.cpp'])[1];
  return bajty(JSON.parse(literal));
}

// What the program writes for a sentence: the five lines' frame around it.
function wyjscieProgramu(zdanie) {
  const [start, reszta] = piecLiniiTekst.split('Bardzo dobry dzien.');
  const tekst = Buffer.concat([Buffer.from(start, 'latin1'), Buffer.from(zdanie), Buffer.from(reszta, 'latin1')]);
  return zdanie.includes(n) ? tekst : Buffer.from(tekst.toString('latin1').replace('Znaleziono n.', 'Nie ma n.'), 'latin1');
}

const ramki = (krok, funkcja) => krok.stos.filter((r) => r.funkcja === funkcja);
const wywolania = (d, funkcja) => d.kroki.filter((k) => k.zdarzenie === 'wywolanie' && k.stos[0].funkcja === funkcja);
const powroty = (d, funkcja) => d.kroki.filter((k) => k.zdarzenie === 'powrot' && k.z.funkcja === funkcja);
const stanWezla = (krok, numer) => krok.wezly.find((w) => w.numer === numer);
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
      const i = d.kroki.findIndex((k) => konce({ kroki: [k] }, 'zwolniony').length);
      d.kroki[i + 1].stos = [{ ...d.kroki[i + 1].stos[0], funkcja: WYSWIETL, wezel: konce({ kroki: [d.kroki[i]] }, 'zwolniony')[0] },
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
    // The declared node as the old recording had it: alive after its end.
    psuj: (d) => {
      for (const k of d.kroki) for (const w of k.wezly) if (w.miejsce === 'stos') w.stan = 'zywy';
    },
  },
];

// Facts of a run of the program's own main.cpp with the sentence zdanie.
function faktyProgramu(zdanie) {
  const dlugosc = zdanie.length;
  const gdzieN = zdanie.indexOf(n);
  const pytane = gdzieN === -1 ? dlugosc : gdzieN + 1;
  const znaleziono = gdzieN === -1 ? '0' : '1';
  return [
    {
      fakt: `${dlugosc - 1} allocations, numbered 2 to ${dlugosc} in the order made, each on the heap`,
      sprawdz: (d) => {
        const nowe = d.kroki.flatMap((k) => k.zmiany.filter(([b]) => !b).map(([, j]) => j));
        assert.deepEqual(nowe.map((w) => [w.numer, w.miejsce]),
                         [[1, 'stos'], ...zakres(2, dlugosc).map((i) => [i, 'sterta'])]);
      },
      psuj: (d) => {
        const k = d.kroki.find((s) => s.zmiany.some(([b, j]) => !b && j.numer === 7));
        k.zmiany = k.zmiany.filter(([b, j]) => b || j.numer !== 7);
      },
    },
    {
      fakt: `the chain spells the sentence's ${dlugosc} bytes once dodaj is done, node 1 first`,
      sprawdz: (d) => {
        const k = powroty(d, 'lista::dodaj(const char*)')[0];
        const litery = [];
        for (let w = stanWezla(k, 1); w; w = w.nastepny === null ? null : stanWezla(k, w.nastepny)) {
          litery.push(w.litera);
        }
        assert.deepEqual(litery, zdanie);
      },
      psuj: (d) => { for (const k of d.kroki) for (const w of k.wezly) w.litera = 0; },
    },
    {
      fakt: `at most ${dlugosc} dodaj(char) frames at once, and ${dlugosc} reached`,
      sprawdz: (d) => assert.equal(Math.max(...d.kroki.map((k) => ramki(k, DODAJ).length)), dlugosc),
      psuj: (d) => {
        const k = d.kroki.find((s) => ramki(s, DODAJ).length === dlugosc);
        k.stos = [k.stos[0], ...k.stos];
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
      fakt: `wyswietl runs on nodes 1 to ${dlugosc} in order, and writes one byte at each of them`,
      sprawdz: (d) => {
        assert.deepEqual(wywolania(d, WYSWIETL).map((k) => k.stos[0].wezel), zakres(1, dlugosc));
        const przyrosty = d.kroki.filter((k) => ramki(k, WYSWIETL).length)
          .map((k, i, t) => (i ? k.wyjscie - t[i - 1].wyjscie : 0)).filter(Boolean);
        assert.deepEqual(przyrosty, Array(dlugosc).fill(1));
      },
      psuj: (d) => {
        const [a, b] = wywolania(d, WYSWIETL).slice(1, 3);
        [a.stos, b.stos] = [b.stos, a.stos];
      },
    },
    {
      fakt: `the destructor frees node ${dlugosc} first and node 2 last, each once its own destructor has returned; ` +
            'node 1 ends once its own has',
      sprawdz: (d) => {
        assert.deepEqual(konce(d, 'zwolniony'), zakres(2, dlugosc).reverse());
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
      psuj: (d) => {
        const [a, b] = d.kroki.filter((k) => konce({ kroki: [k] }, 'zwolniony').length).slice(3, 5);
        [a.zmiany, b.zmiany] = [b.zmiany, a.zmiany];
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
const przebiegi = [
  ['krok_dane.js', (d) => faktyProgramu(zdanieZrodla(d.zrodla))],
  ['zdanie_utf8.js', (d) => faktyProgramu(zdanieZrodla(d.zrodla))],
  ['petla.js', () => faktyPetli],
  ['zdanie_nauczyciela.js', (d) => faktyProgramu(zdanieZrodla(d.zrodla))],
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

test('the program\'s run and its tests\' runs are all recorded', () => {
  assert.deepEqual(przebiegi.map(([plik]) => plik).slice(0, 3), ['krok_dane.js', 'zdanie_utf8.js', 'petla.js']);
});

// What the reader refuses, each named by its step and field.
describe('a damaged recording', () => {
  const surowe = nagranieZPliku(path.join(folder, 'krok_dane.js'));
  const przypadki = [
    ['another version', (d) => { d.wersja = 1; }, /^wersja/],
    ['a line past its file', (d) => { d.kroki[408].linia = 99; }, /^krok 409, linia/],
    ['a file it does not have', (d) => { d.kroki[3].plik = 'inny.cpp'; }, /^krok 4, plik/],
    ['a frame of no function', (d) => { d.kroki[0].poloz[0].funkcja = 99; }, /^krok 1, poloz 1/],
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
  const kontekst = {};
  vm.runInNewContext(fs.readFileSync(path.join(folder, 'krok_dane.js'), 'utf8'), kontekst);
  const { skrot, tekst } = kontekst.nagranie;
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
    assert.deepEqual(await rozpakujNagranie(kontekst.nagranie), JSON.parse(tekst));
  });
  for (const [nazwa, zapis, komunikat] of przypadki) {
    test(nazwa, () => assert.rejects(rozpakujNagranie(zapis),
                                     (blad) => blad instanceof BladNagrania && komunikat.test(blad.message)));
  }
});
