// How long the page takes from navigation to the five lines standing in its
// terminal, beside a floor page that shows the same lines from plain
// JavaScript with the same xterm.js; and how much the page's folder weighs.
// Usage: node strona_bench.js STRONA PODLOGA [LOADS]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { adresStrony, otworz, serwuj, uruchomChromium } = require('../testy/przegladarka');

const [strona, podloga] = process.argv.slice(2, 4).map((folder) => path.resolve(folder));
const ladowania = Number(process.argv[4] || 25);

function mediana(liczby) {
  const posortowane = [...liczby].sort((a, b) => a - b);
  const srodek = Math.floor(posortowane.length / 2);
  return posortowane.length % 2 ? posortowane[srodek] : (posortowane[srodek - 1] + posortowane[srodek]) / 2;
}

// Milliseconds from navigation to the page's mark, on a fresh tab with no cache.
async function czas(przegladarka, adres) {
  const karta = await przegladarka.newPage();
  await karta.setCacheEnabled(false);
  await otworz(karta, adres);
  const ms = await karta.evaluate(() => performance.getEntriesByName('pokaz_listy:koniec')[0].startTime);
  await karta.close();
  return ms;
}

function rozmiary(folder) {
  let surowy = 0;
  let gzip = 0;
  for (const plik of fs.readdirSync(folder)) {
    const tresc = fs.readFileSync(path.join(folder, plik));
    surowy += tresc.length;
    gzip += zlib.gzipSync(tresc, { level: 9 }).length;
  }
  return { surowy, gzip };
}

(async () => {
  if (path.dirname(strona) !== path.dirname(podloga)) {
    throw new Error('both folders must lie side by side, where one server serves them');
  }
  const serwer = await serwuj(path.dirname(strona));
  const przegladarka = await uruchomChromium();
  try {
    const czasy = { strona: [], podloga: [] };
    // One warm-up each, then the two pages in turn, so that a busy moment of
    // the machine falls on both.
    await czas(przegladarka, adresStrony(serwer, strona));
    await czas(przegladarka, adresStrony(serwer, podloga));
    for (let i = 0; i < ladowania; ++i) {
      czasy.strona.push(await czas(przegladarka, adresStrony(serwer, strona)));
      czasy.podloga.push(await czas(przegladarka, adresStrony(serwer, podloga)));
    }
    const m = { strona: mediana(czasy.strona), podloga: mediana(czasy.podloga) };
    const r = rozmiary(strona);
    console.log(`loads of each page:          ${ladowania}`);
    console.log(`page, median:                ${m.strona.toFixed(1)} ms`);
    console.log(`floor, median:               ${m.podloga.toFixed(1)} ms`);
    console.log(`page / floor:                ${(m.strona / m.podloga).toFixed(2)}`);
    console.log(`page folder, raw:            ${r.surowy} bytes`);
    console.log(`page folder, gzip -9 a file: ${r.gzip} bytes`);
  } finally {
    await przegladarka.close();
    serwer.close();
  }
})().catch((blad) => {
  console.error(blad);
  process.exitCode = 1;
});
