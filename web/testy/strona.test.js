// The page in a real browser, served by a web server and opened from disk: what
// its terminal holds after the run, and that it asks no other host for anything.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const { pathToFileURL } = require('node:url');
const { adresStrony, otworz, serwuj, uruchomChromium } = require('./przegladarka');

const piecLinii = [
  'Start programu!',
  '',
  'Lista zawiera nastepujace znaki: Bardzo dobry dzien.',
  'Szukam znaku n w liscie...Znaleziono n.',
  '',
];

let przegladarka;
let serwer;
before(async () => {
  przegladarka = await uruchomChromium();
  serwer = await serwuj(path.dirname(process.env.STRONA));
});
after(async () => {
  await przegladarka?.close();
  serwer?.close();
});

// Opens adres in a new tab and returns what the terminal holds and what went
// wrong on the way.
async function uruchomStrone(adres, zrzut) {
  const strona = await przegladarka.newPage();
  const zadania = [];
  const bledy = [];
  strona.on('request', (zadanie) => zadania.push(zadanie.url()));
  strona.on('pageerror', (blad) => bledy.push(String(blad)));
  strona.on('console', (wiadomosc) => {
    if (wiadomosc.type() === 'error') bledy.push(wiadomosc.text());
  });
  try {
    await otworz(strona, adres);
    if (zrzut) {
      await (await strona.$('body')).screenshot({ path: zrzut });
    }
    return {
      ...(await strona.evaluate(() => {
        const bufor = terminal.buffer.active;
        const wiersze = [];
        for (let y = 0; y < bufor.length; ++y) wiersze.push(bufor.getLine(y).translateToString(true));
        const status = document.getElementById('status');
        return {
          wiersze,
          kursor: [bufor.cursorX, bufor.cursorY],
          kod: Number(document.body.dataset.status),
          komunikat: status.hidden ? null : status.textContent,
        };
      })),
      zadania,
      bledy,
    };
  } finally {
    await strona.close();
  }
}

// Rows 1 to 5 as given, every later row empty, the cursor at the start of the
// row after them; and no scrollback: the terminal is its 25 rows.
function sprawdzEkran(wynik, linie) {
  assert.equal(wynik.wiersze.length, 25);
  assert.deepEqual(wynik.wiersze, [...linie, ...Array(25 - linie.length).fill('')]);
  assert.deepEqual(wynik.kursor, [0, linie.length]);
  assert.deepEqual(wynik.bledy, []);
}

function tylkoTenHost(zadania, dozwolone) {
  const obce = zadania.filter((adres) => !dozwolone.some((poczatek) => adres.startsWith(poczatek)));
  assert.deepEqual(obce, []);
}

describe('strona', () => {
  test('served: the five lines on a cleared terminal, only 127.0.0.1 asked', async () => {
    const wynik = await uruchomStrone(adresStrony(serwer, process.env.STRONA), process.env.ZRZUT);
    sprawdzEkran(wynik, piecLinii);
    assert.equal(wynik.kod, 0);
    assert.equal(wynik.komunikat, null);
    // The program's .wasm travels inside its .js as a data: address.
    tylkoTenHost(wynik.zadania, [`http://127.0.0.1:${serwer.address().port}/`, 'data:']);
  });

  test('opened from disk: the same, and nothing but files asked', async () => {
    const wynik = await uruchomStrone(pathToFileURL(path.join(process.env.STRONA, 'index.html')).href);
    sprawdzEkran(wynik, piecLinii);
    assert.equal(wynik.kod, 0);
    tylkoTenHost(wynik.zadania, ['file://', 'data:']);
  });

  // The 3rd allocation fails: the lines before it, the message, and below the
  // terminal the page's word that the program failed.
  test('out of memory: the message stays and the page names the status', async () => {
    const wynik = await uruchomStrone(`${adresStrony(serwer, process.env.STRONA_AWARIA)}?awaria=3`);
    sprawdzEkran(wynik, ['Start programu!', '', 'pokaz_listy: brak pamieci']);
    assert.equal(wynik.kod, 1);
    assert.equal(wynik.komunikat, 'Program zakonczyl sie bledem (status 1).');
  });
});
