// What a real screen reader speaks of the page: Orca, on a desktop of this
// test's own (an X server, a session bus and an accessibility bus that nothing
// else uses), its speech written to a file instead of a sound card, reading
// the page served from 127.0.0.1 in a window of Chromium and of Firefox, from
// the top, one Down at a time, as a screen-reader user reads a page.
'use strict';

const assert = require('node:assert/strict');
const { spawn, execFile } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const { adresStrony, serwuj, uruchomChromium, uruchomFirefox } = require('./przegladarka');

const naglowek = 'pokaz_listy: lista jednokierunkowa znaków';
const linieTekstu = [
  'Start programu!',
  'Lista zawiera nastepujace znaki: Bardzo dobry dzien.',
  'Szukam znaku n w liscie...Znaleziono n.',
];
// Enough to read past the page's end: the terminal's four lines, its input,
// the status line.
const ileRazyWDol = 7;

const czekaj = (ms) => new Promise((dalej) => setTimeout(dalej, ms));

// Every process the test starts leads a process group of its own, so that
// what it starts in turn (the accessibility bus's daemon, the speech modules)
// ends with it; each group is ended by its leader's id, also when the test
// fails or is interrupted.
const procesy = [];
function zakonczProcesy(sygnal) {
  for (const proces of procesy.splice(0).reverse()) {
    try {
      process.kill(-proces.pid, sygnal);
    } catch {
      // Already gone.
    }
  }
}
process.on('exit', () => zakonczProcesy('SIGKILL'));
for (const sygnal of ['SIGINT', 'SIGTERM']) {
  process.on(sygnal, () => process.exit(1));
}

// Starts polecenie with what it writes appended to dziennik, but for the
// streams numbered in potoki, which the test reads.
function uruchomProces(polecenie, argumenty, srodowisko, dziennik, potoki = []) {
  const wyjscie = fs.openSync(dziennik, 'a');
  const stdio = ['ignore', wyjscie, wyjscie];
  for (const fd of potoki) stdio[fd] = 'pipe';
  const proces = spawn(polecenie, argumenty, { env: srodowisko, detached: true, stdio });
  procesy.push(proces);
  fs.closeSync(wyjscie);
  return proces;
}

// The first line proces writes on the stream numbered fd.
function pierwszaLinia(proces, fd, ms) {
  return new Promise((gotowe, blad) => {
    let tekst = '';
    const limit = setTimeout(() => blad(new Error(`${proces.spawnfile} wrote no line in ${ms} ms`)), ms);
    proces.stdio[fd].on('data', (kawalek) => {
      tekst += kawalek;
      if (tekst.includes('\n')) {
        clearTimeout(limit);
        gotowe(tekst.split('\n')[0].trim());
      }
    });
    proces.once('exit', (kod) => blad(new Error(`${proces.spawnfile} ended with ${kod}`)));
  });
}

function wykonaj(polecenie, argumenty, srodowisko) {
  return new Promise((gotowe, blad) => {
    execFile(polecenie, argumenty, { env: srodowisko, timeout: 10000 }, (porazka, stdout) => {
      if (porazka) blad(porazka);
      else gotowe(stdout);
    });
  });
}

// Calls sprobuj until it resolves, or ms have gone.
async function ponawiaj(sprobuj, ms) {
  const koniec = Date.now() + ms;
  for (;;) {
    try {
      return await sprobuj();
    } catch (blad) {
      if (Date.now() > koniec) throw blad;
      await czekaj(100);
    }
  }
}

// Speech dispatcher with one output module, the generic one, which appends
// every text it is given to mowa, one line each, for English and Polish. Its
// sound goes through libao to libao's null device (dom's .libao), as there is
// no sound card.
function konfiguracjaMowy(katalog, mowa, dom) {
  fs.mkdirSync(path.join(katalog, 'modules'), { recursive: true });
  fs.writeFileSync(path.join(dom, '.libao'), 'default_driver=null\n');
  fs.writeFileSync(path.join(katalog, 'speechd.conf'), [
    'AudioOutputMethod "libao"',
    'AddModule "plik" "sd_generic" "plik.conf"',
    'DefaultModule plik',
    'LanguageDefaultModule "en" "plik"',
    'LanguageDefaultModule "pl" "plik"',
    '',
  ].join('\n'));
  fs.writeFileSync(path.join(katalog, 'modules', 'plik.conf'), [
    // The module puts $DATA inside single quotes, escaping any in the text.
    `GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> ${mowa}"`,
    // One utterance, one line: no splitting at punctuation.
    'GenericDelimiters ""',
    'GenericMaxChunkLength 100000',
    // What it is given, in UTF-8 as it comes.
    'GenericLanguage "en" "en" "utf-8"',
    'GenericLanguage "pl" "pl" "utf-8"',
    'AddVoice "en" "MALE1" "plik"',
    'AddVoice "pl" "MALE1" "plik"',
    'DefaultVoice "plik"',
    '',
  ].join('\n'));
}

// Starts the desktop in the scratch folder katalog and resolves to the
// environment its programs run in, once Orca speaks.
async function uruchomPulpit(katalog, mowa) {
  const dziennik = path.join(katalog, 'dziennik.txt');
  const dom = path.join(katalog, 'dom');
  const run = path.join(katalog, 'run');
  fs.mkdirSync(dom);
  fs.mkdirSync(run, { mode: 0o700 });
  const srodowisko = {
    PATH: process.env.PATH,
    HOME: dom,
    XDG_RUNTIME_DIR: run,
    XDG_CONFIG_HOME: path.join(dom, '.config'),
    XDG_DATA_HOME: path.join(dom, '.local', 'share'),
    XDG_CACHE_HOME: path.join(dom, '.cache'),
    LANG: 'C.UTF-8',
    GNOME_ACCESSIBILITY: '1',
  };

  // The X server picks a free display and names it on stream 3.
  const x = uruchomProces('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                          srodowisko, dziennik, [3]);
  srodowisko.DISPLAY = `:${await pierwszaLinia(x, 3, 10000)}`;

  const dbus = uruchomProces('dbus-daemon', ['--session', '--nofork', '--print-address=1'], srodowisko, dziennik, [1]);
  srodowisko.DBUS_SESSION_BUS_ADDRESS = await pierwszaLinia(dbus, 1, 10000);

  uruchomProces(process.env.AT_SPI_BUS || '/usr/libexec/at-spi-bus-launcher', ['--launch-immediately'],
                srodowisko, dziennik);
  // Once the launcher holds its name: asked before, the bus would start one
  // of its own.
  await ponawiaj(() => wykonaj('dbus-send', ['--session', '--print-reply', '--dest=org.freedesktop.DBus',
                                              '/org/freedesktop/DBus', 'org.freedesktop.DBus.GetNameOwner',
                                              'string:org.a11y.Bus'], srodowisko), 10000);
  for (const wlasnosc of ['IsEnabled', 'ScreenReaderEnabled']) {
    await wykonaj('dbus-send', ['--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus',
                                'org.freedesktop.DBus.Properties.Set', 'string:org.a11y.Status',
                                `string:${wlasnosc}`, 'variant:boolean:true'], srodowisko);
  }

  const konfiguracja = path.join(katalog, 'speechd');
  konfiguracjaMowy(konfiguracja, mowa, dom);
  const gniazdo = path.join(run, 'speech-dispatcher', 'speechd.sock');
  fs.mkdirSync(path.dirname(gniazdo));
  uruchomProces('speech-dispatcher', ['-s', '-t', '0', '-C', konfiguracja, '-c', 'unix_socket', '-S', gniazdo],
                srodowisko, dziennik);
  await ponawiaj(async () => assert.ok(fs.existsSync(gniazdo)), 10000);

  // Orca as it comes, but that it does not read a page through as it loads:
  // on load, what the page announces is all it speaks.
  const ustawienia = path.join(katalog, 'orca');
  fs.mkdirSync(ustawienia);
  fs.writeFileSync(path.join(ustawienia, 'orca-customizations.py'),
                   'import orca.settings\norca.settings.sayAllOnLoad = False\n');
  uruchomProces('orca', ['--replace', '-u', ustawienia], srodowisko, dziennik);
  await ponawiaj(async () => assert.ok(fs.statSync(mowa).size > 0, 'Orca has said nothing'), 30000);
  return srodowisko;
}

// Waits for Orca to have spoken after what the test did: until mowa grows,
// for up to 2 s, then until it has not grown for cisza ms, for najdluzej ms
// at most in all. A busy machine then only slows the test.
async function poMowie(mowa, cisza = 700, najdluzej = 8000) {
  const poczatek = Date.now();
  const rozmiarPrzed = fs.statSync(mowa).size;
  let rozmiar = rozmiarPrzed;
  let zmiana = poczatek;
  for (;;) {
    const teraz = Date.now();
    const czeka = rozmiar === rozmiarPrzed ? teraz - poczatek < 2000 : teraz - zmiana < cisza;
    if (!czeka || teraz - poczatek > najdluzej) return;
    await czekaj(50);
    const nowy = fs.statSync(mowa).size;
    if (nowy !== rozmiar) {
      rozmiar = nowy;
      zmiana = Date.now();
    }
  }
}

// The mark that opens each part of the speech file: what happened then.
const znacznik = '### ';
function zaznacz(mowa, co) {
  fs.appendFileSync(mowa, `${znacznik}${co}\n`);
}

// The speech file in parts, one for each mark: [what, the lines spoken].
function czesci(mowa) {
  const wynik = [];
  for (const linia of fs.readFileSync(mowa, 'utf8').split('\n')) {
    if (linia.startsWith(znacznik)) wynik.push([linia.slice(znacznik.length), []]);
    else if (linia.trim() && wynik.length) wynik.at(-1)[1].push(linia.trim());
  }
  return wynik;
}

describe('Orca reads the page', () => {
  let katalog;
  let mowa;
  let pulpit;
  let serwer;
  before(async () => {
    katalog = fs.mkdtempSync(path.join(os.tmpdir(), 'czytnik-'));
    mowa = path.join(katalog, 'mowa.txt');
    fs.writeFileSync(mowa, '');
    serwer = await serwuj(path.dirname(process.env.STRONA));
    pulpit = await uruchomPulpit(katalog, mowa);
  });
  after(async () => {
    serwer?.close();
    zakonczProcesy('SIGTERM');
    await czekaj(200);
    // CZYTNIK_ZOSTAW keeps the scratch folder, with the logs, to look into.
    if (process.env.CZYTNIK_ZOSTAW) console.log(katalog);
    else fs.rmSync(katalog, { recursive: true, force: true });
  });

  for (const [silnik, uruchom] of [['chromium', uruchomChromium], ['firefox', uruchomFirefox]]) {
    test(`${silnik}: Down reads the heading, then each line of the program once, alone`, async () => {
      const przegladarka = await uruchom(pulpit);
      try {
        const [strona] = await przegladarka.pages();
        // The browser's window, focused, and the page's address typed into
        // its address bar, as a user opens it: the page then has the focus.
        const okno = await ponawiaj(async () => {
          const okna = (await wykonaj('xdotool', ['search', '--onlyvisible', '--pid',
                                                  String(przegladarka.process().pid)], pulpit)).split('\n');
          assert.ok(okna[0]);
          return okna[0];
        }, 20000);
        await wykonaj('xdotool', ['windowfocus', '--sync', okno], pulpit);
        await wykonaj('xdotool', ['key', 'ctrl+l'], pulpit);
        await wykonaj('xdotool', ['type', '--delay', '5', adresStrony(serwer, process.env.STRONA)], pulpit);
        await poMowie(mowa);
        zaznacz(mowa, `${silnik}: load`);
        await wykonaj('xdotool', ['key', 'Return'], pulpit);
        await strona.waitForFunction(() => document.body?.dataset.status !== undefined, { timeout: 30000 });
        await poMowie(mowa, 1500, 15000);
        for (const klawisz of ['ctrl+Home', ...Array(ileRazyWDol).fill('Down')]) {
          zaznacz(mowa, `${silnik}: ${klawisz}`);
          await wykonaj('xdotool', ['key', klawisz], pulpit);
          await poMowie(mowa);
        }
      } finally {
        await przegladarka.close();
      }
      const moje = czesci(mowa).filter(([co]) => co.startsWith(`${silnik}:`));
      const zapis = moje.map(([co, linie]) => `${co}\n${linie.map((l) => `  ${l}`).join('\n')}`).join('\n');
      if (process.env.ZAPIS_CZYTNIKA) {
        fs.writeFileSync(`${process.env.ZAPIS_CZYTNIKA}-${silnik}.txt`, `${zapis}\n`);
      }
      console.log(zapis);

      const [[, naLadowanie], [, naGorze], ...wDol] = moje;
      const mowione = (linie) => linie.join(' ');
      const ileRazy = (tekst, linia) => tekst.split(linia).length - 1;
      // Announced as the program writes it, each line once, in order.
      const naLadowaniu = mowione(naLadowanie);
      const gdzieNaLadowaniu = linieTekstu.map((linia) => naLadowaniu.indexOf(linia));
      assert.ok(linieTekstu.every((linia) => ileRazy(naLadowaniu, linia) === 1) &&
                gdzieNaLadowaniu.every((gdzie, i) => i === 0 || gdzie > gdzieNaLadowaniu[i - 1]), `on load\n${zapis}`);
      assert.ok(mowione(naGorze).includes(naglowek), zapis);
      // Each line of text on a press of its own, once, in order.
      const gdzie = linieTekstu.map((linia) => wDol.findIndex(([, linie]) => mowione(linie).includes(linia)));
      for (const linia of linieTekstu) {
        const ile = wDol.reduce((razem, [, linie]) => razem + ileRazy(mowione(linie), linia), 0);
        assert.equal(ile, 1, `'${linia}' spoken ${ile} times\n${zapis}`);
      }
      assert.equal(new Set(gdzie).size, linieTekstu.length, `two lines on one press\n${zapis}`);
      assert.deepEqual([...gdzie].sort((a, b) => a - b), gdzie, zapis);
      for (const [, linie] of moje) {
        assert.doesNotMatch(mowione(linie), /clickable|no break space/, zapis);
      }
    });
  }
});
