// The page in real browsers, served by a web server and opened from disk: what
// its terminal holds after the run, that it asks no other host for anything
// and breaks none of its own security policy, what it says when a part of it
// fails, and that its text keeps inside the terminal, in Chromium and in
// Firefox. And, in Chromium, what a screen reader, a keyboard and a phone get.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { after, describe, test } = require('node:test');
const { pathToFileURL } = require('node:url');
const {
  adresStrony, odczekaj, odczytajTerminal, odstepyTekstu, serwuj, silniki, uruchomFirefox, wierszePozaTerminalem,
} = require('./przegladarka');
const { naruszeniaAxe, otworzKarte, piecLinii, przegladarkaISerwer, sprawdzZrzut } = require('./przyrzady');

const zDysku = (folder) => pathToFileURL(path.join(folder, 'index.html')).href;

// Copies of the page's folder, for the cases that change it.
const kopie = fs.mkdtempSync(path.join(os.tmpdir(), 'strona-'));
after(() => fs.rmSync(kopie, { recursive: true, force: true }));

// A copy of the page's folder named nazwa, without the file bez, with each
// file of zmiany rewritten by its function (given and giving a Buffer), and,
// with przebuduj, the build's hashes written anew, as for a build that made
// the files so.
function kopia(nazwa, { bez, zmiany = {}, przebuduj } = {}) {
  const folder = path.join(kopie, nazwa);
  if (fs.existsSync(folder)) return folder;
  fs.cpSync(process.env.STRONA, folder, { recursive: true });
  if (bez) fs.rmSync(path.join(folder, bez));
  for (const [plik, zmien] of Object.entries(zmiany)) {
    const sciezka = path.join(folder, plik);
    fs.writeFileSync(sciezka, zmien(fs.readFileSync(sciezka)));
  }
  if (przebuduj) execFileSync(process.execPath, [path.join(__dirname, '..', 'budowa', 'skroty.js'), folder]);
  return folder;
}

// The program with its text changed: its WebAssembly, inside it as base64,
// decoded, changed and encoded again.
function zmienDane(js, z, na) {
  return Buffer.from(String(js).replace(/(base64,)([A-Za-z0-9+/=]+)/, (_, poczatek, dane) =>
    poczatek + Buffer.from(Buffer.from(dane, 'base64').toString('latin1').replace(z, na), 'latin1').toString('base64')));
}

// Opens adres in a new tab of przegladarka and returns what the page shows and
// what went wrong on the way. przygotuj(strona) runs before the page loads;
// czekaj(strona) waits for what the case needs, by default the program's end.
async function uruchomStrone(przegladarka, adres, { przygotuj, czekaj, zrzut } = {}) {
  const { strona, slad: { zadania, bledy } } = await otworzKarte(przegladarka, adres, {
    przygotuj, gotowa: czekaj ? undefined : () => document.body.dataset.status !== undefined, czasu: 30000,
  });
  try {
    await czekaj?.(strona);
    if (zrzut) {
      await strona.screenshot({ path: zrzut });
    }
    return {
      strona,
      ...(await strona.evaluate(() => {
        const status = document.getElementById('status');
        const widok = document.getElementById('tekst').textContent;
        const wynik = {
          // What a reader sees of the status line and of the whole page.
          komunikat: status.innerText,
          tekst: document.body.innerText,
          kod: document.body.dataset.status === undefined ? null : Number(document.body.dataset.status),
          naruszenia: window.naruszenia ?? [],
          przewijaWBok: document.documentElement.scrollWidth > document.documentElement.clientWidth,
          szerokosc: document.documentElement.clientWidth,
          // The lines of the text view for screen readers.
          widok: widok ? widok.split('\n') : [],
        };
        return wynik;
      })),
      ...(await strona.evaluate(odczytajTerminal)),
      zadania,
      bledy,
    };
  } catch (blad) {
    await strona.close();
    throw blad;
  }
}

// Rows 1 to 5 as given, every later row empty, the cursor at the start of the
// row after them; and no scrollback: the terminal is its 25 rows. The text
// view for screen readers holds the same lines, but for the empty ones at the
// end. Nothing went wrong and the policy held.
function sprawdzEkran(wynik, linie) {
  assert.equal(wynik.wiersze.length, 25);
  assert.deepEqual(wynik.wiersze, [...linie, ...Array(25 - linie.length).fill('')]);
  assert.deepEqual(wynik.kursor, [0, linie.length]);
  assert.deepEqual(wynik.widok, linie.slice(0, linie.findLastIndex((linia) => linia !== '') + 1));
  assert.deepEqual(wynik.bledy, []);
  assert.deepEqual(wynik.naruszenia, []);
}

function tylkoTenHost(zadania, dozwolone) {
  const obce = zadania.filter((adres) => !dozwolone.some((poczatek) => adres.startsWith(poczatek)));
  assert.deepEqual(obce, []);
}

for (const [silnik, uruchom] of silniki) {
  describe(`${silnik}: the page`, () => {
    const srodowisko = przegladarkaISerwer(uruchom);

    test('served: the five lines on a cleared 80 x 25 terminal, only 127.0.0.1 asked', async () => {
      const wynik = await uruchomStrone(srodowisko.przegladarka, adresStrony(srodowisko.serwer, process.env.STRONA), {
        zrzut: silnik === 'chromium' ? process.env.ZRZUT : undefined,
      });
      await wynik.strona.close();
      if (silnik === 'chromium') await sprawdzZrzut(srodowisko.przegladarka, process.env.ZRZUT);
      sprawdzEkran(wynik, piecLinii);
      assert.deepEqual(wynik.wymiary, [80, 25]);
      assert.equal(wynik.kod, 0);
      assert.equal(wynik.komunikat, '');
      // The program's .wasm travels inside its .js as a data: address.
      tylkoTenHost(wynik.zadania, [`http://127.0.0.1:${srodowisko.serwer.address().port}/`, 'data:']);
    });

    test('opened from disk: the same, and nothing but files asked', async () => {
      const wynik = await uruchomStrone(srodowisko.przegladarka, zDysku(process.env.STRONA));
      await wynik.strona.close();
      sprawdzEkran(wynik, piecLinii);
      assert.equal(wynik.kod, 0);
      tylkoTenHost(wynik.zadania, ['file://', 'data:']);
    });

    // The policy is in force, not merely unbroken: from before the body is
    // read (strona.js puts it there) to after the run.
    const wstrzykniety = 'window.wstrzykniety = true;';
    for (const [kiedy, folder, poUruchomieniu] of [
      ['in the body of the page\'s HTML', () => kopia('skrypt_w_html', {
        zmiany: { 'index.html': (html) => String(html).replace('<main>', `<main><script>${wstrzykniety}</script>`) },
      }), false],
      ['added after the run', () => process.env.STRONA, true],
    ]) {
      test(`the page refuses an inline script ${kiedy}`, async () => {
        const { strona } = await uruchomStrone(srodowisko.przegladarka, zDysku(folder()));
        try {
          const wykonany = await strona.evaluate(async (tekst, dodaj) => {
            if (dodaj) {
              const skrypt = document.createElement('script');
              skrypt.textContent = tekst;
              document.body.append(skrypt);
              await new Promise((dalej) => setTimeout(dalej, 100));
            }
            return [window.wstrzykniety === true, window.naruszenia.length > 0];
          }, wstrzykniety, poUruchomieniu);
          assert.deepEqual(wykonany, [false, true]);
        } finally {
          await strona.close();
        }
      });
    }

    // The 3rd allocation fails: the lines before it, the message, and below the
    // terminal the page's word that the program failed.
    test('out of memory: the message stays and the page names the status', async () => {
      const wynik = await uruchomStrone(srodowisko.przegladarka,
                                        `${adresStrony(srodowisko.serwer, process.env.STRONA_AWARIA)}?awaria=3`);
      await wynik.strona.close();
      sprawdzEkran(wynik, ['Start programu!', '', 'pokaz_listy: brak pamieci']);
      assert.equal(wynik.kod, 1);
      assert.equal(wynik.komunikat, 'Program zakończył się błędem (status 1).');
    });

    // A host whose policy allows no inline style: xterm's own style elements
    // are refused, the page's style files draw the terminal all the same,
    // the page's own policy (which allows them) the reference.
    test('served under style-src \'self\' alone: the five lines drawn as under the page\'s own policy', async () => {
      const scisly = await serwuj(path.dirname(process.env.STRONA), {
        naglowki: (plik) => (plik === 'index.html' ? { 'Content-Security-Policy': "default-src 'self'; " +
          "script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; connect-src 'self' data:; img-src 'self' data:" } : {}),
      });
      // Each row's text, colour, font and the box its text takes; the hidden
      // heading's height; the frame. xterm draws its rows at the frame after
      // it has parsed what it was given: read them after the next two.
      const wyglad = async () => {
        for (let i = 0; i < 2; ++i) await new Promise((dalej) => requestAnimationFrame(dalej));
        const prostokat = (r) => [r.left, r.top, r.width, r.height].map(Math.round);
        const wiersze = [...document.querySelectorAll('.xterm-rows > div')].slice(0, 5).map((wiersz) => {
          const zakres = document.createRange();
          zakres.selectNodeContents(wiersz);
          const styl = getComputedStyle(wiersz);
          return [wiersz.textContent, styl.color, styl.fontFamily, ...prostokat(zakres.getBoundingClientRect())];
        });
        return { wiersze, naglowek: document.querySelector('h1').getBoundingClientRect().height,
                 ramka: prostokat(document.getElementById('terminal').getBoundingClientRect()) };
      };
      try {
        const wzor = await uruchomStrone(srodowisko.przegladarka, adresStrony(srodowisko.serwer, process.env.STRONA));
        const oczekiwany = await wzor.strona.evaluate(wyglad);
        await wzor.strona.close();
        const wynik = await uruchomStrone(srodowisko.przegladarka, adresStrony(scisly, process.env.STRONA), {
          zrzut: path.join(path.dirname(process.env.ZRZUT), `scisla-polityka-${silnik}.png`),
        });
        const otrzymany = await wynik.strona.evaluate(wyglad);
        await wynik.strona.close();
        assert.deepEqual(oczekiwany.wiersze.map((w) => w[0]), piecLinii);
        assert.deepEqual(otrzymany, oczekiwany);
        assert.equal(wynik.komunikat, '');
        assert.equal(wynik.kod, 0);
        // The only breaches: xterm's style elements, refused.
        assert.deepEqual(wynik.naruszenia.filter((n) => !n.startsWith('style-src-elem inline')), []);
      } finally {
        scisly.close();
      }
    });

    // The frame reserved before the terminal opens is the terminal's: the
    // status line under it stays where it was, with the system's monospace
    // font and with a taller one (matplotlib's fonts-lyx).
    for (const pismo of [undefined, 'msam10']) {
      test(`nothing below the terminal moves when it opens, monospace ${pismo ?? 'as the system has it'}`, async () => {
        // Firefox takes its fonts from preferences it reads as it starts.
        const inna = pismo && silnik === 'firefox'
          ? await uruchomFirefox(undefined, { 'font.name.monospace.x-western': pismo }) : undefined;
        try {
          const wynik = await uruchomStrone(inna ?? srodowisko.przegladarka, zDysku(process.env.STRONA), {
            przygotuj: async (s) => {
              if (pismo && silnik === 'chromium') {
                const cdp = await s.createCDPSession();
                await cdp.send('Page.setFontFamilies', { fontFamilies: { fixed: pismo } });
              }
              // Where the status line is just before xterm opens its terminal.
              await s.evaluateOnNewDocument(() => {
                let klasa;
                Object.defineProperty(globalThis, 'Terminal', {
                  configurable: true,
                  get: () => klasa,
                  set: (nowa) => {
                    const otworz = nowa.prototype.open;
                    nowa.prototype.open = function (...argumenty) {
                      window.statusPrzed = document.getElementById('status').getBoundingClientRect().top;
                      return otworz.apply(this, argumenty);
                    };
                    klasa = nowa;
                  },
                });
              });
            },
          });
          const [przed, po, wiersz] = await wynik.strona.evaluate(() => [window.statusPrzed,
            document.getElementById('status').getBoundingClientRect().top,
            document.querySelector('.xterm-rows > div').getBoundingClientRect().height]);
          await wynik.strona.close();
          assert.equal(po, przed, `a row ${wiersz} px high`);
        } finally {
          await inna?.close();
        }
      });
    }

    // The status line says "Ładowanie programu…" and then nothing: it keeps
    // its line, so that the link below it stays where it was first painted.
    test('what lies below the status line stays where it was first painted', async () => {
      const wynik = await uruchomStrone(srodowisko.przegladarka, zDysku(process.env.STRONA), {
        przygotuj: (s) => s.evaluateOnNewDocument(() => {
          const zmierz = () => {
            const link = document.querySelector('a[href="krok.html"]');
            if (link) window.linkNaPoczatku = link.getBoundingClientRect().top;
            else requestAnimationFrame(zmierz);
          };
          requestAnimationFrame(zmierz);
        }),
      });
      const [naPoczatku, naKoncu] = await wynik.strona.evaluate(() => [window.linkNaPoczatku,
        document.querySelector('a[href="krok.html"]').getBoundingClientRect().top]);
      await wynik.strona.close();
      assert.equal(naKoncu, naPoczatku);
    });

    // The clearing shows nothing: the notice goes with the program's first text.
    test('the loading notice stays until the program\'s first text shows', async () => {
      const wynik = await uruchomStrone(srodowisko.przegladarka, zDysku(process.env.STRONA), {
        przygotuj: (s) => s.evaluateOnNewDocument(() => {
          new MutationObserver(() => {
            const status = document.getElementById('status');
            if (status && status.textContent === '' && window.ekranPrzyZniknieciu === undefined &&
                typeof terminal === 'object' && terminal.buffer) {
              window.ekranPrzyZniknieciu = terminal.buffer.active.getLine(0).translateToString(true);
            }
          }).observe(document, { subtree: true, childList: true, characterData: true });
        }),
      });
      const ekran = await wynik.strona.evaluate(() => window.ekranPrzyZniknieciu);
      await wynik.strona.close();
      assert.ok(ekran, `the first row when the notice went: '${ekran}'`);
    });

    // Text spacing a reader sets (WCAG 2.2's 1.4.12), on a phone: the terminal
    // refits and every row's text stays inside it.
    for (const szerokosc of [360, 320]) {
      test(`larger text spacing at ${szerokosc} px: no character outside the terminal`, async () => {
        const { strona } = await uruchomStrone(srodowisko.przegladarka, zDysku(process.env.STRONA), {
          przygotuj: (s) => s.setViewport({ width: szerokosc, height: 740 }),
        });
        try {
          await strona.addStyleTag({ content: odstepyTekstu });
          const wystaje = () => strona.evaluate(wierszePozaTerminalem);
          const { poza, tekst } = await odczekaj(wystaje,
                                                 (w) => w.poza.length === 0 && w.tekst.includes('Znalezionon.'), 5000);
          assert.deepEqual(poza, []);
          assert.ok(tekst.includes(piecLinii.join('').replace(/\s/g, '')), tekst);
          const { linie } = await strona.evaluate(odczytajTerminal);
          assert.deepEqual(linie.slice(0, 5), piecLinii);
          assert.equal(await strona.evaluate(() => document.documentElement.scrollWidth >
                                                   document.documentElement.clientWidth), false);
        } finally {
          await strona.close();
        }
      });
    }

    // Each said in Polish in the status line, which a screen reader announces,
    // opened from disk and served, unless the case says where (tylko). A
    // case changes a copy of the folder (kopia's bez, zmiany, przebuduj), the
    // server (serwer: serwuj's options) or the browser (przygotuj).
    const wczytanie = (plik) => `Nie udało się wczytać pliku ${plik}.`;
    // A file that runs broken names itself; its reason, where the browser
    // gives it (Chromium hides it from a page opened from disk).
    const bladPliku = (plik) => new RegExp(`^(${wczytanie(plik).replace(/\./g, '\\.')}|Błąd w pliku ${plik.replace('.', '\\.')}[:;] \\S)`);
    const polowa = (tresc) => tresc.subarray(0, tresc.length >> 1);
    const awarie = [
      { nazwa: 'xterm.js missing', bez: 'xterm.js', komunikat: wczytanie('xterm.js') },
      { nazwa: 'xterm.js empty', zmiany: { 'xterm.js': () => '' }, komunikat: wczytanie('xterm.js') },
      { nazwa: 'tekst_terminala.js empty', zmiany: { 'tekst_terminala.js': () => '' }, komunikat: wczytanie('tekst_terminala.js') },
      { nazwa: 'xterm.js cut in half', zmiany: { 'xterm.js': polowa }, komunikat: bladPliku('xterm.js') },
      { nazwa: 'xterm.css missing', bez: 'xterm.css', komunikat: wczytanie('xterm.css') },
      { nazwa: 'xterm.css empty', zmiany: { 'xterm.css': () => '' }, komunikat: wczytanie('xterm.css') },
      {
        nazwa: 'xterm.css refused: nosniff and the wrong type',
        tylko: 'served',
        serwer: { naglowki: (plik) => (plik === 'xterm.css' ? { 'Content-Type': 'text/plain', 'X-Content-Type-Options': 'nosniff' } : {}) },
        komunikat: wczytanie('xterm.css'),
      },
      { nazwa: 'strona.css missing', bez: 'strona.css', komunikat: wczytanie('strona.css') },
      { nazwa: 'tekst_terminala.js missing', bez: 'tekst_terminala.js', komunikat: wczytanie('tekst_terminala.js') },
      { nazwa: 'strona.js missing', bez: 'strona.js', komunikat: wczytanie('strona.js') },
      { nazwa: 'pokaz_listy.js missing', bez: 'pokaz_listy.js', komunikat: wczytanie('pokaz_listy.js') },
      { nazwa: 'pokaz_listy.js empty', zmiany: { 'pokaz_listy.js': () => '' }, komunikat: wczytanie('pokaz_listy.js') },
      { nazwa: 'pokaz_listy.js cut in half', zmiany: { 'pokaz_listy.js': polowa }, komunikat: bladPliku('pokaz_listy.js') },
      {
        nazwa: 'pokaz_listy.js answered by an HTML page',
        tylko: 'served',
        bez: 'pokaz_listy.js',
        serwer: { brak: '<!doctype html><title>Nie ma</title><p>Nie ma takiej strony.</p>' },
        komunikat: wczytanie('pokaz_listy.js'),
      },
      {
        // Served, the browser refuses the file by its integrity hash; from
        // disk, the program's script refuses its WebAssembly by its digest.
        nazwa: 'one byte of the program\'s text changed',
        zmiany: { 'pokaz_listy.js': (js) => zmienDane(js, 'Bardzo', 'Xardzo') },
        komunikat: wczytanie('pokaz_listy.js'),
      },
      {
        nazwa: 'no WebAssembly',
        przygotuj: (s) => s.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; }),
        komunikat: 'Ta przeglądarka nie obsługuje WebAssembly, a program go potrzebuje.',
      },
      {
        // Its WebAssembly no longer starts with the magic number, in a build
        // that made it so: the browser's own reason, in each engine's words.
        nazwa: 'the program aborts',
        zmiany: { 'pokaz_listy.js': (js) => String(js).replace('base64,AGFzbQ', 'base64,AAAAAA') },
        przebuduj: true,
        komunikat: `Program przerwał działanie: CompileError: ${{
          chromium: 'WebAssembly.Module(): expected magic word 00 61 73 6d, found 00 00 00 00 @+0',
          firefox: 'at offset 4: failed to match magic number',
        }[silnik]}`,
      },
      {
        nazwa: 'JavaScript off',
        // Firefox's WebDriver BiDi has no command for it: a Firefox started
        // with it off in its preferences.
        przygotuj: (s) => (silnik === 'chromium' ? s.setJavaScriptEnabled(false) : undefined),
        firefox: { 'javascript.enabled': false },
        komunikat: '',
        tekst: 'Ta strona potrzebuje JavaScriptu: program działa w przeglądarce. Włącz JavaScript i wczytaj stronę ponownie.',
      },
    ];
    for (const awaria of awarie) {
      for (const tryb of ['from disk', 'served']) {
        if (awaria.tylko && awaria.tylko !== tryb) continue;
        test(`failure, ${awaria.nazwa}, ${tryb}: the status line says it`, async (kontekst) => {
          const plik = awaria.nazwa.replace(/\W+/g, '_');
          const folder = awaria.bez || awaria.zmiany ? kopia(plik, awaria) : process.env.STRONA;
          const czyTo = (tekst) => (awaria.komunikat instanceof RegExp ? awaria.komunikat.test(tekst) : tekst === awaria.komunikat);
          const wlasny = tryb === 'served' ? await serwuj(path.dirname(folder), awaria.serwer) : undefined;
          const inna = awaria.firefox && silnik === 'firefox' ? await uruchomFirefox(undefined, awaria.firefox) : undefined;
          try {
            const wynik = await uruchomStrone(inna ?? srodowisko.przegladarka, wlasny ? adresStrony(wlasny, folder) : zDysku(folder), {
              przygotuj: awaria.przygotuj,
              // Until the status line says what the case expects, or 5 s have gone.
              czekaj: (s) => odczekaj(() => s.$eval('#status', (e) => e.innerText), czyTo, 5000),
              zrzut: silnik === 'chromium' && tryb === 'from disk'
                ? path.join(path.dirname(process.env.ZRZUT), `awaria-${plik}.png`) : undefined,
            });
            await wynik.strona.close();
            kontekst.diagnostic(`status line: '${wynik.komunikat}'`);
            assert.ok(czyTo(wynik.komunikat), `status line: '${wynik.komunikat}'`);
            if (awaria.tekst) assert.ok(wynik.tekst.includes(awaria.tekst), wynik.tekst);
            assert.deepEqual(wynik.naruszenia, []);
          } finally {
            wlasny?.close();
            await inna?.close();
          }
        });
      }
    }
  });
}

describe('chromium: every learner', () => {
  const srodowisko = przegladarkaISerwer();

  test('a screen reader gets the five lines in order, once, in Polish, without the loading notice', async () => {
    const { strona } = await uruchomStrone(srodowisko.przegladarka, zDysku(process.env.STRONA));
    try {
      const drzewo = await strona.accessibility.snapshot({ interestingOnly: false });

      const role = new Set();
      const teksty = [];
      const nazwy = [];
      // In the terminal's region: the text view's lines, and no other text
      // (not xterm's own rows, nor its live region's copy).
      (function zbierz(wezel, wRegionie) {
        const region = wRegionie || (wezel.role === 'region' && wezel.name === 'Terminal programu pokaz_listy');
        if (region && wezel.role === 'StaticText') teksty.push(wezel.name);
        if (region) role.add(wezel.role);
        if (wezel.name && !['StaticText', 'InlineTextBox'].includes(wezel.role)) nazwy.push(wezel.name);
        for (const dziecko of wezel.children ?? []) zbierz(dziecko, region);
      })(drzewo, false);

      // Nothing of xterm's own: neither its list of rows, which it fills
      // later, nor its live region, nor its input, which reads nothing (Orca
      // said "read only entry").
      assert.deepEqual([...role].sort(), ['InlineTextBox', 'StaticText', 'generic', 'none', 'region']);
      assert.deepEqual(teksty, [piecLinii.slice(0, 4).join('\n')]);

      assert.ok(!JSON.stringify(drzewo).includes('Ładowanie'));
      // The status line is announced when it changes, as a live region, not
      // a status bar, which Orca names when it is empty.
      assert.equal(await strona.$eval('#status', (e) => `${e.getAttribute('aria-live')} ${e.getAttribute('role')}`),
                   'polite null');
      // Every label the page and xterm give is the page's Polish one.
      assert.deepEqual([...new Set(nazwy)].sort(), [
        'Krok po kroku',
        'Terminal programu pokaz_listy',
        'pokaz_listy',
        'pokaz_listy: lista jednokierunkowa znaków',
      ]);
    } finally {
      await strona.close();
    }
  });

  // Between two buttons the test adds, so that focus has somewhere to go
  // within the page.
  test('Tab and Shift+Tab move the focus out of the terminal', async () => {
    const { strona } = await uruchomStrone(srodowisko.przegladarka, zDysku(process.env.STRONA));
    try {
      await strona.evaluate(() => {
        const ramka = document.getElementById('terminal');
        ramka.before(Object.assign(document.createElement('button'), { id: 'przed', textContent: 'przed' }));
        ramka.after(Object.assign(document.createElement('button'), { id: 'po', textContent: 'po' }));
      });
      for (const [klawisze, cel] of [[['Tab'], 'po'], [['Shift', 'Tab'], 'przed']]) {
        await strona.focus('#terminal textarea');
        for (const klawisz of klawisze) await strona.keyboard.down(klawisz);
        for (const klawisz of [...klawisze].reverse()) await strona.keyboard.up(klawisz);
        assert.equal(await strona.evaluate(() => document.activeElement.id), cel, klawisze.join('+'));
      }
    } finally {
      await strona.close();
    }
  });

  // The policy refuses an injected script, so axe runs on a load that ignores it.
  test('axe-core finds no violation of WCAG 2.2 A and AA, nor of its best practices', async () => {
    const { strona } = await uruchomStrone(srodowisko.przegladarka, zDysku(process.env.STRONA), {
      przygotuj: (s) => s.setBypassCSP(true),
    });
    try {
      assert.deepEqual(await naruszeniaAxe(strona), []);
    } finally {
      await strona.close();
    }
  });

  for (const szerokosc of [360, 320]) {
    test(`a phone ${szerokosc} px wide: no sideways scrolling, the five lines wrapped`, async () => {
      const wynik = await uruchomStrone(srodowisko.przegladarka, zDysku(process.env.STRONA), {
        przygotuj: (s) => s.setViewport({ width: szerokosc, height: 740, deviceScaleFactor: 2, isMobile: true,
                                          hasTouch: true }),
        zrzut: szerokosc === 360 ? process.env.ZRZUT_TELEFON : undefined,
      });
      await wynik.strona.close();
      if (szerokosc === 360) await sprawdzZrzut(srodowisko.przegladarka, process.env.ZRZUT_TELEFON);
      // Laid out at the phone's own width, not shrunk from a desktop's.
      assert.equal(wynik.szerokosc, szerokosc);
      assert.equal(wynik.przewijaWBok, false);
      assert.ok(wynik.wymiary[0] < 80, `${wynik.wymiary[0]} columns`);
      assert.equal(wynik.wymiary[1], 25);
      assert.deepEqual(wynik.linie.slice(0, 5), piecLinii);
      assert.ok(wynik.linie.slice(5).every((linia) => linia === ''));
      // A wrapped line is still one line for a screen reader.
      assert.deepEqual(wynik.widok, piecLinii.slice(0, 4));
      assert.deepEqual(wynik.bledy, []);
    });
  }

  // A window made narrower, then wide again, as a phone turns: the terminal
  // refits each time and xterm reflows the lines already written.
  test('a resized window refits the terminal and keeps the five lines', async () => {
    const { strona } = await uruchomStrone(srodowisko.przegladarka, zDysku(process.env.STRONA));
    try {
      for (const [szerokosc, waskie] of [[360, true], [800, false]]) {
        await strona.setViewport({ width: szerokosc, height: 740 });
        await strona.waitForFunction((w) => (terminal.cols < 80) === w, { timeout: 5000 }, waskie)
          .catch(() => {});
        const { linie, wymiary } = await strona.evaluate(odczytajTerminal);
        assert.equal(wymiary[0] < 80, waskie, `${wymiary[0]} columns at ${szerokosc} px`);
        assert.deepEqual(linie.slice(0, 5), piecLinii);
      }
    } finally {
      await strona.close();
    }
  });

  // The program clears what the terminal held before it, scrollback too: 40
  // earlier lines go the way of the program's own output, ahead of it.
  test('a terminal full of earlier text is cleared by the program', async () => {
    const folder = kopia('zapisany', {
      zmiany: {
        'pokaz_listy.js': (js) => `for (const bajt of new TextEncoder().encode('stary tekst\\n'.repeat(40))) Module.stdout(bajt);\n${js}`,
      },
      przebuduj: true,
    });
    const wynik = await uruchomStrone(srodowisko.przegladarka, zDysku(folder));
    await wynik.strona.close();
    sprawdzEkran(wynik, piecLinii);
  });

  // What a page that keeps writing would do: the view follows the buffer, a
  // line rewritten in place, and a cleared screen empties it.
  test('the text view follows later writes to the terminal', async () => {
    const { strona } = await uruchomStrone(srodowisko.przegladarka, zDysku(process.env.STRONA));
    try {
      // The view once the terminal has parsed dane and told its listeners.
      const po = (dane) => strona.evaluate((d) => new Promise((dalej) => {
        terminal.write(d, () => setTimeout(() => {
          const tekst = document.getElementById('tekst').textContent;
          dalej(tekst ? tekst.split('\n') : []);
        }));
      }), dane);
      assert.deepEqual(await po('\x1b[1;1H\x1b[2KNowy start'), ['Nowy start', ...piecLinii.slice(1, 4)]);
      assert.deepEqual(await po('\x1b[H\x1b[2J'), []);
      assert.deepEqual(await po('jeszcze raz'), ['jeszcze raz']);
    } finally {
      await strona.close();
    }
  });
});
