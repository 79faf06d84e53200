// The lesson's address under node: each form read, as the run and the step
// it names and the notice it gives, and each written, read back the same.
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { czesciLekcji } = require('./przyrzady');

const lekcja = czesciLekcji('krok/slowa.js', 'krok/adres.js');
const nazwaZAdresu = lekcja('nazwaZAdresu');
const przebiegZAdresu = lekcja('przebiegZAdresu');
const krokZAdresu = lekcja('krokZAdresu');
const adresKroku = lekcja('adresKroku');
const lista = [{ nazwa: 'program' }, { nazwa: 'pusta' }, { nazwa: 'inne' }];

describe('the run an address names', () => {
  // [hash, the run's name, the step's part, the notice]
  const przypadki = [
    ['', 'program', '', undefined],
    ['#krok=5', 'program', '#krok=5', undefined],
    ['#przebieg=pusta&krok=12', 'pusta', '#krok=12', undefined],
    ['#przebieg=pusta', 'pusta', '', undefined],
    ['#przebieg=program&krok=5', 'program', '#krok=5', undefined],
    ['#przebieg=inne&x', 'inne', '#x', undefined],
    ['#przebieg=in%6Ee&krok=3', 'inne', '#krok=3', undefined],
    // Not percent-encoding: read as it stands.
    ['#przebieg=pusta&krok=%E0', 'pusta', '#krok=%E0', undefined],
    ['#przebieg=nieznany&krok=5', 'program', '', 'Nie ma przebiegu „nieznany”: pokazuję przebieg programu.'],
    ['#przebieg=&krok=5', 'program', '', 'Nie ma przebiegu „”: pokazuję przebieg programu.'],
    [`#przebieg=${'x'.repeat(300)}`, 'program', '', `Nie ma przebiegu „${'x'.repeat(79)}…”: pokazuję przebieg programu.`],
    // A run's name cannot hold '&': what follows it is the step's part.
    ['#przebieg=pusta&&krok=2', 'pusta', '#&krok=2', undefined],
    ['#PRZEBIEG=pusta', 'program', '#PRZEBIEG=pusta', undefined],
  ];
  for (const [hash, nazwa, reszta, uwaga] of przypadki) {
    test(JSON.stringify(hash.slice(0, 40)), () => {
      const wynik = przebiegZAdresu(hash, lista);
      assert.deepEqual({ ...wynik }, { przebieg: lista.find((p) => p.nazwa === nazwa), reszta,
                                       ...(uwaga === undefined ? {} : { uwaga }) });
    });
  }
});

describe('the step an address names, in a run of 1076 steps', () => {
  const dlugi = '9'.repeat(3000);
  // [the step's part, the step from 1, the notice]
  const przypadki = [
    ['', 1, undefined],
    ['#krok=1', 1, undefined],
    ['#krok=500', 500, undefined],
    ['#krok=1076', 1076, undefined],
    ['#krok=0010', 10, undefined],
    ['#krok=1077', 1076, 'Nie ma kroku 1077: pokazuję najbliższy, krok 1076 z 1076.'],
    ['#krok=0', 1, 'Nie ma kroku 0: pokazuję najbliższy, krok 1 z 1076.'],
    ['#krok=000', 1, 'Nie ma kroku 000: pokazuję najbliższy, krok 1 z 1076.'],
    [`#krok=${dlugi}`, 1076, `Nie ma kroku ${'9'.repeat(79)}…: pokazuję najbliższy, krok 1076 z 1076.`],
    ...['12.4', '0x10', '1e3', '+7', '-1', ' 5', '5 ', '', 'abc', '%E0', '٣'].map((n) => [
      `#krok=${n}`, 1, `„${n}” nie jest numerem kroku: pokazuję krok 1.`,
    ]),
    [`#krok=x${dlugi}`, 1, `„x${'9'.repeat(78)}…” nie jest numerem kroku: pokazuję krok 1.`],
    ['#krok', 1, 'Adres „#krok” nie wskazuje kroku: pokazuję krok 1.'],
    ['#KROK=5', 1, 'Adres „#KROK=5” nie wskazuje kroku: pokazuję krok 1.'],
    ['#krok=5&krok=6', 1, '„5&krok=6” nie jest numerem kroku: pokazuję krok 1.'],
    ['#x#krok=5', 1, 'Adres „#x#krok=5” nie wskazuje kroku: pokazuję krok 1.'],
  ];
  for (const [napis, krok, uwaga] of przypadki) {
    test(JSON.stringify(napis.slice(0, 40)), () => {
      assert.deepEqual({ ...krokZAdresu(napis, 1076) }, { i: krok - 1, ...(uwaga === undefined ? {} : { uwaga }) });
    });
  }

  test('a run of one step: every number names it or the nearest', () => {
    assert.deepEqual({ ...krokZAdresu('#krok=1', 1) }, { i: 0 });
    assert.deepEqual({ ...krokZAdresu('#krok=2', 1) },
                     { i: 0, uwaga: 'Nie ma kroku 2: pokazuję najbliższy, krok 1 z 1.' });
  });
});

describe('the address written for a step', () => {
  test('the program\'s run by its step alone, another run by its name and step', () => {
    assert.equal(adresKroku('program', 0), '#krok=1');
    assert.equal(adresKroku('program', 1075), '#krok=1076');
    assert.equal(adresKroku('pusta', 11), '#przebieg=pusta&krok=12');
  });

  test('read back, it names the same run and step, with no notice', () => {
    for (const { nazwa } of lista) {
      for (const i of [0, 1, 41, 1075]) {
        const { przebieg, reszta, uwaga } = przebiegZAdresu(adresKroku(nazwa, i), lista);
        assert.equal(przebieg.nazwa, nazwa);
        assert.equal(uwaga, undefined);
        assert.deepEqual({ ...krokZAdresu(reszta, 1076) }, { i });
      }
    }
  });

  test('the decoded address, as a link percent-encodes it', () => {
    assert.deepEqual({ ...nazwaZAdresu('#przebieg%3Dpusta%26krok%3D3') }, { nazwa: 'pusta', reszta: '#krok=3' });
  });
});
