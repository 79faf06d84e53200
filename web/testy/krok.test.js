// The lesson page in real browsers, served and opened from disk: what every
// region holds at a step, the way there from the main page, the controls, the
// address, and in Chromium what a screen reader, axe-core and a phone get.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, test } = require('node:test');
const { pathToFileURL } = require('node:url');
const {
  adresStrony, odczekaj, odczytajTerminal, odstepyTekstu, serwuj, silniki, uruchomFirefox, wierszePozaTerminalem,
} = require('./przegladarka');
const { odczytajNagranie } = require('../krok/nagranie');
const {
  czesciLekcji, globalSkryptu, nagranieZPliku, naruszeniaAxe, otworzKarte, piecLinii, piecLiniiTekst, przegladarkaISerwer, sprawdzZrzut,
} = require('./przyrzady');

// What the lesson makes of the recorder's reports, as a page runs it.
const nagrajPrzebieg = czesciLekcji('krok/slowa.js', 'krok/nagrywanie.js')('nagrajPrzebieg');
const przebieg = odczytajNagranie(nagranieZPliku(path.join(process.env.STRONA, 'krok_dane.js')));
const kroki = przebieg.kroki.length;
const zDysku = (plik) => pathToFileURL(path.join(process.env.STRONA, plik)).href;

// The runs that the lesson offers, as krok_przebiegi.js lists them, each with
// its recording read from its own file.
const przebiegi = [...globalSkryptu(path.join(process.env.STRONA, 'krok_przebiegi.js'), 'przebiegi')].map((p) => ({
  ...p, nagranie: odczytajNagranie(nagranieZPliku(path.join(process.env.STRONA, p.plik))),
}));
const przebiegNr = (nazwa) => przebiegi.find((p) => p.nazwa === nazwa).nagranie;
// The text that a run writes up to its step n (from 1), as a terminal reads it.
const wyjscieKroku = (nagranie, n) => new TextDecoder().decode(nagranie.wyjscie.subarray(0, nagranie.kroki[n - 1].wyjscie),
                                                               { stream: true });

// Run in the page: the text of every region, the marked line, the address and
// the terminal's lines, once the step wanted is drawn (in the next frame) and
// the terminal has shown what it was given.
async function odczytaj(strona) {
  await strona.evaluate(() => new Promise((gotowe) => requestAnimationFrame(() => terminal.write('', gotowe))));
  const { linie } = await strona.evaluate(odczytajTerminal);
  const regiony = await strona.evaluate(() => {
    const teksty = (wybor) => [...document.querySelectorAll(wybor)].map((e) => e.textContent);
    const suwak = document.getElementById('krok');
    const wiersz = document.querySelector('.biezacy');
    return {
      opis: document.getElementById('opis').textContent,
      numer: document.getElementById('numer').textContent,
      uwaga: document.getElementById('uwaga').textContent,
      krok: Number(suwak.value),
      wartosc: suwak.getAttribute('aria-valuetext'),
      adres: location.hash,
      stos: teksty('#stos li'),
      przebieg: document.getElementById('przebieg').value,
      // The code as shown: each line's own text, without the words that a
      // screen reader is given before the current one.
      zrodla: Object.fromEntries([...document.querySelectorAll('#zrodla pre')].map((pre) => [
        pre.dataset.plik, [...pre.children].map((w) => [...w.childNodes]
          .filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.data).join('')).join('\n')])),
      pytanie: document.getElementById('pytanie').hidden ? null : {
        tresc: document.querySelector('#pytanie legend').textContent,
        wybory: teksty('#wybory label'),
      },
      werdykt: document.getElementById('werdykt').textContent,
      wezly: teksty('#wezly li'),
      rysunek: document.getElementById('rysunek').innerHTML,
      wyjscie: document.getElementById('wyjscie').textContent,
      wiersz: `${wiersz.parentElement.dataset.plik}:${wiersz.dataset.nr}`,
    };
  });
  return { ...regiony, linie };
}

// The step (from 1) of the first step of the recording that passes warunek,
// a function of a step as the lesson's reader gives it, given as source text.
function krokGdzie(strona, warunek) {
  return strona.evaluate((w) => kroki.findIndex(eval(w)) + 1, warunek);
}

function otworzLekcje(przegladarka, adres, przygotuj) {
  return otworzKarte(przegladarka, adres, { przygotuj, gotowa: () => document.getElementById('opis').textContent !== '' });
}

// Calls zrob(folder) with a copy of the page's folder, put under the page's
// own name in a scratch folder that a server can serve as it serves the
// page's parent, and removed after.
async function naKopiiStrony(zrob) {
  const tymczasowy = fs.mkdtempSync(path.join(os.tmpdir(), 'krok-'));
  const folder = path.join(tymczasowy, path.basename(process.env.STRONA));
  try {
    fs.cpSync(process.env.STRONA, folder, { recursive: true });
    return await zrob(folder);
  } finally {
    fs.rmSync(tymczasowy, { recursive: true, force: true });
  }
}

// Waits until the lesson shows step krok (from 1) of the run named nazwa.
function czekajNa(strona, nazwa, krok) {
  return strona.waitForFunction((p, n) => document.getElementById('przebieg').value === p &&
                                          document.getElementById('krok').value === String(n) &&
                                          !/\bkrok=0*$/.test(location.hash), {}, nazwa, krok);
}

// Sets the address as a learner types it, and waits for the step it names.
async function idzPodAdres(strona, adres, nazwa, krok) {
  await strona.evaluate((a) => { location.hash = a; }, adres);
  await czekajNa(strona, nazwa, krok);
}

// What has the focus: a choice by its label's text, anything else by its id.
const fokus = (strona) => strona.evaluate(() => document.activeElement.closest('label')?.textContent ??
                                                document.activeElement.id);

async function bezBledow(strona, slad) {
  assert.deepEqual(slad.bledy, []);
  assert.deepEqual(await slad.naruszenia(), []);
}

for (const [silnik, uruchom] of silniki) {
  describe(`${silnik}: the lesson`, () => {
    const srodowisko = przegladarkaISerwer(uruchom);

    const adresy = {
      served: () => adresStrony(srodowisko.serwer, process.env.STRONA).replace(/index\.html$/, 'krok.html'),
      'from disk': () => zDysku('krok.html'),
    };
    for (const [jak, adres] of Object.entries(adresy)) {
      test(`${jak}: the first step, no error, no breach of the policy, no other host asked`, async () => {
        const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, adres());
        try {
          const stan = await odczytaj(strona);
          assert.equal(stan.krok, 1);
          assert.equal(stan.numer, `Krok 1 z ${kroki}`);
          assert.deepEqual(stan.stos, ['main()']);
          assert.equal(stan.wiersz, 'main.cpp:43');
          assert.equal(stan.wartosc, `Krok 1 z ${kroki}`);
          assert.deepEqual(stan.wezly, []);
          assert.ok(stan.linie.every((linia) => linia === ''));
          assert.equal(stan.uwaga, '');
          await bezBledow(strona, slad);
          const swoje = jak === 'served' ? `http://127.0.0.1:${srodowisko.serwer.address().port}/` : 'file://';
          assert.deepEqual(slad.zadania.filter((z) => !z.startsWith(swoje) && !z.startsWith('data:')), []);
        } finally {
          await strona.close();
        }
      });
    }

    // On a phone: after each tap on Dalej, and after a jump by the slider,
    // the bar's controls, the step's words, its line in its code box and
    // the node it works on, in its drawing's box, are all on the screen,
    // none under the bar.
    const naEkranie = () => {
      const w = (e) => e.getBoundingClientRect();
      // The bar's top, or the screen's foot where there is none.
      const pasek = document.getElementById('pasek')?.getBoundingClientRect().top ?? innerHeight;
      const wEkranie = (r, dol = innerHeight) => r.width > 0 && r.top >= 0 && r.left >= 0 && r.bottom <= dol && r.right <= innerWidth;
      const wPudelku = (r, p) => r.top >= p.top - 1 && r.bottom <= p.bottom + 1;
      const wiersz = document.querySelector('.wiersz.biezacy');
      const wezel = document.querySelector('#rysunek .biezacy-wezel');
      return {
        krok: Number(document.getElementById('krok').value),
        sterowanie: ['wstecz', 'dalej', 'numer'].filter((id) => !wEkranie(w(document.getElementById(id)))),
        slowa: wEkranie(w(document.getElementById('opis-kroku')), pasek),
        wiersz: wEkranie(w(wiersz), pasek) && wPudelku(w(wiersz), w(wiersz.parentElement)),
        wezel: wezel === null || (wEkranie(w(wezel), pasek) && wPudelku(w(wezel), w(document.getElementById('rysunek')))),
        wBok: document.documentElement.scrollWidth > document.documentElement.clientWidth,
      };
    };
    for (const [szerokosc, wysokosc] of [[360, 780], [390, 844], [320, 568]]) {
      test(`a phone, ${szerokosc} × ${wysokosc}: 64 taps on Dalej and a jump: the controls, words, line and node in view`, async () => {
        const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'), (s) => s.setViewport({
          width: szerokosc, height: wysokosc, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
        }));
        try {
          // From step 1, and from before the first node freed, 32 taps each:
          // calls, returns, output and frees among them.
          const zwolnienie = await krokGdzie(strona, "(k) => k.zmiany.some(([, w]) => w.stan === 'zwolniony')");
          const zle = [];
          const sprawdz = async (co) => {
            const stan = await strona.evaluate(naEkranie);
            // At 320 × 568 the node may lie below the line.
            const wezel = wysokosc < 600 || stan.wezel;
            if (stan.sterowanie.length || !stan.slowa || !stan.wiersz || !wezel || stan.wBok) zle.push({ co, ...stan });
          };
          // Pictures of three kinds of step in Chromium, a node freed the handbook's.
          const zrzuty = silnik === 'chromium' && szerokosc === 360 && process.env.ZRZUT_TELEFON ? {
            6: path.join(path.dirname(process.env.ZRZUT_TELEFON), 'krok-telefon-wywolanie.png'),
            12: path.join(path.dirname(process.env.ZRZUT_TELEFON), 'krok-telefon-powrot.png'),
            [zwolnienie]: process.env.ZRZUT_TELEFON,
          } : {};
          for (const start of [1, zwolnienie - 20]) {
            await idzPodAdres(strona, `#krok=${start}`, 'program', start);
            for (let i = 1; i <= 32; ++i) {
              await strona.tap('#dalej');
              await czekajNa(strona, 'program', start + i);
              await sprawdz(`tap ${i} from step ${start}`);
              const zrzut = zrzuty[start + i];
              if (zrzut) await strona.screenshot({ path: zrzut });
              if (zrzut === process.env.ZRZUT_TELEFON) await sprawdzZrzut(srodowisko.przegladarka, zrzut);
            }
          }
          await strona.$eval('#krok', (suwak) => {
            suwak.value = '500';
            suwak.dispatchEvent(new Event('input', { bubbles: true }));
          });
          await czekajNa(strona, 'program', 500);
          await sprawdz('the slider to step 500');
          assert.deepEqual(zle, []);
          await bezBledow(strona, slad);
        } finally {
          await strona.close();
        }
      });
    }

    describe('the learner\'s own sentence', () => {
      // What the recorder gives under node for the same sentence, from the
      // page's own file: the page must show that run, step for step.
      const wNode = async (zdanie, litera) => {
        delete require.cache[require.resolve(path.join(process.env.STRONA, 'krok_nagrywacz.js'))];
        const modul = await require(path.join(process.env.STRONA, 'krok_nagrywacz.js'))({ krok: {} }).ready;
        return nagrajPrzebieg(modul, new TextEncoder().encode(zdanie), litera.charCodeAt(0), 'x');
      };
      const nagraj = async (strona, zdanie, litera) => {
        await strona.$eval('#zdanie', (e, z) => { e.value = z; }, zdanie);
        await strona.$eval('#litera', (e, l) => { e.value = l; }, litera);
        await strona.click('#nagraj');
      };

      test('"Nagraj" records it, lists it, opens its step 1, and its address records it again', async () => {
        const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
        try {
          // Not loaded before a learner asks for it.
          assert.ok(!slad.zadania.some((z) => z.endsWith('krok_nagrywacz.js')));
          await nagraj(strona, 'Ala ma psa', 'a');
          const nazwa = 'zdanie=Ala%20ma%20psa&litera=a';
          await czekajNa(strona, nazwa, 1);
          const stan = await odczytaj(strona);
          const oczekiwany = await wNode('Ala ma psa', 'a');
          assert.equal(stan.adres, `#${nazwa}&krok=1`);
          assert.equal(stan.numer, `Krok 1 z ${oczekiwany.kroki.length}`);
          assert.equal(await strona.$eval('#przebieg', (e) => e.selectedOptions[0].textContent), 'Twoje zdanie: „Ala ma psa”');
          assert.equal(await strona.$eval('#kod', (e) => e.textContent.includes('li.dodaj("Ala ma psa");') &&
                                                          e.textContent.includes("li.sprawdz('a')")), true);
          await strona.click('#koniec');
          const koniec = await odczytaj(strona);
          assert.equal(koniec.wyjscie, oczekiwany.wyjscie);
          assert.deepEqual(koniec.linie.slice(0, 4), ['Start programu!', '', 'Lista zawiera nastepujace znaki: Ala ma psa',
            'Szukam znaku a w liscie...Znaleziono a.']);
          await bezBledow(strona, slad);
          // A link to step 5 records the run again in a new tab.
          const drugi = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#${nazwa}&krok=5`);
          try {
            await czekajNa(drugi.strona, nazwa, 5);
            assert.equal((await odczytaj(drugi.strona)).uwaga, '');
            await bezBledow(drugi.strona, drugi.slad);
          } finally {
            await drugi.strona.close();
          }
        } finally {
          await strona.close();
        }
      });

      test('what it does not record, it says why, and records nothing', async () => {
        const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
        try {
          const przypadki = [
            ['', 'n', 'Wpisz zdanie w polu „Twoje zdanie”: jest puste.'],
            ['ż'.repeat(33), 'n', 'Zdanie ma 66 bajtów, a może mieć najwyżej 64: skróć je.'],
            ['abc', 'ab', 'Szukana litera to jeden bajt, różny od 0 i od znaku nowego wiersza: na przykład n.'],
            ['abc', 'ż', 'Szukana litera to jeden bajt, różny od 0 i od znaku nowego wiersza: na przykład n.'],
            ['abc', '', 'Szukana litera to jeden bajt, różny od 0 i od znaku nowego wiersza: na przykład n.'],
          ];
          for (const [zdanie, litera, uwaga] of przypadki) {
            await nagraj(strona, zdanie, litera);
            await strona.waitForFunction((u) => document.getElementById('uwaga').textContent === u, {}, uwaga);
            assert.equal(await strona.$eval('#przebieg', (e) => e.value), 'program');
          }
          assert.ok(!slad.zadania.some((z) => z.endsWith('krok_nagrywacz.js')));
          // An address may hold what a field cannot: a 0 byte, a line break.
          for (const [adres, uwaga] of [['#zdanie=a%00b&litera=n', 'Zdanie nie może zawierać bajtu 0: w C++ to on kończy napis.'],
            ['#zdanie=a%0Ab&litera=n', 'Zdanie musi się zmieścić w jednym wierszu: bez znaku nowego wiersza.']]) {
            await strona.evaluate((a) => { location.hash = a; }, adres);
            await strona.waitForFunction((u) => document.getElementById('uwaga').textContent === u, {}, uwaga);
          }
          await bezBledow(strona, slad);
        } finally {
          await strona.close();
        }
      });

      for (const [jak, zepsuj, uwaga] of [
        ['missing', (plik) => fs.rmSync(plik), 'Nie udało się wczytać pliku krok_nagrywacz.js.'],
        ['damaged', (plik) => fs.writeFileSync(plik, fs.readFileSync(plik, 'latin1').replace(/base64,AGFzbQ/, 'base64,AGFzbR'), 'latin1'),
          'Plik krok_nagrywacz.js jest uszkodzony: nie mogę nagrać własnego zdania.'],
      ]) {
        test(`a recorder file ${jak} is named, and the lesson goes on`, () => naKopiiStrony(async (folder) => {
          zepsuj(path.join(folder, 'krok_nagrywacz.js'));
          const { strona } = await otworzLekcje(srodowisko.przegladarka, pathToFileURL(path.join(folder, 'krok.html')).href);
          try {
            await nagraj(strona, 'abc', 'n');
            await strona.waitForFunction((u) => document.getElementById('uwaga').textContent === u, {}, uwaga);
            assert.equal(await strona.$eval('#przebieg', (e) => e.value), 'program');
            await strona.click('#dalej');
            await czekajNa(strona, 'program', 2);
          } finally {
            await strona.close();
          }
        }));
      }
    });

    test('the main page links to it by the name "Krok po kroku"', async () => {
      const strona = await srodowisko.przegladarka.newPage();
      try {
        await strona.goto(zDysku('index.html'));
        const link = await strona.waitForSelector('::-p-text(Krok po kroku)');
        await Promise.all([strona.waitForNavigation(), link.click()]);
        assert.equal(strona.url().replace(/#.*/, ''), zDysku('krok.html'));
        await strona.waitForFunction(() => document.getElementById('opis').textContent !== '');
      } finally {
        await strona.close();
      }
    });

    test('"Koniec": the five lines in the terminal, every heap node freed', async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
      try {
        await strona.click('#koniec');
        const stan = await odczytaj(strona);
        assert.equal(stan.krok, kroki);
        assert.equal(stan.adres, `#krok=${kroki}`);
        assert.deepEqual(stan.linie.slice(0, 5), piecLinii);
        assert.ok(stan.linie.slice(5).every((linia) => linia === ''));
        assert.equal(stan.wyjscie, piecLiniiTekst);
        assert.equal(stan.wezly.length, 19);
        for (const [i, wezel] of stan.wezly.entries()) {
          assert.ok(wezel.startsWith(`węzeł ${i + 1}, `), wezel);
          assert.ok(wezel.endsWith(i > 0 ? ', zwolniony' : ', zniszczony'), wezel);
        }
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    // Across allocations, a call's return and the output's growth.
    test('forward 60 steps and back 60: the same text in every region', async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#krok=810`);
      try {
        const przedtem = await odczytaj(strona);
        for (let i = 0; i < 60; ++i) await strona.click('#dalej');
        const potem = await odczytaj(strona);
        assert.equal(potem.krok, 870);
        assert.notEqual(potem.wyjscie, przedtem.wyjscie);
        for (let i = 0; i < 60; ++i) await strona.click('#wstecz');
        assert.deepEqual(await odczytaj(strona), przedtem);
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    // What a step draws from what the step shown before left (the stack's
    // shared frames, the drawing's nodes, the list's items, the terminal and
    // its text, the marked line, each run's words), tried by jumps that no
    // single step makes: each step of the set reached from each other, by the
    // address, must show what a page opened at it shows, and the recording's
    // output.
    test('a jump between any two of a set of steps and runs, either way: every region as a page opened there', async () => {
      const adresKroku = (nazwa, n) => (nazwa === 'program' ? `#krok=${n}` : `#przebieg=${nazwa}&krok=${n}`);
      // A call and a later call of the same function on the same node, the
      // first letter written, a node's last step alive and its freeing, no
      // output yet and all of it; in other runs, a node freed and an empty
      // list written.
      const cele = [['program', 1], ['program', 8], ['program', 14], ['program', 828], ['program', 1034],
                    ['program', 1035], ['program', kroki], ['zero', 80], ['pusta', 11]];
      const wzory = new Map();
      for (const [nazwa, n] of cele) {
        const { strona } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}${adresKroku(nazwa, n)}`);
        try {
          await czekajNa(strona, nazwa, n);
          wzory.set(`${nazwa} ${n}`, await odczytaj(strona));
        } finally {
          await strona.close();
        }
      }
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
      try {
        for (const [z, zKrok] of cele) {
          for (const [na, naKrok] of cele) {
            if (z === na && zKrok === naKrok) continue;
            await idzPodAdres(strona, adresKroku(z, zKrok), z, zKrok);
            await idzPodAdres(strona, adresKroku(na, naKrok), na, naKrok);
            const stan = await odczytaj(strona);
            const skok = `${z} ${zKrok} → ${na} ${naKrok}`;
            assert.deepEqual(stan, wzory.get(`${na} ${naKrok}`), skok);
            assert.equal(stan.wyjscie, wyjscieKroku(przebiegNr(na), naKrok), skok);
          }
        }
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    // The sentence "Bardzo dobry dzień.", whose ń is two bytes, each a node's
    // letter and each written by a step of its own: offered by the lesson in
    // a copy of its folder.
    test('a run with bytes of 0x80 and more: half a character shown nowhere, the whole one everywhere', async () => {
      await naKopiiStrony(async (folder) => {
        fs.copyFileSync(path.join(process.env.NAGRANIA, 'zdanie_utf8.js'), path.join(folder, 'zdanie_utf8.js'));
        fs.appendFileSync(path.join(folder, 'krok_przebiegi.js'),
                          'przebiegi.push({ nazwa: "utf8", plik: "zdanie_utf8.js", tytul: "Dzień" });\n');
        const nagranie = odczytajNagranie(nagranieZPliku(path.join(folder, 'zdanie_utf8.js')));
        const tekst = new TextDecoder().decode(nagranie.wyjscie);
        const przed = Buffer.byteLength(tekst.slice(0, tekst.indexOf('ń')));
        // Steps from 1: the first that has written ń's first byte, its second.
        const pol = nagranie.kroki.findIndex((k) => k.wyjscie === przed + 1) + 1;
        const cale = nagranie.kroki.findIndex((k) => k.wyjscie === przed + 2) + 1;
        const ostatni = nagranie.kroki.length;
        const adres = pathToFileURL(path.join(folder, 'krok.html')).href;
        const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${adres}#przebieg=utf8&krok=${ostatni}`);
        try {
          await czekajNa(strona, 'utf8', ostatni);
          for (const krok of [pol, cale, pol - 1, pol, ostatni, pol]) {
            await idzPodAdres(strona, `#przebieg=utf8&krok=${krok}`, 'utf8', krok);
            const stan = await odczytaj(strona);
            const oczekiwane = wyjscieKroku(nagranie, krok);
            assert.equal(stan.wyjscie, oczekiwane, `step ${krok}`);
            const wiersze = oczekiwane.split('\x1b[3J').pop().split('\n');
            assert.deepEqual(stan.linie.slice(0, wiersze.length), wiersze, `step ${krok}`);
            assert.ok(![stan.opis, ...stan.stos, ...stan.wezly].join('\n').includes('\uFFFD'), `step ${krok}`);
          }
          assert.match((await odczytaj(strona)).linie.join('\n'), /Bardzo dobry dzie$/m);
          await idzPodAdres(strona, `#przebieg=utf8&krok=${cale}`, 'utf8', cale);
          const stan = await odczytaj(strona);
          assert.match(stan.linie.join('\n'), /Bardzo dobry dzień$/m);
          assert.match(stan.opis, / Program wypisał „ń”\.$/);
          await bezBledow(strona, slad);
        } finally {
          await strona.close();
        }
      });
    });

    test('#krok=N opens step N and follows the step; any other address opens the nearest and says so', async () => {
      const dlugi = '9'.repeat(3000);
      const przypadki = [
        ['#krok=500', 500, ''],
        // Decimal all the same, and put as the step's own address.
        ['#krok=0010', 10, ''],
        ['#krok=0', 1, 'Nie ma kroku 0: pokazuję najbliższy, krok 1 z KROKI.'],
        ['#krok=99999', 'KROKI', 'Nie ma kroku 99999: pokazuję najbliższy, krok KROKI z KROKI.'],
        [`#krok=${dlugi}`, 'KROKI', `Nie ma kroku ${'9'.repeat(79)}…: pokazuję najbliższy, krok KROKI z KROKI.`],
        ...['12.4', '0x10', '1e3', '+7', ' 5', '', 'abc', '%E0'].map((n) => [
          `#krok=${n}`, 1, `„${n}” nie jest numerem kroku: pokazuję krok 1.`,
        ]),
        [`#krok=x${dlugi}`, 1, `„x${'9'.repeat(78)}…” nie jest numerem kroku: pokazuję krok 1.`],
        ['#krok', 1, 'Adres „#krok” nie wskazuje kroku: pokazuję krok 1.'],
        ['#KROK=5', 1, 'Adres „#KROK=5” nie wskazuje kroku: pokazuję krok 1.'],
      ];
      for (const [adres, krok, uwaga] of przypadki) {
        const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}${adres}`);
        const opis = adres.slice(0, 20);
        try {
          const stan = await odczytaj(strona);
          const oczekiwany = krok === 'KROKI' ? kroki : krok;
          assert.equal(stan.krok, oczekiwany, opis);
          assert.equal(stan.uwaga, uwaga.replaceAll('KROKI', kroki), opis);
          assert.equal(stan.adres, `#krok=${oczekiwany}`, opis);
          await strona.click('#dalej');
          const dalej = await odczytaj(strona);
          assert.equal(dalej.adres, `#krok=${Math.min(oczekiwany + 1, kroki)}`, opis);
          // The notice was the address's, not the next step's.
          assert.equal(dalej.uwaga, '', opis);
          if (adres === '#krok=500') {
            // An address typed in is followed too.
            await strona.evaluate(() => { location.hash = '#krok=7'; });
            await strona.waitForFunction(() => document.getElementById('krok').value === '7');
          }
          await bezBledow(strona, slad);
        } finally {
          await strona.close();
        }
      }
    });

    // Each run with its own code, stack and output, from the chooser, both
    // from disk and served.
    for (const [jak, adres] of Object.entries(adresy)) {
      test(`${jak}: "Przebieg" lists every run and opens each at its step 1 with its own code, stack and output`,
           async () => {
        const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, adres());
        try {
          const opcje = await strona.$$eval('#przebieg option', (o) => o.map((e) => [e.value, e.textContent]));
          assert.deepEqual(opcje, przebiegi.map((p) => [p.nazwa, p.tytul]));
          assert.equal(opcje[0][0], 'program');
          assert.equal(await strona.$eval('label[for="przebieg"]', (e) => e.textContent), 'Przebieg');
          let przedtem = przebiegi[0].nagranie;
          for (const { nazwa, nagranie } of [...przebiegi.slice(1), przebiegi[0]]) {
            await strona.click('#dalej');
            // On a line of lista.cpp, whose box the next run keeps.
            await strona.evaluate(() => {
              pokazKrok(kroki.findIndex((k) => k.plik === 'lista.cpp'));
              document.querySelectorAll('#zrodla pre').forEach((pre) => { pre.byl = true; });
            });
            await strona.select('#przebieg', nazwa);
            await czekajNa(strona, nazwa, 1);
            const stan = await odczytaj(strona);
            // A box of the same file and text is the one shown before; one
            // line alone is the current one.
            const { zachowane, biezace } = await strona.evaluate(() => ({
              zachowane: [...document.querySelectorAll('#zrodla pre')].filter((pre) => pre.byl).map((pre) => pre.dataset.plik),
              biezace: [...document.querySelectorAll('#zrodla .biezacy, #zrodla .slowa-wiersza')]
                .filter((e) => getComputedStyle(e).visibility === 'visible').length,
            }));
            assert.deepEqual(zachowane, Object.keys(nagranie.zrodla).filter((plik) => przedtem.zrodla[plik] === nagranie.zrodla[plik]),
                             nazwa);
            assert.equal(biezace, 2, nazwa);
            przedtem = nagranie;
            const pierwszy = nagranie.kroki[0];
            assert.equal(stan.numer, `Krok 1 z ${nagranie.kroki.length}`, nazwa);
            assert.equal(stan.adres, nazwa === 'program' ? '#krok=1' : `#przebieg=${nazwa}&krok=1`);
            assert.deepEqual(stan.zrodla, Object.fromEntries(Object.entries(nagranie.zrodla).map(
              ([plik, tekst]) => [plik, tekst.replace(/\n$/, '')])), nazwa);
            assert.equal(stan.wiersz, `${pierwszy.plik}:${pierwszy.linia}`, nazwa);
            assert.deepEqual(stan.stos, pierwszy.stos.map((r) => r.funkcja), nazwa);
            assert.ok(stan.linie.every((linia) => linia === ''), `${nazwa}: ${stan.linie.join('|')}`);
            await strona.click('#koniec');
            const koniec = await odczytaj(strona);
            assert.equal(koniec.wyjscie, wyjscieKroku(nagranie, nagranie.kroki.length), nazwa);
            assert.equal(koniec.linie.filter(Boolean).at(-1),
                         koniec.wyjscie.split('\x1b[3J').pop().split('\n').filter(Boolean).at(-1), nazwa);
          }
          // The empty sentence's run writes the empty list's words, as the program does.
          const pusta = przebiegNr('pusta');
          assert.match(wyjscieKroku(pusta, pusta.kroki.length), /Lista jest pusta!/);
          await bezBledow(strona, slad);
        } finally {
          await strona.close();
        }
      });
    }

    test('#przebieg=<nazwa>&krok=N opens that run at step N; an unknown run opens the program\'s and says so',
         async () => {
      const zero = przebiegNr('zero').kroki.length;
      const dlugi = 'x'.repeat(300);
      const przypadki = [
        ['#przebieg=pusta&krok=12', 'pusta', 12, '', '#przebieg=pusta&krok=12'],
        ['#przebieg=pusta', 'pusta', 1, '', '#przebieg=pusta&krok=1'],
        ['#przebieg=program&krok=5', 'program', 5, '', '#krok=5'],
        ['#przebieg=zero&krok=0007', 'zero', 7, '', '#przebieg=zero&krok=7'],
        ['#przebieg=zero&krok=99999', 'zero', zero, `Nie ma kroku 99999: pokazuję najbliższy, krok ${zero} z ${zero}.`,
         `#przebieg=zero&krok=${zero}`],
        ['#przebieg=n&krok=abc', 'n', 1, '„abc” nie jest numerem kroku: pokazuję krok 1.', '#przebieg=n&krok=1'],
        ['#przebieg=n&x', 'n', 1, 'Adres „#x” nie wskazuje kroku: pokazuję krok 1.', '#przebieg=n&krok=1'],
        ['#przebieg=nieznany&krok=5', 'program', 1, 'Nie ma przebiegu „nieznany”: pokazuję przebieg programu.', '#krok=1'],
        ['#przebieg=PUSTA&krok=5', 'program', 1, 'Nie ma przebiegu „PUSTA”: pokazuję przebieg programu.', '#krok=1'],
        [`#przebieg=${dlugi}`, 'program', 1, `Nie ma przebiegu „${'x'.repeat(79)}…”: pokazuję przebieg programu.`,
         '#krok=1'],
        // Not a run's address: the whole is the step's, as before.
        ['#krok=5&przebieg=pusta', 'program', 1, '„5&przebieg=pusta” nie jest numerem kroku: pokazuję krok 1.', '#krok=1'],
      ];
      for (const [adres, nazwa, krok, uwaga, potem] of przypadki) {
        const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}${adres}`);
        const opis = adres.slice(0, 30);
        try {
          await czekajNa(strona, nazwa, krok);
          const stan = await odczytaj(strona);
          assert.equal(stan.uwaga, uwaga, opis);
          assert.equal(stan.adres, potem, opis);
          assert.equal(stan.numer, `Krok ${krok} z ${przebiegNr(nazwa).kroki.length}`, opis);
          await bezBledow(strona, slad);
        } finally {
          await strona.close();
        }
      }

      // Typed in: another run, then the program's own by #krok=N alone; the
      // reload keeps both.
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#krok=3`);
      try {
        await idzPodAdres(strona, '#przebieg=n&krok=4', 'n', 4);
        assert.deepEqual((await odczytaj(strona)).zrodla, Object.fromEntries(Object.entries(przebiegNr('n').zrodla)
          .map(([plik, tekst]) => [plik, tekst.replace(/\n$/, '')])));
        await strona.click('#dalej');
        assert.equal((await odczytaj(strona)).adres, '#przebieg=n&krok=5');
        await strona.reload();
        await czekajNa(strona, 'n', 5);
        await idzPodAdres(strona, '#krok=7', 'program', 7);
        assert.equal((await odczytaj(strona)).numer, `Krok 7 z ${kroki}`);
        // From a step that has written something, to another run's step
        // that has written more, and other bytes: only that run's are shown.
        const zero = przebiegNr('zero');
        assert.ok(przebieg.kroki[6].wyjscie > 0);
        await idzPodAdres(strona, `#przebieg=zero&krok=${zero.kroki.length}`, 'zero', zero.kroki.length);
        const oczekiwane = wyjscieKroku(zero, zero.kroki.length).split('\n');
        const { linie } = await odczytaj(strona);
        assert.deepEqual(linie.slice(0, oczekiwane.length), oczekiwane);
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    // What the hidden live region has held, in order, since zapiszOgloszenia.
    const zapiszOgloszenia = (strona) => strona.evaluate(() => {
      const region = document.getElementById('ogloszenie');
      if (!globalThis.ogloszenia) {
        new MutationObserver(() => globalThis.ogloszenia.push(region.textContent)).observe(region, {
          childList: true, characterData: true, subtree: true });
      }
      globalThis.ogloszenia = [];
    });
    const ogloszone = (strona) => strona.evaluate(() => globalThis.ogloszenia.filter(Boolean));
    const zaznaczone = (strona) => strona.$$eval('#wybory input', (w) => w.map((e) => e.checked));
    const czekajNaPytanie = (strona) => strona.waitForFunction(() => !document.getElementById('pytanie').hidden);
    // Answers the question shown with its first choice, by the keyboard.
    async function odpowiedzPierwsza(strona) {
      await strona.focus('#wybory input');
      await strona.keyboard.press(' ');
      await strona.keyboard.press('Enter');
      await strona.waitForFunction(() => document.getElementById('pytanie').hidden);
    }

    // The run "zero" asks before its steps 4, 15, 36, 56 and 76.
    test('"Pytania": every move forward stops at the first question on its way, and says nothing of the step before',
         async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#przebieg=zero&krok=1`);
      try {
        await czekajNa(strona, 'zero', 1);
        await strona.click('#pytania');
        // [how, the move, the step shown with the question]
        const ruchy = [
          ['the slider dragged to 50', () => strona.$eval('#krok', (e) => {
            e.value = '50';
            e.dispatchEvent(new Event('input', { bubbles: true }));
          }), 3],
          ['Koniec', () => strona.click('#koniec'), 14],
          ['the key End', async () => {
            await strona.evaluate(() => document.activeElement.blur());
            await strona.keyboard.press('End');
          }, 35],
          ['the address of step 70', () => strona.evaluate(() => { location.hash = '#przebieg=zero&krok=70'; }), 55],
          ['Przejdź over the end of main\'s block', async () => {
            await idzPodAdres(strona, '#przebieg=zero&krok=75', 'zero', 75);
            await new Promise((dalej) => setTimeout(dalej, 400));
            await zapiszOgloszenia(strona);
            await strona.click('#przejdz');
          }, 75],
        ];
        for (const [jak, ruch, krok] of ruchy) {
          await zapiszOgloszenia(strona);
          await ruch();
          await czekajNaPytanie(strona).catch(async () => {
            assert.fail(`${jak}: no question at step ${(await odczytaj(strona)).krok}`);
          });
          await new Promise((dalej) => setTimeout(dalej, 600));
          const stan = await odczytaj(strona);
          assert.deepEqual([stan.krok, stan.adres], [krok, `#przebieg=zero&krok=${krok}`], jak);
          assert.ok(stan.pytanie, jak);
          // The question, and nothing after it.
          assert.deepEqual(await ogloszone(strona), [], jak);
          assert.deepEqual(await zaznaczone(strona), stan.pytanie.wybory.map(() => false), jak);
          await odpowiedzPierwsza(strona);
          // The step answered into writes its address in a task of its own.
          await new Promise((dalej) => setTimeout(dalej, 300));
        }
        // Played into a question: it stops there, and says nothing of the step.
        await idzPodAdres(strona, '#przebieg=zero&krok=50', 'zero', 50);
        await zapiszOgloszenia(strona);
        await strona.click('#odtwarzaj');
        await czekajNaPytanie(strona);
        await new Promise((dalej) => setTimeout(dalej, 600));
        assert.equal((await odczytaj(strona)).krok, 55);
        assert.deepEqual(await ogloszone(strona), []);
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    test('"Pytania": keys held or in a burst as a question opens are dropped; Enter answers the choice it is on, ' +
         'and the verdict is said with the step', async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#przebieg=zero&krok=2`);
      try {
        await czekajNa(strona, 'zero', 2);
        await strona.click('#pytania');
        // Enter 20 times, 120 ms apart, on Dalej: one step, then the question.
        await zapiszOgloszenia(strona);
        await strona.focus('#dalej');
        for (let i = 0; i < 20; ++i) {
          await strona.keyboard.press('Enter');
          await new Promise((dalej) => setTimeout(dalej, 120));
        }
        await new Promise((dalej) => setTimeout(dalej, 600));
        let stan = await odczytaj(strona);
        assert.deepEqual([stan.krok, stan.werdykt], [3, '']);
        assert.deepEqual(await zaznaczone(strona), [false, false]);
        assert.equal(await fokus(strona), 'węzeł 1 (pusty, na stosie)');
        // The question said again once the keys stop: their echo cut it.
        assert.deepEqual((await ogloszone(strona)).at(-1), stan.pytanie.tresc);

        // An arrow held in the group: the first press chooses, its repeats
        // go nowhere.
        await strona.keyboard.down('ArrowDown');
        for (let i = 0; i < 15; ++i) await strona.keyboard.down('ArrowDown');
        await strona.keyboard.up('ArrowDown');
        assert.deepEqual(await zaznaczone(strona), [false, true]);

        // A screen reader's browse mode moves the focus and chooses nothing:
        // Enter answers the choice it is pressed on.
        await strona.$eval('#wybory input', (e) => e.focus());
        await new Promise((dalej) => setTimeout(dalej, 500));
        await zapiszOgloszenia(strona);
        await strona.keyboard.press('Enter');
        await strona.waitForFunction(() => document.getElementById('pytanie').hidden);
        const werdykt = 'Dobrze: węzeł 1 był pusty, więc przyjmuje literę \'a\'.';
        stan = await odczytaj(strona);
        assert.deepEqual([stan.krok, stan.werdykt], [4, werdykt]);
        assert.deepEqual(await odczekaj(() => ogloszone(strona), (o) => o.length > 0, 2000), [`${werdykt} ${stan.opis}`]);

        // Right held on the slider, into the next question.
        await idzPodAdres(strona, '#przebieg=zero&krok=12', 'zero', 12);
        await strona.focus('#krok');
        await strona.keyboard.down('ArrowRight');
        for (let i = 0; i < 15; ++i) {
          await strona.keyboard.down('ArrowRight');
          await new Promise((dalej) => setTimeout(dalej, 30));
        }
        await strona.keyboard.up('ArrowRight');
        await czekajNaPytanie(strona);
        stan = await odczytaj(strona);
        assert.equal(stan.krok, 14);
        assert.deepEqual(await zaznaczone(strona), stan.pytanie.wybory.map(() => false));
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    // Off by default; when ticked, a move forward stops before the step that
    // answers, and a choice, by keyboard alone, gives its verdict and goes on.
    // The same step number in another run is another step.
    test('a verdict goes with its run: the address names another run at the same step, no verdict', async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#krok=7`);
      try {
        await strona.click('#pytania');
        await strona.click('#dalej');
        await strona.waitForFunction(() => !document.getElementById('pytanie').hidden);
        await strona.click('#wybory input');
        await strona.click('#pytanie button[type="submit"]');
        const stan = await odczytaj(strona);
        assert.deepEqual([stan.krok, stan.werdykt], [8, 'Dobrze: węzeł 1 był pusty, więc przyjmuje literę \'B\'.']);
        await idzPodAdres(strona, '#przebieg=inne&krok=8', 'inne', 8);
        const potem = await odczytaj(strona);
        assert.deepEqual([potem.przebieg, potem.krok, potem.werdykt, potem.pytanie], ['inne', 8, '', null]);
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    test('"Pytania": off, no question; on, asked before the step, answered by keyboard alone, then the step', async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#przebieg=zero&krok=1`);
      try {
        await czekajNa(strona, 'zero', 1);
        const zero = przebiegNr('zero').kroki.length;
        assert.equal(await strona.$eval('#pytania', (e) => e.checked), false);
        for (let i = 2; i <= zero; ++i) {
          await strona.click('#dalej');
          const stan = await odczytaj(strona);
          assert.equal(stan.krok, i);
          assert.equal(stan.pytanie, null, `step ${i}`);
        }

        await strona.keyboard.press('Home');
        await strona.focus('#przebieg');
        await strona.keyboard.press('Tab');
        await strona.keyboard.press(' ');
        assert.equal(await strona.$eval('#pytania', (e) => e.checked), true);
        await strona.evaluate(() => document.activeElement.blur());
        // The call dodaj('a') from main, the first question, as the letter's
        // node is not yet known: the step stays the one before.
        const przed = przebiegNr('zero').kroki.findIndex((k) => k.zdarzenie === 'wywolanie' &&
                                                               k.stos[0].argumenty[0]?.znak === 97);
        for (let i = 1; i < przed; ++i) await strona.keyboard.press('ArrowRight');
        assert.equal((await odczytaj(strona)).pytanie, null);
        await strona.keyboard.press('ArrowRight');
        let stan = await odczytaj(strona);
        assert.equal(stan.krok, przed);
        assert.deepEqual(stan.pytanie, { tresc: "Pytanie: który węzeł przyjmie literę 'a'?",
                                         wybory: ['węzeł 1 (pusty, na stosie)', 'nowy węzeł na końcu listy'] });
        assert.equal(await fokus(strona), 'węzeł 1 (pusty, na stosie)');
        // The wrong one, chosen by the arrows, answered by Tab and Enter,
        // once the question has been heard: keys at once are dropped.
        await new Promise((dalej) => setTimeout(dalej, 500));
        await strona.keyboard.press('ArrowDown');
        await strona.keyboard.press('Tab');
        await strona.keyboard.press('Enter');
        stan = await odczytaj(strona);
        assert.equal(stan.krok, przed + 1);
        assert.equal(stan.pytanie, null);
        assert.equal(stan.werdykt, "Nie, to węzeł 1 (pusty, na stosie): węzeł 1 był pusty, więc przyjmuje literę 'a'.");
        // The next step's move takes the verdict away.
        await strona.click('#dalej');
        assert.equal((await odczytaj(strona)).werdykt, '');

        // The second 0 goes where the first did: the node that holds 0 is empty.
        const zera = przebiegNr('zero').kroki.flatMap((k, i) => (k.zdarzenie === 'wywolanie' && k.stos.length === 2 &&
                                                                 k.stos[0].argumenty[0]?.znak === 0 ? [i] : []));
        assert.equal(zera.length, 2);
        // There by the address, which the box ticked would stop at the
        // question before.
        await strona.click('#pytania');
        await idzPodAdres(strona, `#przebieg=zero&krok=${zera[1]}`, 'zero', zera[1]);
        await strona.click('#pytania');
        await strona.click('#dalej');
        stan = await odczytaj(strona);
        assert.equal(stan.pytanie.tresc, 'Pytanie: który węzeł przyjmie znak 0x00?');
        assert.deepEqual(stan.pytanie.wybory, ["węzeł 1 ('a', na stosie)", 'węzeł 2 (pusty)', 'nowy węzeł na końcu listy']);
        await new Promise((dalej) => setTimeout(dalej, 500));
        await strona.keyboard.press('ArrowDown');
        await strona.keyboard.press('Tab');
        await strona.keyboard.press('Enter');
        stan = await odczytaj(strona);
        assert.equal(stan.werdykt, 'Dobrze: węzły przed nim były zajęte, a węzeł 2 pusty, więc przyjmuje znak 0x00.');
        assert.equal(stan.krok, zera[1] + 1);
        // Focus back where the learner was.
        assert.equal(await fokus(strona), 'dalej');
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    // Past the 200 history updates in 10 s that a browser takes.
    test('played at 30 steps a second for 8 s, the address is the step shown once it stops', async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
      try {
        await strona.select('#szybkosc', '30');
        await strona.click('#odtwarzaj');
        await new Promise((dalej) => setTimeout(dalej, 8000));
        await strona.click('#odtwarzaj');
        const stan = await odczytaj(strona);
        assert.ok(stan.krok > 200, `step ${stan.krok}`);
        assert.equal(stan.adres, `#krok=${stan.krok}`);
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    test('"Odtwarzaj" at the last step plays again from step 1', async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#krok=${kroki}`);
      try {
        await strona.click('#odtwarzaj');
        await strona.waitForFunction(() => Number(document.getElementById('krok').value) >= 3);
        await strona.click('#odtwarzaj');
        const stan = await odczytaj(strona);
        assert.ok(stan.krok < 40, `step ${stan.krok}`);
        assert.equal(stan.adres, `#krok=${stan.krok}`);
        assert.equal(await strona.$eval('#odtwarzaj', (e) => e.textContent), 'Odtwarzaj');
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    test('an address typed again: the same step written in other digits, a wrong one twice, each said', async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#krok=7`);
      try {
        await idzPodAdres(strona, '#krok=0007', 'program', 7);
        await strona.waitForFunction(() => location.hash === '#krok=7');
        assert.equal((await odczytaj(strona)).uwaga, '');
        for (let raz = 1; raz <= 2; ++raz) {
          await strona.evaluate(() => { location.hash = '#krok=abc'; });
          await strona.waitForFunction(() => document.getElementById('uwaga').textContent !== '');
          await strona.waitForFunction(() => location.hash === '#krok=1');
          const stan = await odczytaj(strona);
          assert.equal(stan.uwaga, '„abc” nie jest numerem kroku: pokazuję krok 1.', `time ${raz}`);
          assert.equal(stan.krok, 1, `time ${raz}`);
          await strona.click('#dalej');
          await strona.waitForFunction(() => location.hash === '#krok=2');
          assert.equal((await odczytaj(strona)).uwaga, '', `time ${raz}`);
        }
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    // Runs chosen one after another, each file coming when it comes.
    test('a run\'s file that failed is asked for again; a slow choice gives way to a later one', async () => {
      await naKopiiStrony(async (lekcja) => {
        let wolny = '';
        const serwer = await serwuj(path.dirname(lekcja), { zwloka: (plik) => (plik === wolny ? 1500 : 0) });
        try {
          const pusta = path.join(lekcja, 'krok_pusta.js');
          fs.renameSync(pusta, `${pusta}.bylo`);
          const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, adresStrony(serwer, lekcja, 'krok.html'));
          try {
            await strona.select('#przebieg', 'pusta');
            await strona.waitForFunction(() => document.getElementById('uwaga').textContent !== '');
            assert.equal((await odczytaj(strona)).uwaga, 'Nie udało się wczytać pliku krok_pusta.js.');
            fs.renameSync(`${pusta}.bylo`, pusta);
            await strona.select('#przebieg', 'pusta');
            await czekajNa(strona, 'pusta', 1);
            assert.equal((await odczytaj(strona)).uwaga, '');

            // The slow file's run, chosen first, never replaces the run chosen
            // after it, read before and so ready first.
            await strona.select('#przebieg', 'zero');
            await czekajNa(strona, 'zero', 1);
            await strona.select('#przebieg', 'pusta');
            await czekajNa(strona, 'pusta', 1);
            wolny = 'krok_inne.js';
            await strona.select('#przebieg', 'inne');
            await strona.select('#przebieg', 'zero');
            await strona.waitForFunction(() => location.hash === '#przebieg=zero&krok=1');
            await strona.click('#dalej');
            await new Promise((dalej) => setTimeout(dalej, 2500));
            const stan = await odczytaj(strona);
            assert.deepEqual([stan.przebieg, stan.krok, stan.adres, stan.uwaga], ['zero', 2, '#przebieg=zero&krok=2', '']);
            assert.deepEqual(stan.stos, przebiegNr('zero').kroki[1].stos.map((r) => r.funkcja));
            // The one missing file's own error, which Chromium reports without its name.
            assert.deepEqual(slad.bledy.filter((b) => !/krok_pusta\.js|404 \(Not Found\)/.test(b)), []);
          } finally {
            await strona.close();
          }
        } finally {
          serwer.close();
        }
      });
    });

    test('keyboard only: Tab reaches every control and leaves the page; the shortcuts', async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
      try {
        const kolejnosc = [];
        for (let i = 0; i < 20; ++i) {
          await strona.keyboard.press('Tab');
          const cel = await strona.evaluate(() => (document.activeElement === document.body ? null
            : document.activeElement.id || document.activeElement.getAttribute('aria-labelledby') ||
              document.activeElement.textContent));
          if (cel === null && kolejnosc.length) break;
          if (cel !== null) kolejnosc.push(cel);
        }
        assert.deepEqual(kolejnosc, ['Terminal programu', 'przebieg', 'pytania', 'zdanie', 'litera', 'nagraj', 'poczatek', 'wstecz',
                                     'dalej', 'koniec', 'odtwarzaj', 'szybkosc', 'przejdz', 'wyjdz', 'krok', 'plik-main-cpp',
                                     'plik-lista-cpp']);

        await strona.evaluate(() => document.activeElement.blur());
        const klawisze = [['ArrowRight', 2], ['ArrowRight', 3], ['ArrowLeft', 2], ['End', kroki], ['Home', 1]];
        for (const [klawisz, krok] of klawisze) {
          await strona.keyboard.press(klawisz);
          assert.equal((await odczytaj(strona)).krok, krok, klawisz);
        }
        await strona.keyboard.press(' ');
        await strona.waitForFunction(() => document.getElementById('krok').value !== '1');
        assert.equal(await strona.$eval('#odtwarzaj', (e) => e.textContent), 'Zatrzymaj');
        await strona.keyboard.press(' ');
        assert.equal(await strona.$eval('#odtwarzaj', (e) => e.textContent), 'Odtwarzaj');

        // In the speed's list the arrows choose a speed, not a step.
        await strona.keyboard.press('Home');
        await strona.focus('#szybkosc');
        await strona.keyboard.press('ArrowRight');
        await strona.keyboard.press('End');
        assert.equal((await odczytaj(strona)).krok, 1);
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });

    // Over the calls of dodaj(const char*), the list's print and the search;
    // and out of a call at any depth.
    test('"Przejdź" goes to the next line of this call over the calls between, "Wyjdź" to its caller', async () => {
      const { strona } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#krok=5`);
      try {
        const wiersze = [];
        for (let i = 0; i < 4; ++i) {
          await strona.click('#przejdz');
          const stan = await odczytaj(strona);
          assert.deepEqual(stan.stos, ['pokaz()', 'main()']);
          wiersze.push(stan.wiersz);
        }
        assert.deepEqual(wiersze, ['main.cpp:16', 'main.cpp:17', 'main.cpp:18', 'main.cpp:19']);

        // From the deepest dodaj(char) of the first letter's search for its
        // node: each press one frame out, to the step where the call came back.
        const glebokosc = 5;
        const krok = await krokGdzie(strona, `(k) => k.stos.length === ${glebokosc + 2} &&
                                                k.stos[0].funkcja === 'lista::dodaj(char)'`);
        await strona.evaluate((n) => { location.hash = `#krok=${n}`; }, krok);
        await strona.waitForFunction((n) => document.getElementById('krok').value === String(n), {}, krok);
        for (const [glebiej, [krokPowrotu, opis]] of [
          [glebokosc + 1, [54, 'Koniec wywołania dodaj(\'d\') w węźle 4; powrót do dodaj(\'d\') w węźle 3.']],
          [glebokosc, [55, 'Koniec wywołania dodaj(\'d\') w węźle 3; powrót do dodaj(\'d\') w węźle 2.']],
        ]) {
          await strona.click('#wyjdz');
          const stan = await odczytaj(strona);
          assert.equal(stan.stos.length, glebiej, stan.stos.join(' / '));
          assert.deepEqual([stan.krok, stan.opis], [krokPowrotu, opis]);
        }
      } finally {
        await strona.close();
      }
    });

    // Each file missing or damaged said in the notice under the controls,
    // which a screen reader announces, and nothing drawn; no script of the
    // lesson's fails on the way.
    const uszkodzone = 'Nagranie w pliku krok_dane.js jest uszkodzone.';
    const zmien = (plik, zmiana) => fs.writeFileSync(plik, zmiana(fs.readFileSync(plik, 'utf8')));
    const awarie = [
      ...['krok.js', 'krok_dane.js', 'krok_przebiegi.js', 'xterm.js', 'krok.css', 'xterm.css'].map((plik) => [
        `${plik} missing`, (folder) => fs.rmSync(path.join(folder, plik)), `Nie udało się wczytać pliku ${plik}.`,
      ]),
      ['krok.css empty', (folder) => fs.writeFileSync(path.join(folder, 'krok.css'), ''),
       'Nie udało się wczytać pliku krok.css.'],
      // The JSON still parses, and the decoder would take it.
      ['the recording with one line number changed',
       (folder) => zmien(path.join(folder, 'krok_dane.js'), (t) => t.replace('"linia":43', '"linia":44')), uszkodzone],
      ['the recording null', (folder) => fs.writeFileSync(path.join(folder, 'krok_dane.js'), 'var nagranie = null;\n'),
       uszkodzone],
      ['the recording empty', (folder) => fs.writeFileSync(path.join(folder, 'krok_dane.js'), ''), uszkodzone],
      ['another run\'s recording in its place',
       (folder) => fs.copyFileSync(path.join(folder, 'krok_n.js'), path.join(folder, 'krok_dane.js')),
       'Plik krok_dane.js zawiera nagranie innego przebiegu (krok_n).'],
    ];
    for (const [nazwa, zepsuj, uwaga] of awarie) {
      test(`failure, ${nazwa}: the notice names the file`, async () => {
        await naKopiiStrony(async (folder) => {
          zepsuj(folder);
          const { strona, slad } = await otworzKarte(srodowisko.przegladarka,
                                                     pathToFileURL(path.join(folder, 'krok.html')).href, {
            gotowa: () => document.readyState === 'complete' && document.getElementById('uwaga').innerText !== '',
          });
          try {
            assert.equal(await strona.$eval('#uwaga', (e) => e.innerText), uwaga);
            assert.equal(await strona.$eval('#opis', (e) => e.textContent), '');
            assert.deepEqual(slad.bledy.filter((b) => /TypeError|ReferenceError|SyntaxError/.test(b)), []);
          } finally {
            await strona.close();
          }
        });
      });
    }

    // Another run's file, chosen or named by the address: the notice names
    // it, and the run shown stays, or at the start the program's is shown.
    const zepsutePrzebiegi = [
      ['missing', (plik) => fs.rmSync(plik), 'Nie udało się wczytać pliku krok_pusta.js.'],
      ['with one line number changed', (plik) => zmien(plik, (t) => t.replace(/"linia":(\d+)/, (_, n) => `"linia":${+n + 1}`)),
       'Nagranie w pliku krok_pusta.js jest uszkodzone.'],
      ['empty', (plik) => fs.writeFileSync(plik, ''), 'Nagranie w pliku krok_pusta.js jest uszkodzone.'],
      // A file that sets nothing, after another run's file has set the global.
      ['setting nothing', (plik) => fs.writeFileSync(plik, 'var inne = 1;\n'),
       'Nagranie w pliku krok_pusta.js jest uszkodzone.'],
      // Whole and sound, but not the run that the list names.
      ['holding another run\'s recording', (plik) => fs.copyFileSync(path.join(path.dirname(plik), 'krok_inne.js'), plik),
       'Plik krok_pusta.js zawiera nagranie innego przebiegu (krok_inne).'],
    ];
    for (const [jak, zepsuj, uwaga] of zepsutePrzebiegi) {
      test(`a run's file ${jak}: the notice names it, the run shown stays`, async () => {
        await naKopiiStrony(async (folder) => {
          zepsuj(path.join(folder, 'krok_pusta.js'));
          const adres = pathToFileURL(path.join(folder, 'krok.html')).href;
          const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${adres}#przebieg=n&krok=5`);
          try {
            await czekajNa(strona, 'n', 5);
            const przedtem = await odczytaj(strona);
            await strona.select('#przebieg', 'pusta');
            await strona.waitForFunction(() => document.getElementById('uwaga').textContent !== '');
            const stan = await odczytaj(strona);
            assert.equal(stan.uwaga, uwaga);
            const widok = ({ krok, przebieg: p, zrodla, stos, wyjscie, adres, linie }) => ({
              krok, p, zrodla, stos, wyjscie, adres, linie });
            assert.deepEqual(widok(stan), widok(przedtem));
            // A run that loads still opens after it.
            await strona.select('#przebieg', 'zero');
            await czekajNa(strona, 'zero', 1);
            assert.equal((await odczytaj(strona)).uwaga, '');

            await strona.goto('about:blank');
            await strona.goto(`${adres}#przebieg=pusta&krok=3`);
            await czekajNa(strona, 'program', 1);
            const poczatek = await odczytaj(strona);
            assert.equal(poczatek.uwaga, uwaga);
            assert.equal(poczatek.adres, '#krok=1');
            assert.deepEqual(slad.bledy.filter((b) => /TypeError|ReferenceError/.test(b)), []);
          } finally {
            await strona.close();
          }
        });
      });
    }

    // A page served over plain HTTP to another machine has no crypto.subtle:
    // it says so once, quietly, and plays the run read unchecked.
    test('without crypto.subtle: one quiet note that the digests go unchecked, and the run plays', async () => {
      const zapis = '#bez-skrotow:not([hidden])';
      const bez = (strona) => strona.evaluateOnNewDocument(() => {
        Object.defineProperty(crypto, 'subtle', { value: undefined });
      });
      for (const [przygotuj, widac] of [[bez, true], [undefined, false]]) {
        const { strona } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'), przygotuj);
        try {
          const nota = await strona.$eval('#bez-skrotow', (e) => [e.hidden, e.textContent, e.closest('[aria-live]')]);
          assert.deepEqual(nota, [!widac, 'Strona przyszła zwykłym HTTP z innego komputera: przeglądarka nie ' +
                                          'pozwala tu sprawdzić skrótów plików z nagraniami.', null], zapis);
          assert.equal((await odczytaj(strona)).uwaga, '');
        } finally {
          await strona.close();
        }
      }
    });

    // Firefox's WebDriver BiDi has no command for it: a Firefox started with
    // it off in its preferences.
    test('JavaScript off: the page says only that the lesson needs it', async () => {
      const inna = silnik === 'firefox' ? await uruchomFirefox(undefined, { 'javascript.enabled': false }) : undefined;
      const strona = await (inna ?? srodowisko.przegladarka).newPage();
      try {
        if (!inna) await strona.setJavaScriptEnabled(false);
        await strona.goto(zDysku('krok.html'));
        const { uwagi, tekst } = await strona.evaluate(() => ({
          // What is shown: a hidden element's innerText is its text all the same.
          uwagi: [...document.querySelectorAll('#sterowanie p')].filter((p) => p.getClientRects().length > 0)
            .map((p) => p.innerText).filter(Boolean),
          tekst: document.body.innerText,
        }));
        assert.deepEqual(uwagi, ['Ta lekcja potrzebuje JavaScriptu. Włącz JavaScript i wczytaj stronę ponownie.']);
        assert.ok(!tekst.includes('Nie udało się'), tekst);
      } finally {
        await strona.close();
        await inna?.close();
      }
    });
  });
}

describe('chromium: every learner of the lesson', () => {
  const srodowisko = przegladarkaISerwer();

  test('a screen reader gets the step, the stack and the list by their names', async () => {
    const { strona } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
    try {
      // The call that the sentence on the page's own example describes.
      const krok = await krokGdzie(strona, `(k) => k.zdarzenie === 'wywolanie' && k.stos[0].wezel === 4 &&
                                               k.stos[1].wezel === 3 && k.stos[0].argumenty[0]?.znak === 100`);
      await strona.evaluate((n) => { location.hash = `#krok=${n}`; }, krok);
      await strona.waitForFunction((n) => document.getElementById('krok').value === String(n), {}, krok);
      const drzewo = await strona.accessibility.snapshot({ interestingOnly: false });
      const znajdz = (wezel, rola, nazwa) => (wezel.role === rola && wezel.name === nazwa ? wezel
        : (wezel.children ?? []).map((d) => znajdz(d, rola, nazwa)).find(Boolean));
      const tekst = (wezel) => (wezel.role === 'StaticText' ? wezel.name : (wezel.children ?? []).map(tekst).join(''));
      const pozycje = (lista) => lista.children.filter((d) => d.role === 'listitem').map(tekst);

      const opis = 'Węzeł 3 zawiera literę \'r\', więc dodaj(\'d\') woła dodaj w węźle 4.';
      assert.equal(tekst(znajdz(drzewo, 'region', 'Opis kroku')), opis);
      assert.equal(znajdz(drzewo, 'slider', 'Krok').value, krok);
      // The slider says which step, not the step's words a second time.
      assert.equal((await odczytaj(strona)).wartosc, `Krok ${krok} z ${kroki}`);
      assert.deepEqual(pozycje(znajdz(drzewo, 'list', 'Stos wywołań')), [
        "dodaj('d'), węzeł 4", "dodaj('d'), węzeł 3", "dodaj('d'), węzeł 2", "dodaj('d'), węzeł 1",
        'dodaj(„Bardzo dobry dzien.”), węzeł 1', 'pokaz()', 'main()',
      ]);
      assert.deepEqual(pozycje(znajdz(drzewo, 'list', 'Lista w pamięci')), [
        "węzeł 1, na stosie, 'B', następny: węzeł 2", "węzeł 2, na stercie, 'a', następny: węzeł 3",
        "węzeł 3, na stercie, 'r', następny: węzeł 4", 'węzeł 4, na stercie, pusty, bez następnego',
      ]);
    } finally {
      await strona.close();
    }
  });

  // Every function, first in the stack's item when it is the innermost call,
  // by the name the source calls it by and its arguments, in words: no class
  // and no parameter types, which a voice reads as punctuation.
  test('the stack names each function as the source calls it', async () => {
    const { strona } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
    try {
      const nazwy = [
        ['lista::dodaj(char)', "dodaj('B'), węzeł 1"], ['lista::dodaj(const char*)', 'dodaj(„Bardzo dobry dzien.”)'],
        ['lista::sprawdz(char) const', "sprawdz('n'), węzeł 1"], ['lista::wyswietl() const', 'wyswietl(), węzeł 1'],
        ['lista::~lista()', 'destruktor, węzeł 1'], ['pokaz()', 'pokaz()'], ['main()', 'main()'],
      ];
      for (const [funkcja, nazwa] of nazwy) {
        const krok = await krokGdzie(strona, `(k) => k.stos[0].funkcja === ${JSON.stringify(funkcja)}`);
        assert.ok(krok > 0, funkcja);
        await strona.evaluate((n) => { location.hash = `#krok=${n}`; }, krok);
        await strona.waitForFunction((n) => document.getElementById('krok').value === String(n), {}, krok);
        const [pierwsza] = (await odczytaj(strona)).stos;
        assert.ok(pierwsza.startsWith(nazwa), `${funkcja}: ${pierwsza}`);
      }
    } finally {
      await strona.close();
    }
  });

  // What a voice is given: code and values in words (no escape, no straight
  // quote, no "...", no class or parameter types, no quoted blank), the
  // program's line ends said once, the marks a voice misreads by name; the
  // code boxes keep the code as written.
  test('the narration and the lists word code, output and bytes as a voice reads them', async () => {
    const { strona } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
    try {
      const zdania = await strona.evaluate(() => kroki.map((_, i) => zdanie(przebieg, i)));
      assert.deepEqual(zdania.filter((z) => /\\n|"|\.\.\.|::~?\w+\(|\(char\)|„\s*”|koniec wiersza i koniec/.test(z)),
                       []);
      // Each shown whole at its step, as the page's words give it.
      for (const [krok, slowa] of [
        [3, 'Wiersz 12 pliku main.cpp, w pokaz(): std::cout << „Start programu!”, potem dwa końce wiersza.'],
        [4, 'Wiersz 14 pliku main.cpp, w pokaz(): lista li. Program wypisał „Start programu!”, potem dwa końce wiersza.'],
        [5, 'Wiersz 15 pliku main.cpp, w pokaz(): li.dodaj(„Bardzo dobry dzien.”).'],
        [852, 'Wiersz 52 pliku lista.cpp, w wyswietl() w węźle 7: if (nastepna różne od nullptr). Program wypisał spację.'],
        [900, 'Wiersz 52 pliku lista.cpp, w wyswietl() w węźle 19: if (nastepna różne od nullptr). Program wypisał znak kropka.'],
        [921, 'Wiersz 19 pliku main.cpp, w pokaz(): if (li.sprawdz(\'n\') różne od 0). ' +
              'Program wypisał koniec wiersza, potem „Szukam znaku n w liscie” i trzy kropki.'],
      ]) {
        assert.equal(zdania[krok - 1], slowa, `step ${krok}`);
        await idzPodAdres(strona, `#krok=${krok}`, 'program', krok);
        assert.equal((await odczytaj(strona)).opis, slowa, `step ${krok}`);
      }

      const krok = await krokGdzie(strona, "(k) => k.stos[0].funkcja === 'lista::wyswietl() const'");
      await strona.evaluate((n) => { location.hash = `#krok=${n}`; }, krok);
      await strona.waitForFunction((n) => document.getElementById('krok').value === String(n), {}, krok);
      const { wezly } = await odczytaj(strona);
      assert.ok(wezly.includes('węzeł 7, na stercie, spacja, następny: węzeł 8'), wezly.join('\n'));
      assert.ok(wezly.includes('węzeł 19, na stercie, kropka, bez następnego'), wezly.join('\n'));

      // Each line as the file has it, the current one after its words, as
      // shown (a hidden text is not read).
      const linie = await strona.evaluate(() => [...document.querySelectorAll('#zrodla pre')]
        .map((pre) => [pre.dataset.plik, [...pre.children].map((w) => w.innerText)]));
      for (const [plik, wiersze] of linie) {
        const zrodlo = przebieg.zrodla[plik].replace(/\n$/, '').split('\n');
        const biezacy = przebieg.kroki[krok - 1].plik === plik ? przebieg.kroki[krok - 1].linia : 0;
        assert.deepEqual(wiersze, zrodlo.map((w, i) => (i + 1 === biezacy ? `bieżący wiersz ${i + 1}: ${w}` : w)), plik);
      }
    } finally {
      await strona.close();
    }
  });

  // The lines that the output up to step n leaves in a terminal: its bytes
  // read as UTF-8, a character not yet whole left out, after the last clear
  // of the screen and its scrollback.
  function linieKroku(n) {
    const tekst = new TextDecoder().decode(przebieg.wyjscie.subarray(0, przebieg.kroki[n - 1].wyjscie), { stream: true });
    return tekst.split('\x1b[3J').pop().split('\n');
  }

  function terminalKroku(stan) {
    const oczekiwane = linieKroku(stan.krok);
    assert.deepEqual(stan.linie.slice(0, oczekiwane.length), oczekiwane, `step ${stan.krok}`);
    assert.ok(stan.linie.slice(oczekiwane.length).every((linia) => linia === ''), `step ${stan.krok}`);
  }

  // Each step's bytes are queued in the terminal and parsed later: steps
  // faster than it parses must not leave a step's bytes on another's screen.
  test('End then Home at once, and a key held down on a slowed CPU: the terminal holds the step\'s bytes', async () => {
    const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
    try {
      await strona.evaluate(() => {
        document.getElementById('koniec').click();
        document.getElementById('poczatek').click();
      });
      const poczatek = await odczytaj(strona);
      assert.equal(poczatek.krok, 1);
      assert.ok(poczatek.linie.every((linia) => linia === ''), poczatek.linie.join('|'));

      await strona.evaluate(() => { location.hash = '#krok=810'; });
      await strona.waitForFunction(() => document.getElementById('krok').value === '810');
      const cdp = await strona.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      // As a key held down repeats, about 30 times a second.
      for (const [klawisz, ms] of [['ArrowRight', 3000], ['ArrowLeft', 3000]]) {
        const przedtem = (await odczytaj(strona)).krok;
        for (const koniec = Date.now() + ms; Date.now() < koniec;) {
          await strona.keyboard.down(klawisz);
          await new Promise((dalej) => setTimeout(dalej, 33));
        }
        await strona.keyboard.up(klawisz);
        const stan = await odczytaj(strona);
        assert.ok(Math.abs(stan.krok - przedtem) > 20, `${klawisz}: ${przedtem} -> ${stan.krok}`);
        terminalKroku(stan);
        assert.notDeepEqual(linieKroku(stan.krok), linieKroku(przedtem), klawisz);
      }
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      await bezBledow(strona, slad);
    } finally {
      await strona.close();
    }
  });

  // Key repeats that come faster than steps are drawn are dropped, not
  // queued: fewer steps are drawn than the key repeated, and the one shown
  // when it goes up is the last press's.
  test('a key held down on a CPU 20 times slower: steps dropped, the last press\'s shown', async () => {
    const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#krok=810`);
    try {
      await strona.evaluate(() => {
        const numer = document.getElementById('numer');
        window.pokazane = [numer.textContent];
        new MutationObserver(() => {
          if (numer.textContent !== pokazane.at(-1)) pokazane.push(numer.textContent);
        }).observe(numer, { childList: true, characterData: true, subtree: true });
      });
      const cdp = await strona.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 20 });
      // As a keyboard repeats, not waiting for the page to take each press.
      const wcisniecia = [];
      for (const koniec = Date.now() + 3000; Date.now() < koniec;) {
        wcisniecia.push(strona.keyboard.down('ArrowRight'));
        await new Promise((dalej) => setTimeout(dalej, 33));
      }
      await Promise.all([...wcisniecia, strona.keyboard.up('ArrowRight')]);
      const stan = await odczytaj(strona);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      const pokazane = await strona.evaluate(() => pokazane.length - 1);
      assert.equal(stan.krok, 810 + wcisniecia.length);
      assert.ok(pokazane < wcisniecia.length, `${pokazane} steps drawn for ${wcisniecia.length} presses`);
      terminalKroku(stan);
      await bezBledow(strona, slad);
    } finally {
      await strona.close();
    }
  });

  // The narration's box, the stack's and the drawing keep their heights:
  // what lies below them stays where it is, step after step, and the words
  // and frames fit their boxes.
  for (const szerokosc of [320, 360]) {
    test(`${szerokosc} px wide, every step in turn: the stack, the drawing and the terminal stay, words and frames fit`, async () => {
      const { strona } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'), (s) => s.setViewport({
        width: szerokosc, height: 740, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
      }));
      try {
        // What the page does once it is idle is done.
        await strona.evaluate(() => new Promise((dalej) => requestIdleCallback(dalej)));
        const ruchy = await strona.evaluate(() => {
          const gory = () => ['stos', 'rysunek', 'terminal'].map((id) => document.getElementById(id)
            .getBoundingClientRect().top + scrollY);
          const pierwsze = gory();
          const wynik = [];
          for (let i = 0; i < kroki.length; ++i) {
            pokazKrok(i);
            const teraz = gory();
            if (teraz.some((g, j) => g !== pierwsze[j])) wynik.push(`step ${i + 1}: ${teraz.join(' ')}`);
            // Nor do the step's words and frames run out of their boxes.
            for (const id of ['opis', 'stos']) {
              const { scrollHeight, clientHeight } = document.getElementById(id);
              if (scrollHeight > clientHeight) wynik.push(`step ${i + 1}: #${id} ${scrollHeight} px high in ${clientHeight}`);
            }
          }
          return { pierwsze, wynik };
        });
        assert.deepEqual(ruchy.wynik.slice(0, 5), [], `from ${ruchy.pierwsze.join(' ')}`);
      } finally {
        await strona.close();
      }
    });
  }

  // What each step changed, marked in the drawing, the stack and the
  // terminal, said in the narration and in the list's items; the reference
  // is the recording as read here, its changes, events and output.
  test('each step marks what it changed, by the recording\'s own changes', async () => {
    const wszystkie = przebieg.kroki;
    const przed = (i) => wszystkie[i - 1];
    const wypisal = (k, i) => k.wyjscie > (przed(i)?.wyjscie ?? 0);
    const nic = (k, i) => k.zmiany.length === 0 && !wypisal(k, i);
    const przypadki = [
      ['the first step', (k, i) => i === 0],
      ['a declared node made', (k) => k.zmiany.some(([b, w]) => !b && w.miejsce === 'stos')],
      ['a heap node made and linked', (k) => k.zmiany.some(([b, w]) => !b && w.miejsce === 'sterta')],
      ['a letter given', (k) => k.zmiany.some(([b, w]) => b && b.litera !== w.litera)],
      ['a heap node freed', (k) => k.zmiany.some(([, w]) => w.stan === 'zwolniony')],
      ['a declared node ended', (k) => k.zmiany.some(([, w]) => w.stan === 'zniszczony')],
      ['bytes written', (k, i) => i > 0 && wypisal(k, i)],
      ['a call entered, nothing else', (k, i) => i > 0 && k.zdarzenie === 'wywolanie' && nic(k, i)],
      ['back from a call, nothing else', (k, i) => k.zdarzenie === 'powrot' && nic(k, i)],
      ['a node\'s call on the next node, nothing else', (k, i) => i > 0 && k.zdarzenie === 'wywolanie' && nic(k, i) &&
        ![null, k.stos[0].wezel].includes(przed(i).stos[0].wezel)],
      ['the next line, nothing else', (k, i) => k.zdarzenie === 'linia' && nic(k, i)],
    ];
    const bajtem = (b) => ({ 0x20: 'spację', 0x2e: 'kropkę' }[b] ??
                          `${/[a-z]/i.test(String.fromCharCode(b)) ? 'literę' : 'znak'} '${String.fromCharCode(b)}'`);
    const { strona } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
    try {
      for (const [nazwa, warunek] of przypadki) {
        const i = wszystkie.findIndex(warunek);
        assert.ok(i >= 0, nazwa);
        const krok = wszystkie[i];
        // From the step before, as a learner comes to it: what that step
        // marked goes.
        for (const n of i > 0 ? [i, i + 1] : [1]) {
          await strona.evaluate((m) => { location.hash = `#krok=${m}`; }, n);
          await strona.waitForFunction((m) => document.getElementById('krok').value === String(m), {}, n);
        }
        const stan = await strona.evaluate(() => {
          const numer = (tekst) => Number.parseInt(tekst.replace(/^węzeł /, ''), 10);
          return {
            // Every node has the marks, shown only on those changed.
            rysunek: [...document.querySelectorAll('#rysunek .wezel')].map((g) => [
              numer(g.querySelector('.numer').textContent),
              ['rect.obrys', 'text.zmiana'].every((z) => getComputedStyle(g.querySelector(z)).visibility === 'visible') &&
                g.querySelector('text.zmiana').textContent === '*',
            ]),
            // The node that "▼ this" stands over, and the one outlined as this.
            ten: (() => {
              const znacznik = document.querySelector('#rysunek .znacznik');
              if (getComputedStyle(znacznik).visibility !== 'visible') return null;
              const pod = [...document.querySelectorAll('#rysunek .wezel')].find((g) => {
                const pudelko = g.querySelector('rect:not(.obrys)');
                return Number(pudelko.getAttribute('x')) + Number(pudelko.getAttribute('width')) / 2 ===
                       Number(znacznik.getAttribute('x')) &&
                       Number(pudelko.getAttribute('y')) - 8 === Number(znacznik.getAttribute('y'));
              });
              return pod ? numer(pod.querySelector('.numer').textContent) : 'over no node';
            })(),
            obrysowany: [...document.querySelectorAll('#rysunek .wezel.biezacy-wezel .numer')]
              .map((e) => numer(e.textContent)),
            lista: [...document.querySelectorAll('#wezly li')].map((e) => [
              numer(e.textContent), e.textContent.endsWith(', zmiana w tym kroku'),
            ]),
            ramki: [...document.querySelectorAll('#stos li')].map((e) => e.classList.contains('zmieniona')),
            wypisal: document.getElementById('wyjscie-kroku').classList.contains('wypisal'),
            opis: document.getElementById('opis').textContent,
          };
        });
        const zmienione = new Set(krok.zmiany.map(([, w]) => w.numer));
        const oczekiwane = krok.wezly.map((w) => [w.numer, zmienione.has(w.numer)]);
        assert.deepEqual(stan.rysunek, oczekiwane, `${nazwa}: the drawing`);
        const ten = krok.stos[0].wezel;
        assert.equal(stan.ten, ten, `${nazwa}: ▼ this`);
        assert.deepEqual(stan.obrysowany, ten === null ? [] : [ten], `${nazwa}: this outlined`);
        assert.deepEqual(stan.lista, oczekiwane, `${nazwa}: the list`);
        // The frame entered, or come back to; on a line of the same call none.
        assert.deepEqual(stan.ramki, krok.stos.map((_, j) => j === 0 && krok.zdarzenie !== 'linia'), nazwa);
        assert.equal(stan.wypisal, wypisal(krok, i), nazwa);
        // The step's words end with what it did to its nodes, each change
        // once, in the recording's order, and say nothing else of a node.
        const poprzednik = (n) => krok.wezly.find((w) => w.nastepny === n);
        const zmiany = krok.zmiany.map(([bylo, { numer: n, miejsce, stan: s, litera }]) => {
          if (!bylo) {
            if (miejsce === 'stos') return '';
            return ` Nowy węzeł ${n} na stercie${poprzednik(n) ? `, węzeł ${poprzednik(n).numer} wskazuje na niego` : ''}.`;
          }
          if (s === 'zwolniony') return ` Węzeł ${n} zwolniony: jego pamięć wraca na stertę.`;
          if (s === 'zniszczony') return ` Węzeł ${n} zniszczony: jego blok się skończył.`;
          return bylo.litera !== litera ? ` Węzeł ${n} dostaje ${bajtem(litera)}.` : '';
        }).join('');
        const opis = stan.opis.replace(/ Program wypisał .*$/, '');
        assert.ok(opis.endsWith(zmiany), `${nazwa}: ${stan.opis}`);
        assert.doesNotMatch(opis.slice(0, opis.length - zmiany.length), /\. (Nowy węzeł|Węzeł) /, `${nazwa}: ${stan.opis}`);
      }
    } finally {
      await strona.close();
    }
  });

  test('axe-core finds no violation at the first, a middle and the last step', async () => {
    const { strona } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'), (s) => s.setBypassCSP(true));
    try {
      for (const krok of [1, Math.round(kroki / 2), kroki]) {
        await strona.evaluate((n) => { location.hash = `#krok=${n}`; }, krok);
        await strona.waitForFunction((n) => document.getElementById('krok').value === String(n), {}, krok);
        assert.deepEqual(await naruszeniaAxe(strona), [], `step ${krok}`);
      }
    } finally {
      await strona.close();
    }
  });

  test('axe-core finds no violation in any run, at its first, a middle and its last step, nor with a question shown',
       async () => {
    const { strona } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'), (s) => s.setBypassCSP(true));
    try {
      for (const { nazwa, nagranie } of przebiegi.slice(1)) {
        for (const krok of [1, Math.round(nagranie.kroki.length / 2), nagranie.kroki.length]) {
          await idzPodAdres(strona, `#przebieg=${nazwa}&krok=${krok}`, nazwa, krok);
          assert.deepEqual(await naruszeniaAxe(strona), [], `${nazwa}, step ${krok}`);
        }
      }
      await idzPodAdres(strona, '#przebieg=zero&krok=1', 'zero', 1);
      await strona.click('#pytania');
      while ((await odczytaj(strona)).pytanie === null) await strona.click('#dalej');
      assert.deepEqual(await naruszeniaAxe(strona), [], 'a question');
      await strona.click('#wybory input');
      await strona.click('#pytanie button');
      assert.notEqual((await odczytaj(strona)).werdykt, '');
      assert.deepEqual(await naruszeniaAxe(strona), [], 'a verdict');
    } finally {
      await strona.close();
    }
  });

  // What a search returns and which node is freed, each answer checked
  // against the sentence itself: 'n' is its 18th letter, its 19 letters
  // make 19 nodes, the last freed first.
  test('"Pytania": what sprawdz returns and which node is freed, asked before the step, right and wrong', async () => {
    const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'));
    try {
      const zdanie = 'Bardzo dobry dzien.';
      await strona.click('#pytania');
      // Answers the question shown with the choice whose text is wybor.
      const odpowiedz = async (wybor) => {
        await strona.evaluate((w) => [...document.querySelectorAll('#wybory label')]
          .find((l) => l.textContent === w).querySelector('input').click(), wybor);
        await strona.click('#pytanie button');
        return odczytaj(strona);
      };
      // A step forward by the address, where the box ticked would stop it
      // at the first question on the way.
      const idzTam = async (n) => {
        await strona.click('#pytania');
        await idzPodAdres(strona, `#krok=${n}`, 'program', n);
        await strona.click('#pytania');
      };
      const wywolanie = await krokGdzie(strona, "(k) => k.zdarzenie === 'wywolanie' && k.stos[1]?.funkcja === 'pokaz()' && " +
                                                "k.stos[0].funkcja.includes('sprawdz')");
      await idzTam(wywolanie - 1);
      await strona.click('#dalej');
      let stan = await odczytaj(strona);
      assert.equal(stan.krok, wywolanie - 1);
      assert.deepEqual(stan.pytanie, { tresc: "Pytanie: co zwróci to wywołanie, sprawdz('n')?", wybory: ['0', '1'] });
      stan = await odpowiedz('0');
      assert.equal(stan.krok, wywolanie);
      assert.equal(stan.werdykt, `Nie, to 1: węzeł ${zdanie.indexOf('n') + 1} zawiera literę 'n', więc sprawdz('n') zwraca 1.`);

      // A letter that no node has room for: a new node at the end, the
      // one after the letters before it.
      const litera = zdanie.indexOf('d');
      const dodaj = przebieg.kroki.findIndex((k) => k.zdarzenie === 'wywolanie' && k.stos.length === 4 &&
                                                   k.stos[0].argumenty[0]?.znak === zdanie.charCodeAt(litera)) + 1;
      await idzTam(dodaj - 1);
      await strona.click('#dalej');
      stan = await odczytaj(strona);
      assert.equal(stan.pytanie.tresc, "Pytanie: który węzeł przyjmie literę 'd'?");
      assert.equal(stan.pytanie.wybory.length, 4);
      stan = await odpowiedz('nowy węzeł na końcu listy');
      assert.equal(stan.werdykt, 'Dobrze: wszystkie węzły były zajęte, więc na końcu listy powstał nowy węzeł ' +
                                 `${litera + 1} i on przyjmuje literę 'd'.`);

      // The empty list: the search ends at once.
      await idzPodAdres(strona, '#przebieg=pusta&krok=1', 'pusta', 1);
      while ((await odczytaj(strona)).pytanie === null) await strona.click('#dalej');
      stan = await odpowiedz('0');
      assert.equal(stan.werdykt, "Dobrze: żaden węzeł nie zawiera litery 'n', a węzeł 1 nie ma następnego, więc sprawdz('n') zwraca 0.");

      // The list's end: its destructors start.
      const koniec = przebieg.kroki.findIndex((k) => k.zdarzenie === 'wywolanie' &&
                                                   k.stos[0].funkcja === 'lista::~lista()') + 1;
      await idzTam(koniec - 1);
      await strona.click('#dalej');
      stan = await odczytaj(strona);
      assert.equal(stan.pytanie.tresc, 'Pytanie: który węzeł zostanie zwolniony jako pierwszy?');
      const ostatni = zdanie.length;
      assert.ok(stan.pytanie.wybory.length >= 2 && stan.pytanie.wybory.length <= 4, stan.pytanie.wybory.join('|'));
      const ostatniego = stan.pytanie.wybory.find((w) => w.startsWith(`węzeł ${ostatni} (`));
      assert.ok(ostatniego, stan.pytanie.wybory.join('|'));
      stan = await odpowiedz(ostatniego);
      assert.equal(stan.werdykt, `Dobrze: destruktor węzła ${ostatni - 1} zwalnia swój następny węzeł, ${ostatni}, ` +
                                 `gdy destruktor węzła ${ostatni} skończył.`);
      assert.equal(stan.krok, koniec);

      // Played: the run stops at a question and plays on once it is answered.
      await idzTam(koniec - 3);
      await strona.click('#odtwarzaj');
      await strona.waitForFunction(() => !document.getElementById('pytanie').hidden);
      assert.equal(await strona.$eval('#odtwarzaj', (e) => e.textContent), 'Odtwarzaj');
      stan = await odczytaj(strona);
      await odpowiedz(stan.pytanie.wybory[0]);
      assert.equal(await strona.$eval('#odtwarzaj', (e) => e.textContent), 'Zatrzymaj');
      await strona.click('#odtwarzaj');
      await bezBledow(strona, slad);
    } finally {
      await strona.close();
    }
  });

  // A notice that quotes 79 digits of an address, which have no place to break.
  for (const szerokosc of [360, 320]) {
    test(`${szerokosc} px wide: the notice of a long address wraps, nothing scrolls sideways`, async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#krok=${'9'.repeat(3000)}`,
                                                  (s) => s.setViewport({ width: szerokosc, height: 740 }));
      try {
        await strona.waitForFunction(() => document.getElementById('uwaga').textContent !== '');
        assert.deepEqual(await strona.evaluate(() => [document.documentElement.scrollWidth,
                                                      document.getElementById('uwaga').scrollWidth <=
                                                      document.getElementById('uwaga').clientWidth]), [szerokosc, true]);
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });
  }

  // On a phone at the last step, as it comes and with the text spacing a
  // reader sets: the terminal refits as the main page's does, every row's
  // text stays inside it, and it has the rows for every line the run wrote,
  // none scrolled out of sight.
  for (const [szerokosc, odstepy] of [[360, false], [320, false], [360, true], [320, true]]) {
    test(`${szerokosc} px${odstepy ? ', larger text spacing' : ''}: every line written in the terminal, ` +
         'no character outside it', async () => {
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#krok=${kroki}`,
                                                  (s) => s.setViewport({ width: szerokosc, height: 740 }));
      try {
        if (odstepy) await strona.addStyleTag({ content: odstepyTekstu });
        await strona.evaluate(() => document.getElementById('terminal').scrollIntoView());
        const { poza, tekst } = await odczekaj(() => strona.evaluate(wierszePozaTerminalem),
                                               (w) => w.poza.length === 0 && w.tekst.includes('Znalezionon.'), 5000);
        assert.deepEqual(poza, []);
        assert.ok(tekst.endsWith('Znalezionon.'), tekst);
        assert.deepEqual((await odczytaj(strona)).linie.slice(0, 5), piecLinii);
        assert.equal(await strona.evaluate(() => terminal.buffer.active.baseY), 0);
        assert.equal(await strona.evaluate(() => document.documentElement.scrollWidth >
                                                 document.documentElement.clientWidth), false);
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });
  }

  // Phones where all 19 nodes first live; the desktop, for its screenshot,
  // halfway through the freeing.
  const szerokosci = [
    [360, '(k) => k.wezly.length === 19'],
    [320, '(k) => k.wezly.length === 19'],
    [1280, "(k) => k.zmiany.some(([, w]) => w.numer === 10 && w.stan === 'zwolniony')", process.env.ZRZUT],
  ];
  for (const [szerokosc, warunek, zrzut] of szerokosci) {
    test(`${szerokosc} px wide: no sideways scrolling, all 19 nodes drawn`, async () => {
      const telefon = szerokosc < 400;
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'), (s) => s.setViewport({
        width: szerokosc, height: telefon ? 740 : 900, deviceScaleFactor: 1, isMobile: telefon, hasTouch: telefon,
      }));
      try {
        const krok = await krokGdzie(strona, warunek);
        await strona.evaluate((n) => { location.hash = `#krok=${n}`; }, krok);
        await strona.waitForFunction((n) => document.getElementById('krok').value === String(n), {}, krok);
        const wymiary = await strona.evaluate(() => ({
          szerokosc: document.documentElement.clientWidth,
          wBok: document.documentElement.scrollWidth > document.documentElement.clientWidth,
          wezly: document.querySelectorAll('#rysunek .wezel').length,
          rzedy: new Set([...document.querySelectorAll('#rysunek .wezel rect')].map((r) => r.getAttribute('y'))).size,
        }));
        assert.equal(wymiary.szerokosc, szerokosc);
        assert.equal(wymiary.wBok, false);
        assert.equal(wymiary.wezly, 19);
        if (telefon) assert.ok(wymiary.rzedy > 2, `${wymiary.rzedy} rows`);
        if (zrzut) {
          // xterm.js draws its rows only while it is on the screen.
          await strona.evaluate(() => new Promise((gotowe) => {
            document.getElementById('terminal').scrollIntoView();
            requestAnimationFrame(() => requestAnimationFrame(gotowe));
          }));
          await strona.screenshot({ path: zrzut, fullPage: true });
          await sprawdzZrzut(srodowisko.przegladarka, zrzut);
        }
        await bezBledow(strona, slad);
      } finally {
        await strona.close();
      }
    });
  }

  // A focused code box scrolls as any scrolled box does, and the step stays:
  // its ends are reached by keyboard alone.
  test('keyboard: a focused code box scrolls by its arrows, Home and End, and the step stays', async () => {
    const { strona } = await otworzLekcje(srodowisko.przegladarka, `${zDysku('krok.html')}#krok=3`, (s) => s.setViewport({
      width: 320, height: 740, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
    }));
    try {
      await strona.focus('#zrodla pre[data-plik="main.cpp"]');
      const stan = () => strona.evaluate(() => ({ krok: document.getElementById('krok').value }));
      const przedtem = await stan();
      // The browser may scroll smoothly: each key's end is waited for.
      await strona.keyboard.press('End');
      await strona.waitForFunction(() => {
        const pre = document.querySelector('#zrodla pre');
        return pre.scrollTop >= pre.scrollHeight - pre.clientHeight - 1;
      });
      for (let i = 0; i < 20; ++i) await strona.keyboard.press('ArrowRight');
      await strona.waitForFunction(() => document.querySelector('#zrodla pre').scrollLeft > 0);
      assert.equal((await stan()).krok, przedtem.krok);
      await strona.keyboard.press('Home');
      await strona.waitForFunction(() => document.querySelector('#zrodla pre').scrollTop === 0);
      assert.equal((await stan()).krok, przedtem.krok);
    } finally {
      await strona.close();
    }
  });

  // Forced colours, as a high-contrast theme gives them: every mark of the
  // drawing 3:1 or better against the page, by WCAG's contrast ratio.
  for (const motyw of ['light', 'dark']) {
    test(`forced colours, ${motyw} theme: every mark of the drawing at 3:1 or better against the page`, async () => {
      const { strona } = await otworzLekcje(srodowisko.przegladarka, zDysku('krok.html'), async (s) => {
        const cdp = await s.createCDPSession();
        await cdp.send('Emulation.setEmulatedMedia', {
          features: [{ name: 'forced-colors', value: 'active' }, { name: 'prefers-color-scheme', value: motyw }],
        });
      });
      try {
        // A node freed, greyed, and the last made, with its predecessor,
        // both alive: each marked as changed.
        for (const warunek of ["(k) => k.zmiany.some(([, w]) => w.numer === 10 && w.stan === 'zwolniony')",
                               '(k) => k.zmiany.some(([b, w]) => !b && w.numer === 19)']) {
          const krok = await krokGdzie(strona, warunek);
          await strona.evaluate((n) => { location.hash = `#krok=${n}`; }, krok);
          await strona.waitForFunction((n) => document.getElementById('krok').value === String(n), {}, krok);
          const kontrasty = await strona.evaluate(() => {
            const rgb = (kolor) => kolor.match(/[\d.]+/g).map(Number);
            const tlo = rgb(getComputedStyle(document.body).backgroundColor);
            const jasnosc = ([r, g, b]) => [r, g, b].map((c) => {
              const s = c / 255;
              return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
            }).reduce((suma, c, i) => suma + c * [0.2126, 0.7152, 0.0722][i], 0);
            const kontrast = (kolor) => {
              const [r, g, b, a = 1] = rgb(kolor);
              // Over the page's background, as it is drawn.
              const nad = [r, g, b].map((c, i) => c * a + tlo[i] * (1 - a));
              const [j1, j2] = [jasnosc(nad), jasnosc(tlo)].sort((x, y) => y - x);
              return (j1 + 0.05) / (j2 + 0.05);
            };
            return [...document.querySelectorAll('#rysunek text, #rysunek path, #rysunek line, #rysunek rect')]
              .filter((e) => e.textContent !== '' || e.tagName !== 'text')
              .map((e) => {
                const styl = getComputedStyle(e);
                const kolor = e.matches('text, .grot') ? styl.fill : styl.stroke;
                return [`${e.tagName}.${e.getAttribute('class') ?? ''}`, kontrast(kolor)];
              });
          });
          const slabe = kontrasty.filter(([, k]) => k < 3).map(([co, k]) => `${co} ${k.toFixed(2)}`);
          assert.ok(kontrasty.length > 40);
          // The marks of what the step changed among them.
          for (const znak of ['rect.obrys', 'text.zmiana']) assert.ok(kontrasty.some(([co]) => co === znak), znak);
          assert.deepEqual([...new Set(slabe)], [], warunek);
        }
      } finally {
        await strona.close();
      }
    });
  }

  // Without 'unsafe-inline' for styles, what is refused is xterm.js's own
  // style elements, inside the terminal, and nothing of the lesson's.
  test('under style-src \'self\' alone only xterm.js\'s style elements are refused', async () => {
    await naKopiiStrony(async (folder) => {
      const skrypt = path.join(folder, 'krok.js');
      const js = fs.readFileSync(skrypt, 'utf8');
      assert.ok(js.includes("style-src 'self' 'unsafe-inline'"));
      fs.writeFileSync(skrypt, js.replace("style-src 'self' 'unsafe-inline'", "style-src 'self'"));
      const adres = `${pathToFileURL(path.join(folder, 'krok.html')).href}#krok=1050`;
      const { strona, slad } = await otworzLekcje(srodowisko.przegladarka, adres);
      const wynik = await strona.evaluate(() => ({
        style: [...document.querySelectorAll('style')].every((s) => s.closest('#terminal')),
        ile: document.querySelectorAll('style').length,
      }));
      const naruszenia = await slad.naruszenia();
      await strona.close();
      assert.ok(naruszenia.length > 0 && wynik.ile > 0);
      assert.deepEqual([...new Set(naruszenia)], ['style-src-elem inline']);
      assert.ok(wynik.style);
    });
  });

  // The policy of the lesson is the main page's, so that neither loosens
  // alone: as each page has it once loaded (the main page's script puts its
  // own in place).
  test('the lesson carries the main page\'s Content-Security-Policy', async () => {
    const polityka = async (plik) => {
      const strona = await srodowisko.przegladarka.newPage();
      try {
        await strona.goto(zDysku(plik));
        return await strona.$$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.map((e) => e.content));
      } finally {
        await strona.close();
      }
    };
    const lekcji = await polityka('krok.html');
    assert.equal(lekcji.length, 1);
    assert.deepEqual(lekcji, await polityka('index.html'));
  });
});
