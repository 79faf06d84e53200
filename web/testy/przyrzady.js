// What the web tests share beyond the browsers themselves: the program's five
// lines, the lesson's recording read from its file, the browser-and-server
// fixture of a describe block, a tab opened with its trace, and axe-core's
// verdict on a page.
'use strict';

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { after, before } = require('node:test');
const vm = require('node:vm');
const { serwuj, sledz, uruchomChromium } = require('./przegladarka');

// What the program writes, from the file that every test of it reads: the
// bytes, and the five lines without their line ends.
const piecLiniiTekst = fs.readFileSync(path.join(__dirname, '..', '..', 'tests', 'piec_linii.txt'), 'latin1');
const piecLinii = piecLiniiTekst.split('\n').slice(0, 5);

// What a script of the lesson's sets as the global nazwa, run as the page
// runs it: a recording's { skrot, tekst } (nagranie, of krok_dane.js), or
// the list of runs (przebiegi, of krok_przebiegi.js).
function globalSkryptu(plik, nazwa) {
  const kontekst = {};
  vm.runInNewContext(fs.readFileSync(plik, 'utf8'), kontekst);
  return kontekst[nazwa];
}

// The recording's object that the script plik holds, once its JSON text has
// the digest that the script gives it.
function nagranieZPliku(plik) {
  const { skrot, tekst } = globalSkryptu(plik, 'nagranie');
  assert.equal(skrot, `sha256-${crypto.createHash('sha256').update(tekst, 'utf8').digest('base64')}`, plik);
  return JSON.parse(tekst);
}

// The lesson's parts named (paths in web/), run in their order in one new
// context as the joined krok.js runs in a page, with what they need of a
// browser that node has too; gives a function that evaluates an expression
// there, a part's name or a call.
function czesciLekcji(...pliki) {
  const kontekst = vm.createContext({ TextDecoder, TextEncoder });
  for (const plik of pliki) {
    vm.runInContext(fs.readFileSync(path.join(__dirname, '..', plik), 'utf8'), kontekst, { filename: plik });
  }
  return (wyrazenie) => vm.runInContext(wyrazenie, kontekst);
}

// The picture of the page that the handbook shows, docs/<the name of zrzut>,
// against zrzut, a screenshot just taken of the page as it is now: the same
// size, and at most one pixel in 5000 where a channel differs by more than a
// sixteenth, counted in a page of przegladarka's own.
async function sprawdzZrzut(przegladarka, zrzut) {
  const { rozmiary, rozne, wszystkie } = await roznicaZrzutu(przegladarka, zrzut);
  const nowy = `docs/${path.basename(zrzut)} is not the page as it is now: copy ${zrzut} over it`;
  assert.equal(rozmiary[0], rozmiary[1], nowy);
  assert.ok(rozne <= wszystkie / 5000, `${nowy} (${rozne} pixels differ)`);
}

async function roznicaZrzutu(przegladarka, zrzut) {
  const wDokumentacji = path.join(__dirname, '..', '..', 'docs', path.basename(zrzut));
  const strona = await przegladarka.newPage();
  try {
    return await strona.evaluate(async (...obrazy) => {
      const piksele = await Promise.all(obrazy.map(async (dane) => {
        const obraz = new Image();
        obraz.src = `data:image/png;base64,${dane}`;
        await obraz.decode();
        const plotno = document.createElement('canvas');
        [plotno.width, plotno.height] = [obraz.naturalWidth, obraz.naturalHeight];
        const kontekst = plotno.getContext('2d');
        kontekst.drawImage(obraz, 0, 0);
        return kontekst.getImageData(0, 0, plotno.width, plotno.height);
      }));
      const [a, b] = piksele;
      const wynik = { rozmiary: piksele.map((p) => `${p.width}x${p.height}`), rozne: 0, wszystkie: a.width * a.height };
      if (wynik.rozmiary[0] !== wynik.rozmiary[1]) return wynik;
      for (let i = 0; i < a.data.length; i += 4) {
        if ([0, 1, 2].some((k) => Math.abs(a.data[i + k] - b.data[i + k]) > 16)) ++wynik.rozne;
      }
      return wynik;
    }, ...[wDokumentacji, zrzut].map((plik) => fs.readFileSync(plik).toString('base64')));
  } finally {
    await strona.close();
  }
}

// For the describe block it is called in: the browser that uruchom starts,
// and a server for the folder that holds the page's folder (STRONA), started
// before the block's tests and ended after them; the fields of what it
// returns are set once they have started.
function przegladarkaISerwer(uruchom = uruchomChromium) {
  const srodowisko = {};
  before(async () => {
    srodowisko.przegladarka = await uruchom();
    srodowisko.serwer = await serwuj(path.dirname(process.env.STRONA));
  });
  after(async () => {
    await srodowisko.przegladarka?.close();
    srodowisko.serwer?.close();
  });
  return srodowisko;
}

// A new tab of przegladarka at adres, traced by sledz from before it loads;
// przygotuj(strona) runs first, gotowa (run in the page) is awaited after.
// A tab that fails to open is closed.
async function otworzKarte(przegladarka, adres, { przygotuj, gotowa, czasu = 10000 } = {}) {
  const strona = await przegladarka.newPage();
  try {
    const slad = await sledz(strona);
    await przygotuj?.(strona);
    await strona.goto(adres);
    if (gotowa) await strona.waitForFunction(gotowa, { timeout: czasu });
    return { strona, slad };
  } catch (blad) {
    await strona.close();
    throw blad;
  }
}

// axe-core's violations of WCAG 2.2 A and AA and of its best practices on
// the page in strona as it stands, one line each. The tab must have been
// opened with its policy bypassed, which refuses an injected script.
async function naruszeniaAxe(strona) {
  if (!(await strona.evaluate(() => typeof axe === 'object'))) {
    await strona.addScriptTag({ path: require.resolve('axe-core') });
  }
  return strona.evaluate(async () => {
    const wynik = await axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
    });
    return wynik.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`);
  });
}

module.exports = {
  piecLinii, piecLiniiTekst, globalSkryptu, nagranieZPliku, czesciLekcji, przegladarkaISerwer, otworzKarte, naruszeniaAxe, sprawdzZrzut,
};
