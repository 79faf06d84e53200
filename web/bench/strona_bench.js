// How long the page takes from navigation to the five lines standing in its
// terminal, beside a floor page that shows the same lines from plain
// JavaScript through the same page and xterm.js, and beside the plainest page
// that shows them (xterm.js and one inline script, najprostsza.html); once at
// the machine's speed and once with the CPU slowed 4 times, as a phone's would
// be; and how much the page's folder weighs.
// Usage: node strona_bench.js STRONA PODLOGA NAJPROSTSZA [LOADS]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { adresStrony, kartaPomiaru, otworz, zmierz } = require('../testy/przegladarka');

const foldery = process.argv.slice(2, 5).map((folder) => path.resolve(folder));
const ladowania = Number(process.argv[5] || 25);

function mediana(liczby) {
  const posortowane = [...liczby].sort((a, b) => a - b);
  const srodek = Math.floor(posortowane.length / 2);
  return posortowane.length % 2 ? posortowane[srodek] : (posortowane[srodek - 1] + posortowane[srodek]) / 2;
}

// Milliseconds from navigation to the page's mark, on a fresh tab with no
// cache and its CPU slowed spowolnienie times.
async function czas(przegladarka, adres, spowolnienie) {
  const karta = await kartaPomiaru(przegladarka, spowolnienie);
  await otworz(karta, adres);
  const ms = await karta.evaluate(() => performance.getEntriesByName('pokaz_listy:koniec')[0].startTime);
  await karta.close();
  return ms;
}

// The folder's bytes, raw and with each file compressed by gzip -9: all of
// it, and the page's own files, without xterm's. The lesson's files, which
// the page does not load, krok_bench.js weighs.
function rozmiary(folder) {
  const r = { surowy: 0, gzip: 0, wlasneSurowe: 0, wlasneGzip: 0 };
  for (const plik of fs.readdirSync(folder).filter((p) => !p.startsWith('krok'))) {
    const tresc = fs.readFileSync(path.join(folder, plik));
    const gzip = zlib.gzipSync(tresc, { level: 9 }).length;
    r.surowy += tresc.length;
    r.gzip += gzip;
    if (!plik.startsWith('xterm.')) {
      r.wlasneSurowe += tresc.length;
      r.wlasneGzip += gzip;
    }
  }
  return r;
}

if (foldery.length !== 3 || new Set(foldery.map((folder) => path.dirname(folder))).size !== 1) {
  throw new Error('three folders, side by side, where one server serves them');
}
zmierz(path.dirname(foldery[0]), async (przegladarka, serwer) => {
  const adresy = foldery.map((folder) => adresStrony(serwer, folder));
  console.log(`loads of each page:          ${ladowania}, alternating`);
  for (const spowolnienie of [1, 4]) {
    const czasy = adresy.map(() => []);
    // One warm-up each, then the pages in turn, so that a busy moment of
    // the machine falls on all of them.
    for (const adres of adresy) await czas(przegladarka, adres, spowolnienie);
    for (let i = 0; i < ladowania; ++i) {
      for (const [j, adres] of adresy.entries()) czasy[j].push(await czas(przegladarka, adres, spowolnienie));
    }
    const [strona, podloga, najprostsza] = czasy.map(mediana);
    console.log(`CPU slowed ${spowolnienie}x:`);
    console.log(`  page, median:              ${strona.toFixed(1)} ms`);
    console.log(`  floor, median:             ${podloga.toFixed(1)} ms`);
    console.log(`  plainest page, median:     ${najprostsza.toFixed(1)} ms`);
    console.log(`  page / floor:              ${(strona / podloga).toFixed(2)}`);
    console.log(`  page / plainest page:      ${(strona / najprostsza).toFixed(2)}`);
  }
  const r = rozmiary(foldery[0]);
  console.log(`page folder, raw:            ${r.surowy} bytes`);
  console.log(`page folder, gzip -9 a file: ${r.gzip} bytes`);
  console.log(`its own files, raw:          ${r.wlasneSurowe} bytes (all but xterm's)`);
  console.log(`its own files, gzip -9:      ${r.wlasneGzip} bytes`);
});
