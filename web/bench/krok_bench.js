// The lesson "Krok po kroku" in headless Chromium: how long from navigation
// to its first step drawn, beside the main page's five lines, loads
// alternating, at the machine's speed and with the CPU slowed 4 times; over
// walks through all the steps, how long each step takes to lay out, and to
// draw in a frame of its own, as a learner's steps come; and how long the
// steps go on once a key held down for 3 s goes up, with the CPU slowed 1, 4
// and 20 times, beside what the slowing costs plain arithmetic and a walk
// through memory. And the lesson's own bytes, all but xterm's.
// Usage: node krok_bench.js STRONA [LOADS [STEPS]]; each walk takes the
// first STEPS steps, all if not given.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { adresStrony, kartaPomiaru, otworz, zmierz } = require('../testy/przegladarka');

const strona = path.resolve(process.argv[2]);
const ladowania = Number(process.argv[3] || 15);
const ileKrokow = Number(process.argv[4] || Infinity);
// Its page, script and style sheet, then every run's recording and their list.
const lekcja = ['krok.html', 'krok.js', 'krok.css', ...fs.readdirSync(strona).filter((f) => /^krok_.*\.js$/.test(f)).sort()];

function centyl(liczby, p) {
  const posortowane = [...liczby].sort((a, b) => a - b);
  return posortowane[Math.min(posortowane.length - 1, Math.floor((p / 100) * posortowane.length))];
}

// A slowed tab with the lesson at adres, once its first step is drawn.
async function otworzLekcje(przegladarka, adres, spowolnienie) {
  const k = await kartaPomiaru(przegladarka, spowolnienie);
  await k.goto(adres);
  await k.waitForFunction(() => performance.getEntriesByName('krok:pierwszy').length > 0, { timeout: 30000 });
  return k;
}

// Milliseconds from navigation to the lesson's first step, its terminal
// written, or to the main page's five lines.
async function czas(przegladarka, adres, spowolnienie) {
  const czyLekcja = adres.includes('krok.html');
  const k = czyLekcja ? await otworzLekcje(przegladarka, adres, spowolnienie) : await kartaPomiaru(przegladarka, spowolnienie);
  if (!czyLekcja) await otworz(k, adres);
  const znak = czyLekcja ? 'krok:pierwszy' : 'pokaz_listy:koniec';
  const ms = await k.evaluate((z) => performance.getEntriesByName(z)[0].startTime, znak);
  await k.close();
  return ms;
}

// Each step laid out, in the page: its regions rebuilt and laid out, timed
// from before the step to after the layout it forces.
async function przejscie(przegladarka, adres, spowolnienie) {
  const k = await otworzLekcje(przegladarka, adres, spowolnienie);
  const czasy = await k.evaluate(async (ile) => {
    const wynik = [];
    for (let i = 1; i < Math.min(kroki.length, ile + 1); ++i) {
      const poczatek = performance.now();
      pokazKrok(i);
      document.body.getBoundingClientRect();
      wynik.push(performance.now() - poczatek);
      // A frame between steps, as a learner's steps have.
      if (i % 16 === 0) await new Promise((dalej) => requestAnimationFrame(dalej));
    }
    return wynik;
  }, ileKrokow);
  await k.close();
  return czasy;
}

// Each step drawn in a frame of its own: timed from the frame's callback,
// which draws it, to a message posted there, which comes once the page's
// thread has laid the frame out, painted it and handed it on. In pieces of
// 100 steps, each within the protocol's timeout when slowed 20 times.
async function klatki(przegladarka, adres, spowolnienie) {
  const k = await otworzLekcje(przegladarka, adres, spowolnienie);
  const czasy = [];
  const wszystkie = Math.min(await k.evaluate(() => kroki.length), ileKrokow + 1);
  for (let od = 1; od < wszystkie; od += 100) {
    czasy.push(...await k.evaluate(async (poczatekOdcinka, koniecOdcinka) => {
      const kanal = new MessageChannel();
      const wynik = [];
      for (let i = poczatekOdcinka; i < koniecOdcinka; ++i) {
        await new Promise((dalej) => requestAnimationFrame(() => {
          const poczatek = performance.now();
          pokazKrok(i);
          kanal.port1.onmessage = () => {
            wynik.push(performance.now() - poczatek);
            dalej();
          };
          kanal.port2.postMessage(null);
        }));
      }
      return wynik;
    }, od, Math.min(wszystkie, od + 100)));
  }
  await k.close();
  return czasy;
}

// What the slowing does to plain work on this machine: milliseconds, the
// median of 5, of arithmetic in registers and of a walk through 16 MB in
// random order, which waits on memory as a page's layout does; each beside
// its ratio to the machine's speed.
async function samoSpowolnienie(przegladarka, spowolnienie) {
  const k = await kartaPomiaru(przegladarka, spowolnienie);
  const wynik = await k.evaluate(() => {
    // One cycle through all of it (Sattolo's shuffle): a shuffle that may
    // leave short cycles could walk one that stays in the cache.
    const nastepne = new Int32Array(1 << 22).map((_, i) => i);
    for (let i = nastepne.length - 1; i > 0; --i) {
      const j = Math.floor(Math.random() * i);
      [nastepne[i], nastepne[j]] = [nastepne[j], nastepne[i]];
    }
    const prace = {
      arytmetyka: () => {
        let x = 0;
        for (let i = 0; i < 5e6; ++i) x = (x * 31 + i) | 0;
        return x;
      },
      pamiec: () => {
        let i = 0;
        for (let n = 0; n < 2e5; ++n) i = nastepne[i];
        return i;
      },
    };
    return Object.fromEntries(Object.entries(prace).map(([nazwa, praca]) => {
      praca();
      const czasy = [];
      for (let n = 0; n < 5; ++n) {
        const poczatek = performance.now();
        praca();
        czasy.push(performance.now() - poczatek);
      }
      return [nazwa, czasy.sort((a, b) => a - b)[2]];
    }));
  });
  await k.close();
  return wynik;
}

// A key held down for 3 s, repeating 30 times a second as a keyboard does,
// without waiting for the page to take each press: how many steps were drawn,
// and how long after the key went up the last one was.
async function trzymany(przegladarka, adres, spowolnienie) {
  const k = await otworzLekcje(przegladarka, `${adres}#krok=400`, spowolnienie);
  await k.evaluate(() => {
    const numer = document.getElementById('numer');
    window.pokazane = [];
    new MutationObserver(() => pokazane.push(Date.now())).observe(numer, { childList: true, characterData: true, subtree: true });
  });
  const wcisniecia = [];
  for (const koniec = Date.now() + 3000; Date.now() < koniec;) {
    wcisniecia.push(k.keyboard.down('ArrowRight'));
    await new Promise((dalej) => setTimeout(dalej, 33));
  }
  const puszczony = Date.now();
  await Promise.all([...wcisniecia, k.keyboard.up('ArrowRight')]);
  await new Promise((dalej) => setTimeout(dalej, 1000));
  const pokazane = await k.evaluate(() => pokazane);
  await k.close();
  return { wcisniecia: wcisniecia.length, pokazane: pokazane.length, potem: Math.max(0, pokazane.at(-1) - puszczony) };
}

// A walk's median, 95th percentile and slowest step, as "a step <jak>".
function wypiszKroki(jak, czasy, dopisek) {
  const opis = (co) => `  a step ${jak}, ${co}:`.padEnd(33);
  console.log(`${opis('median')}${centyl(czasy, 50).toFixed(2)} ms${dopisek}`);
  console.log(`${opis('95th centile')}${centyl(czasy, 95).toFixed(2)} ms`);
  console.log(`${opis('slowest')}${Math.max(...czasy).toFixed(2)} ms`);
}

zmierz(path.dirname(strona), async (przegladarka, serwer) => {
  const glowna = adresStrony(serwer, strona);
  const adres = glowna.replace(/index\.html$/, 'krok.html');
  console.log(`loads of each page:              ${ladowania}, alternating`);
  let bezSpowolnienia;
  for (const spowolnienie of [1, 4, 20]) {
    console.log(`CPU slowed ${spowolnienie}x:`);
    const samo = await samoSpowolnienie(przegladarka, spowolnienie);
    bezSpowolnienia ??= samo;
    const ile = (nazwa) => `${samo[nazwa].toFixed(1)} ms (${(samo[nazwa] / bezSpowolnienia[nazwa]).toFixed(1)}x)`;
    console.log(`  arithmetic; a memory walk:     ${ile('arytmetyka')}; ${ile('pamiec')}`);
    // Loads at 20x would take minutes, and say nothing that 4x does not.
    if (spowolnienie < 20) {
      const czasy = { lekcja: [], glowna: [] };
      await czas(przegladarka, adres, spowolnienie);
      await czas(przegladarka, glowna, spowolnienie);
      for (let i = 0; i < ladowania; ++i) {
        czasy.lekcja.push(await czas(przegladarka, adres, spowolnienie));
        czasy.glowna.push(await czas(przegladarka, glowna, spowolnienie));
      }
      console.log(`  lesson's first step, median:   ${centyl(czasy.lekcja, 50).toFixed(1)} ms`);
      console.log(`  main page's lines, median:     ${centyl(czasy.glowna, 50).toFixed(1)} ms`);
    }
    const kroki = await przejscie(przegladarka, adres, spowolnienie);
    wypiszKroki('laid out', kroki, ` over ${kroki.length} steps`);
    wypiszKroki('drawn', await klatki(przegladarka, adres, spowolnienie), ', a frame each');
    const { wcisniecia, pokazane, potem } = await trzymany(przegladarka, adres, spowolnienie);
    console.log(`  a key held 3 s:                ${pokazane} steps drawn for ${wcisniecia} presses, ` +
                `the last ${potem} ms after it went up`);
  }
  let surowe = 0;
  let gzip = 0;
  for (const plik of lekcja) {
    const tresc = fs.readFileSync(path.join(strona, plik));
    const spakowany = zlib.gzipSync(tresc, { level: 9 }).length;
    console.log(`${plik.padEnd(32)} ${tresc.length} bytes, gzip -9 ${spakowany}`);
    surowe += tresc.length;
    gzip += spakowany;
  }
  console.log(`the lesson's own files:          ${surowe} bytes, gzip -9 ${gzip} (xterm's not counted)`);
});
