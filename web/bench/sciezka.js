// Where a page's time goes on its way to the five lines: Chromium's trace of
// alternating loads of each page, and, as a mean over the loads, when each
// of its scripts was asked for, arrived, and ran on the main thread, and for
// how long; when the load event of a script ran a handler longer than 1 ms
// (the page opening its terminal), the mark of the lines standing, and when
// the terminal's rows first hold the last line (drawn in that frame); and
// how long the main thread was busy in all, in its tasks up to that mark.
// Usage: node sciezka.js FOLDER... [--ladowania=N] [--spowolnienie=N]
'use strict';

const path = require('node:path');
const { adresStrony, kartaPomiaru, otworz, zmierz } = require('../testy/przegladarka');

const opcje = Object.fromEntries(process.argv.slice(2).filter((a) => a.startsWith('--'))
  .map((a) => a.slice(2).split('=')));
const foldery = process.argv.slice(2).filter((a) => !a.startsWith('--')).map((folder) => path.resolve(folder));
const ladowania = Number(opcje.ladowania || 15);
const spowolnienie = Number(opcje.spowolnienie || 1);
const nazwa = (adres) => path.basename((adres || '').split('?')[0]);

// One load's steps, in milliseconds from navigation.
async function kroki(przegladarka, adres) {
  const karta = await kartaPomiaru(przegladarka, spowolnienie);
  await karta.evaluateOnNewDocument(() => {
    new MutationObserver((_, obserwator) => {
      if (document.querySelector('.xterm-rows')?.textContent.includes('Znaleziono n.')) {
        window.narysowane = performance.now();
        obserwator.disconnect();
      }
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await karta.tracing.start({ categories: ['devtools.timeline', 'blink.user_timing', 'disabled-by-default-devtools.timeline'] });
  await otworz(karta, adres);
  const slad = JSON.parse(Buffer.from(await karta.tracing.stop()).toString()).traceEvents;
  await karta.waitForFunction(() => window.narysowane !== undefined);
  const [koniec, narysowane, pliki] = await karta.evaluate(() => [
    performance.getEntriesByName('pokaz_listy:koniec')[0].startTime,
    window.narysowane,
    performance.getEntriesByType('resource').map((r) => [r.name, r.startTime, r.responseEnd]),
  ]);
  await karta.close();

  const wynik = { 'lines standing': koniec, 'lines drawn': narysowane };
  for (const [plik, od, doKonca] of pliki) {
    wynik[`${nazwa(plik)} asked for`] = od;
    wynik[`${nazwa(plik)} arrived`] = doKonca;
  }
  // The renderer's main thread: the one whose page set the mark.
  const znak = slad.find((z) => z.name === 'pokaz_listy:koniec');
  const watek = slad.find((z) => z.ph === 'M' && z.pid === znak.pid && z.args.name === 'CrRendererMain').tid;
  const start = znak.ts - koniec * 1000;
  wynik['main thread busy up to the lines, in all'] = 0;
  for (const z of slad) {
    if (z.pid !== znak.pid || z.tid !== watek || z.ph !== 'X' || z.ts < start || z.ts > znak.ts) continue;
    if (z.name === 'RunTask') wynik['main thread busy up to the lines, in all'] += z.dur / 1000;
    const dane = z.args?.data || {};
    let co;
    if (z.name === 'EvaluateScript') co = `${nazwa(dane.url)} runs`;
    else if (z.name === 'EventDispatch' && dane.type === 'load' && z.dur > 1000) co = 'a load handler runs';
    else if (z.name === 'EventDispatch' && dane.type === 'DOMContentLoaded') co = 'DOMContentLoaded';
    if (co && !(co in wynik)) {
      wynik[co] = (z.ts - start) / 1000;
      if (co !== 'DOMContentLoaded') wynik[`${co}, for`] = z.dur / 1000;
    }
  }
  return wynik;
}

zmierz(path.dirname(foldery[0]), async (przegladarka, serwer) => {
  const sumy = foldery.map(() => ({}));
  // One warm-up each, then the pages in turn.
  for (let i = -1; i < ladowania; ++i) {
    for (const [j, folder] of foldery.entries()) {
      const wynik = await kroki(przegladarka, adresStrony(serwer, folder));
      if (i < 0) continue;
      for (const [co, ms] of Object.entries(wynik)) (sumy[j][co] ||= []).push(ms);
    }
  }
  console.log(`${ladowania} loads of each, alternating, CPU slowed ${spowolnienie}x; means in ms`);
  for (const [j, folder] of foldery.entries()) {
    console.log(`${path.basename(folder)}:`);
    const srednie = Object.entries(sumy[j]).map(([co, ms]) => [co, ms.reduce((a, b) => a + b) / ms.length]);
    for (const [co, ms] of srednie.sort((a, b) => a[1] - b[1])) {
      if (!co.endsWith(', for')) {
        const ile = sumy[j][`${co}, for`];
        const dlugo = ile ? `, for ${(ile.reduce((a, b) => a + b) / ile.length).toFixed(1)}` : '';
        console.log(`  ${ms.toFixed(1).padStart(7)}  ${co}${dlugo}`);
      }
    }
  }
});
