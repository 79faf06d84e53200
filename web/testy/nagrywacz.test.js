// The lesson's own recorder (krok_nagrywacz.js, run here under node) against
// gdb's: for every run the lesson ships, for sentences and letters drawn at
// random, and for two copies of lista.cpp changed, both recordings must be
// equal field by field but the one that names the recorder. gdb records a
// native build of the same sources, as the build does; the two share no code
// but the copy of main.cpp that each is given.
'use strict';

const assert = require('node:assert/strict');
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it, before, after } = require('node:test');
const { promisify } = require('node:util');
const { czesciLekcji, nagranieZPliku } = require('./przyrzady');

// The lesson's own code that turns the recorder's reports into a recording.
const lekcja = czesciLekcji('krok/slowa.js', 'krok/nagrywanie.js');
const [BladNagrywania, nagrajPrzebieg] = [lekcja('BladNagrywania'), lekcja('nagrajPrzebieg')];

const uruchom = promisify(execFile);
const nagrania = process.env.NAGRANIA;
const nagrywacze = process.env.NAGRYWACZE;
const zrodla = path.join(__dirname, '..', '..', 'src');
const wstawZdanie = path.join(__dirname, '..', 'nagranie', 'wstaw_zdanie.py');
const nagrajPy = path.join(__dirname, '..', 'nagranie', 'nagraj.py');

// The first place where two recordings differ, as a path of fields, or null.
function roznica(a, b, gdzie = '') {
  if (Object.is(a, b)) return null;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) {
    return `${gdzie}: ${JSON.stringify(a)} (gdb) != ${JSON.stringify(b)} (przeglądarka)`;
  }
  if (Array.isArray(a) !== Array.isArray(b)) return `${gdzie}: tablica i obiekt`;
  for (const k of new Set([...Object.keys(a), ...Object.keys(b)])) {
    const r = roznica(a[k], b[k], `${gdzie}.${k}`);
    if (r) return r;
  }
  return null;
}

function rowne(gdb, przegladarka, opis) {
  assert.equal(gdb.nagrywacz, 'gdb');
  assert.equal(przegladarka.nagrywacz, 'przegladarka');
  const bez = (n) => ({ ...n, nagrywacz: undefined });
  const r = roznica(bez(gdb), bez(przegladarka));
  assert.equal(r, null, `${opis}: ${r}`);
}

// The sentence that a run handed li.dodaj, as its recording has it.
function zdanieNagrania(nagranie) {
  const dodaj = nagranie.funkcje.indexOf('lista::dodaj(const char*)');
  const { napis } = nagranie.kroki.flatMap((k) => k.poloz ?? []).find((r) => r.funkcja === dodaj).argumenty[0];
  return new Uint8Array(Buffer.from(napis, 'latin1'));
}

// The recorder's module of the variant folder, started once for all its runs,
// as the page starts it.
const moduly = new Map();
async function modul(wariant) {
  if (!moduly.has(wariant)) {
    const fabryka = require(path.join(nagrywacze, wariant, 'krok_nagrywacz.js'));
    moduly.set(wariant, fabryka({ krok: {} }).ready);
  }
  return moduly.get(wariant);
}

// A small deterministic generator (mulberry32), so that a seed gives its
// sentences again.
function losowe(ziarno) {
  let a = ziarno >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

describe('the browser\'s recorder against gdb', () => {
  let folder;
  before(() => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'nagrywacz-'));
  });
  after(() => fs.rmSync(folder, { recursive: true, force: true }));

  // gdb's recording of src/main.cpp with the sentence and the letter, built
  // natively with lista (a path to lista.cpp or a copy of it).
  let numer = 0;
  async function zGdb(zdanie, litera, lista) {
    const tu = path.join(folder, String(++numer));
    fs.mkdirSync(tu);
    const main = path.join(tu, 'main.cpp');
    const kopiaListy = path.join(tu, 'lista.cpp');
    fs.copyFileSync(lista, kopiaListy);
    await uruchom('python3', [wstawZdanie, path.join(zrodla, 'main.cpp'), zdanie.toString('hex'), main,
      Buffer.of(litera).toString('hex')]);
    const program = path.join(tu, 'pokaz_listy');
    await uruchom(process.env.CXX_NATYWNY || 'c++', ['-std=c++17', '-O0', '-g', `-I${zrodla}`, main, kopiaListy,
      path.join(zrodla, 'konsola_posix.cpp'), '-ltinfo', '-o', program]);
    const js = path.join(tu, 'nagranie.js');
    await uruchom(process.env.GDB || 'gdb', ['-nx', '-batch', '-x', nagrajPy, '--args', program], {
      env: { ...process.env, NAGRANIE_ZRODLA: `${main};${kopiaListy}`, NAGRANIE_WYJSCIE: js, NAGRANIE_NAZWA: 'zdanie' },
    });
    return nagranieZPliku(js);
  }

  // Both recorders on one sentence; how many steps they agreed on.
  async function porownaj(wariant, lista, zdanie, litera, opis) {
    const [gdb, m] = await Promise.all([zGdb(zdanie, litera, lista), modul(wariant)]);
    const przegladarka = nagrajPrzebieg(await m, new Uint8Array(zdanie), litera, 'zdanie');
    rowne(gdb, przegladarka, opis);
    return gdb.kroki.length;
  }

  // At most so many at once: each is a compiler and a gdb.
  async function wszystkie(zadania) {
    const wyniki = [];
    let nastepne = 0;
    const pracownik = async () => {
      while (nastepne < zadania.length) {
        const i = nastepne++;
        wyniki[i] = await zadania[i]();
      }
    };
    await Promise.all(Array.from({ length: Math.min(8, os.availableParallelism()) }, pracownik));
    return wyniki;
  }

  it('records every run that the lesson ships as gdb did at build time', async () => {
    const m = await modul('krok');
    for (const plik of ['krok_dane', 'krok_inne', 'krok_pusta', 'krok_n', 'zdanie_utf8']) {
      const gdb = nagranieZPliku(path.join(nagrania, `${plik}.js`));
      rowne(gdb, nagrajPrzebieg(m, zdanieNagrania(gdb), 0x6e, gdb.nazwa), plik);
    }
    // The character 0's run has a main.cpp of its own, and its recorder too.
    const zero = nagranieZPliku(path.join(nagrania, 'krok_zero.js'));
    rowne(zero, nagrajPrzebieg(await modul('zero'), new Uint8Array(), 0x6e, zero.nazwa), 'krok_zero');
  });

  it('records sentences that the code box and the literal must escape as gdb does', async () => {
    const lista = path.join(zrodla, 'lista.cpp');
    const zdania = [['Żółw idzie.', 'n'], ['a\u202eb', 'b'], ['\u00a0x\u00a0  y', ' '], ['😀 ok', 'k'],
      ['"\\\'?', '\''], ['\t\x7f\u0085', '\\']];
    await wszystkie(zdania.map(([zdanie, litera]) => () => porownaj('krok', lista, Buffer.from(zdanie), litera.charCodeAt(0),
      `zdanie ${JSON.stringify(zdanie)}, litera ${JSON.stringify(litera)}`)));
  });

  it('stops a run past its limit, says so, and a fresh module records the next', async () => {
    const fabryka = require(path.join(nagrywacze, 'krok', 'krok_nagrywacz.js'));
    const gdb = nagranieZPliku(path.join(nagrania, 'krok_dane.js'));
    const zdanie = zdanieNagrania(gdb);
    const m = await fabryka({ krok: {} }).ready;
    assert.throws(() => nagrajPrzebieg(m, zdanie, 0x6e, 'krok_dane', 100),
      (blad) => blad instanceof BladNagrywania &&
        blad.message === 'Przebieg przekroczył 100 kroków, więc go przerwałem: nic nie nagrałem.');
    rowne(gdb, nagrajPrzebieg(await fabryka({ krok: {} }).ready, zdanie, 0x6e, 'krok_dane'), 'after a stopped run');
  });

  it('records 20 sentences of random bytes and letters as gdb does', async (t) => {
    const ziarno = Number(process.env.NAGRYWACZ_ZIARNO || Date.now() % 1000000);
    t.diagnostic(`ziarno ${ziarno} (NAGRYWACZ_ZIARNO=${ziarno} gives these sentences again)`);
    const los = losowe(ziarno);
    const bajt = () => 1 + Math.floor(los() * 255);
    const przypadki = Array.from({ length: 20 }, () => {
      const zdanie = Buffer.from(Array.from({ length: 1 + Math.floor(los() * 24) }, bajt));
      // Half of them look for a byte the sentence has.
      const litera = los() < 0.5 ? zdanie[Math.floor(los() * zdanie.length)] : bajt();
      return { zdanie, litera };
    });
    const lista = path.join(zrodla, 'lista.cpp');
    const kroki = await wszystkie(przypadki.map(({ zdanie, litera }) => () => porownaj('krok', lista, zdanie, litera,
      `ziarno ${ziarno}, zdanie ${zdanie.toString('hex')}, litera ${litera.toString(16)}`)));
    t.diagnostic(`${kroki.reduce((a, b) => a + b, 0)} kroków zgodnych`);
  });

  // A recorder that modelled the list would go on recording the list's own
  // code here; one that runs the code it was given follows each change.
  for (const odmiana of ['na_poczatek', 'krotszy_sprawdz']) {
    it(`records lista.cpp changed (${odmiana}) as gdb does`, async (t) => {
      const lista = path.join(nagrywacze, odmiana, 'lista.cpp');
      const przypadki = [['Bardzo dobry dzien.', 'n'], ['nxn', 'n'], ['abc', 'c'], ['', 'n'], ['nie', 'e']];
      const kroki = await wszystkie(przypadki.map(([zdanie, litera]) => () =>
        porownaj(odmiana, lista, Buffer.from(zdanie), litera.charCodeAt(0), `${odmiana}: ${zdanie}`)));
      t.diagnostic(`${kroki.reduce((a, b) => a + b, 0)} kroków zgodnych`);
      // And the change shows: not the steps of the list as it is.
      const m = await modul('krok');
      const zwykly = nagrajPrzebieg(m, new Uint8Array(Buffer.from('abc')), 0x63, 'zdanie');
      const zmieniony = nagrajPrzebieg(await modul(odmiana), new Uint8Array(Buffer.from('abc')), 0x63, 'zdanie');
      assert.notEqual(roznica(zwykly.kroki, zmieniony.kroki), null);
    });
  }
});
