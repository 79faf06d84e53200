// What a real screen reader speaks of the page: Orca, on a desktop of this
// test's own (an X server, a session bus and an accessibility bus that nothing
// else uses), its speech given to a stand-in voice that takes a real voice's
// time and is cut by a newer utterance, and written to a file, reading the
// page served from 127.0.0.1 in a window of Chromium and of Firefox: from the
// top, one Down at a time, as a screen-reader user reads a page, and the
// lesson's keys pressed faster than a voice speaks.
'use strict';

const assert = require('node:assert/strict');
const { spawn, execFile } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const { adresStrony, serwuj, silniki } = require('./przegladarka');
const { odczytajNagranie } = require('../krok/nagranie');
const { nagranieZPliku, piecLinii } = require('./przyrzady');

const naglowek = 'pokaz_listy: lista jednokierunkowa znaków';
// The program's lines that hold text.
const linieTekstu = piecLinii.filter(Boolean);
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

// Speech dispatcher with one output module, the generic one, whose voice is
// glos.sh: it takes as long as a real voice, tempo characters a second (the
// file tempo; 0 says each at once), and is cut by a newer utterance, as
// speech dispatcher stops a voice by killing its process group. It appends
// to mowa, for each utterance, "> pid start seconds text" as it starts and
// "= pid" once it has been said to its end. Its sound goes through libao to
// libao's null device (dom's .libao), as there is no sound card.
function konfiguracjaMowy(katalog, mowa, dom) {
  fs.mkdirSync(path.join(katalog, 'modules'), { recursive: true });
  fs.writeFileSync(path.join(dom, '.libao'), 'default_driver=null\n');
  fs.writeFileSync(path.join(katalog, 'tempo'), '0\n');
  const glos = path.join(katalog, 'glos.sh');
  fs.writeFileSync(glos, [
    `t=$(printf '%s' "$1" | tr '\\n' ' ')`,
    `s=$(printf '%s' "$t" | wc -m | awk -v tempo="$(cat '${katalog}/tempo')" '{ print (tempo > 0 ? $1 / tempo : 0) }')`,
    `printf '> %s %s %s %s\\n' $$ "$(date +%s.%N)" "$s" "$t" >> '${mowa}'`,
    'sleep "$s"',
    `printf '= %s\\n' $$ >> '${mowa}'`,
    '',
  ].join('\n'));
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
    `GenericExecuteSynth "sh ${glos} \\'$DATA\\'"`,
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

// A real voice's pace, characters a second, and the voice's pace set for
// what follows in the test's scratch folder katalog.
const tempoGlosu = 14;
const tempo = (katalog, znakow) => fs.writeFileSync(path.join(katalog, 'speechd', 'tempo'), `${znakow}\n`);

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
  // Started as its launcher starts it, by the interpreter the launcher
  // names, but for the launcher's own rule of one Orca for each user: it
  // refuses to start beside another Orca, and with --replace kills every
  // other, also another test's on another display.
  const launcher = (await wykonaj('sh', ['-c', 'command -v orca'], srodowisko)).trim();
  const python = /^#!\s*(\S+)/.exec(fs.readFileSync(launcher, 'utf8'))[1];
  uruchomProces(python, ['-c', [
    'import sys',
    'from orca import orca',
    'manager = orca.getSettingsManager()',
    'manager.activate(sys.argv[1])',
    'sys.path.insert(0, manager.getPrefsDir())',
    'sys.exit(orca.main())',
  ].join('\n'), ustawienia], srodowisko, dziennik);
  await ponawiaj(async () => assert.ok(fs.statSync(mowa).size > 0, 'Orca has said nothing'), 30000);
  return srodowisko;
}

// The mark that opens each part of the speech file: what happened then.
const znacznik = '### ';
function zaznacz(mowa, co) {
  fs.appendFileSync(mowa, `${znacznik}${co}\n`);
}

// The speech file in parts, one for each mark: [what, the texts started,
// the utterances]. An utterance is its text, when it started, how long it
// takes, whether it was said to its end, and whether it was heard: said to
// its end, or not cut before its time by the next one, or the last.
function czesci(mowa) {
  const wynik = [];
  const wszystkie = [];
  const poPid = new Map();
  for (const linia of fs.readFileSync(mowa, 'utf8').split('\n')) {
    const start = /^> (\d+) (\S+) (\S+) (.*)$/.exec(linia);
    const koniec = /^= (\d+)$/.exec(linia);
    if (linia.startsWith(znacznik)) {
      wynik.push([linia.slice(znacznik.length), [], []]);
    } else if (start && start[4].trim() && wynik.length) {
      const wypowiedz = { tekst: start[4].trim(), start: Number(start[2]), czas: Number(start[3]), caly: false };
      poPid.set(start[1], wypowiedz);
      wszystkie.push(wypowiedz);
      wynik.at(-1)[1].push(wypowiedz.tekst);
      wynik.at(-1)[2].push(wypowiedz);
    } else if (koniec && poPid.has(koniec[1])) {
      poPid.get(koniec[1]).caly = true;
    }
  }
  wszystkie.forEach((w, i) => {
    const nastepna = wszystkie[i + 1];
    w.slyszana = w.caly || !nastepna || nastepna.start >= w.start + w.czas - 0.05;
  });
  return wynik;
}

// Whether the voice is still speaking: its last utterance neither said to
// its end nor past its time.
function mowi(mowa) {
  const ostatnia = czesci(mowa).flatMap(([, , w]) => w).at(-1);
  return ostatnia !== undefined && !ostatnia.caly && Date.now() / 1000 < ostatnia.start + ostatnia.czas + 0.5;
}

// Waits for Orca to have spoken after what the test did: until mowa grows,
// for up to 2 s or while the voice still speaks, then until it has not grown
// for cisza ms and the voice is silent, for najdluzej ms at most in all. A
// busy machine then only slows the test. Without the voice's own time, a
// page that loaded while the voice still spoke the address bar's name got
// its next key 2 s after the wait began, before Orca said the page, which
// it then never said.
async function poMowie(mowa, cisza = 700, najdluzej = 8000) {
  const poczatek = Date.now();
  const rozmiarPrzed = fs.statSync(mowa).size;
  let rozmiar = rozmiarPrzed;
  let zmiana = poczatek;
  for (;;) {
    const teraz = Date.now();
    const czeka = rozmiar === rozmiarPrzed ? teraz - poczatek < 2000 || mowi(mowa)
                                           : teraz - zmiana < cisza || mowi(mowa);
    if (!czeka || teraz - poczatek > najdluzej) return;
    await czekaj(50);
    const nowy = fs.statSync(mowa).size;
    if (nowy !== rozmiar) {
      rozmiar = nowy;
      zmiana = Date.now();
    }
  }
}

const mowione = (linie) => linie.join(' ');
const ileRazy = (tekst, linia) => tekst.split(linia).length - 1;
// The texts heard, in the order said.
const slyszane = (wypowiedzi) => wypowiedzi.filter((w) => w.slyszana).map((w) => w.tekst);

// What Orca said after each mark that starts with prefiks, and the same as
// text, in the test's output and in ZAPIS_CZYTNIKA-nazwa.txt.
function przeczytane(mowa, prefiks, nazwa) {
  const moje = czesci(mowa).filter(([co]) => co.startsWith(prefiks));
  // An utterance cut before its end is marked with a bar.
  const zapis = moje.map(([co, , wypowiedzi]) => `${co}\n${wypowiedzi.map((w) => `  ${w.slyszana ? ' ' : '|'}${w.tekst}`)
    .join('\n')}`).join('\n');
  if (process.env.ZAPIS_CZYTNIKA) fs.writeFileSync(`${process.env.ZAPIS_CZYTNIKA}-${nazwa}.txt`, `${zapis}\n`);
  console.log(zapis);
  return { moje, zapis };
}

// Each of teksty spoken exactly once over the parts nacisniecia, each in a
// part of its own, in their order.
function poKolei(teksty, nacisniecia, zapis) {
  for (const tekst of teksty) {
    const ile = nacisniecia.reduce((razem, [, linie]) => razem + ileRazy(mowione(linie), tekst), 0);
    assert.equal(ile, 1, `'${tekst}' spoken ${ile} times\n${zapis}`);
  }
  const gdzie = teksty.map((tekst) => nacisniecia.findIndex(([, linie]) => mowione(linie).includes(tekst)));
  assert.equal(new Set(gdzie).size, teksty.length, `two on one press\n${zapis}`);
  assert.deepEqual([...gdzie].sort((a, b) => a - b), gdzie, zapis);
}

// The lesson's step that the test opens: the one before the first call of
// dodaj('d') (whose index, from 0, is that step's number, from 1). Dalej
// makes the call, with three nodes in the list and four frames on the stack.
const nagranieLekcji = odczytajNagranie(nagranieZPliku(path.join(process.env.STRONA, 'krok_dane.js')));
const krokLekcji = nagranieLekcji.kroki
  .findIndex((k) => k.zdarzenie === 'wywolanie' && k.stos[0].argumenty[0]?.znak === 'd'.charCodeAt(0));
// Downs from "Dalej" past the lesson's output, to the heading "Kod", at most.
const wDolLekcji = 25;
// A step on a line of lista.cpp near its top, and that line's code.
const krokKodu = nagranieLekcji.kroki.findIndex((k) => k.zdarzenie === 'linia' && k.plik === 'lista.cpp');
const { linia: liniaKodu } = nagranieLekcji.kroki[krokKodu];
const kodLinii = nagranieLekcji.zrodla['lista.cpp'].split('\n')[liniaKodu - 1].trim();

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

  for (const [silnik, uruchom] of silniki) {
    describe(silnik, () => {
      let przegladarka;
      let strona;
      before(async () => {
        przegladarka = await uruchom(pulpit);
        [strona] = await przegladarka.pages();
        // The browser's window, focused, as a user's is.
        const okno = await ponawiaj(async () => {
          const okna = (await wykonaj('xdotool', ['search', '--onlyvisible', '--pid',
                                                  String(przegladarka.process().pid)], pulpit)).split('\n');
          assert.ok(okna[0]);
          return okna[0];
        }, 20000);
        await wykonaj('xdotool', ['windowfocus', '--sync', okno], pulpit);
      });
      after(() => przegladarka?.close());

      // Types plik's address into the address bar and presses Enter, as a
      // user opens a page, which then has the focus; what Orca says from Enter
      // on, at a real voice's pace, is marked `prefiks load`. Resolves once
      // gotowa, run in the page, holds and Orca has fallen silent.
      async function otworz(plik, prefiks, gotowa) {
        // Typed once Orca has said what has the focus (Chromium names the
        // address bar; Firefox says nothing), at a quick typist's pace: typed
        // at once, the first keys went to the page on a busy machine, and
        // Orca, flooded with the address bar's events, dropped the page's.
        await wykonaj('xdotool', ['key', 'ctrl+l'], pulpit);
        await poMowie(mowa);
        await wykonaj('xdotool', ['type', '--delay', '100', adresStrony(serwer, process.env.STRONA, plik)], pulpit);
        await poMowie(mowa);
        zaznacz(mowa, `${prefiks} load`);
        tempo(katalog, tempoGlosu);
        await wykonaj('xdotool', ['key', 'Return'], pulpit);
        await strona.waitForFunction(gotowa, { timeout: 30000 });
        await poMowie(mowa, 1500, 45000);
        tempo(katalog, 0);
      }

      // Presses each of klawisze, marked `prefiks klawisz`, and waits for
      // what Orca says.
      async function nacisnij(prefiks, klawisze) {
        for (const klawisz of klawisze) {
          zaznacz(mowa, `${prefiks} ${klawisz}`);
          await wykonaj('xdotool', ['key', klawisz], pulpit);
          await poMowie(mowa);
        }
      }

      test('the page: Down reads the heading, then each line of the program once, alone', async () => {
        await otworz('index.html', `${silnik}:`, () => document.body?.dataset.status !== undefined);
        await nacisnij(`${silnik}:`, ['ctrl+Home', ...Array(ileRazyWDol).fill('Down')]);
        const { moje, zapis } = przeczytane(mowa, `${silnik}:`, silnik);

        const [[, , naLadowanie], [, naGorze], ...wDol] = moje;
        // Announced as the program writes it, each line heard once, in order,
        // at a real voice's pace.
        const naLadowaniu = mowione(slyszane(naLadowanie));
        const gdzieNaLadowaniu = linieTekstu.map((linia) => naLadowaniu.indexOf(linia));
        assert.ok(linieTekstu.every((linia) => ileRazy(naLadowaniu, linia) === 1) &&
                  gdzieNaLadowaniu.every((gdzie, i) => i === 0 || gdzie > gdzieNaLadowaniu[i - 1]), `on load\n${zapis}`);
        assert.ok(mowione(naGorze).includes(naglowek), zapis);
        // Each line of text on a press of its own, once, in order.
        poKolei(linieTekstu, wDol, zapis);
        // Nor xterm's input, which reads nothing, nor the empty status line.
        for (const [, linie] of moje) {
          assert.doesNotMatch(mowione(linie), /clickable|no break space|entry|statusbar/, zapis);
        }
      });

      test('the lesson: the sentence once on load and on Dalej, alone; Down reads the lists and the output', async () => {
        const prefiks = `${silnik} krok:`;
        await otworz(`krok.html#krok=${krokLekcji}`, prefiks, () => document.getElementById('opis')?.textContent);
        // The sentences the page makes of the recording for this step and
        // the next.
        const [zdanieTu, zdanieDalej] = await strona.evaluate(() => [zdanie(przebieg, biezacy), zdanie(przebieg, biezacy + 1)]);
        zaznacz(mowa, `${prefiks} focus Dalej`);
        await strona.focus('#dalej');
        await poMowie(mowa);
        await nacisnij(prefiks, ['Return']);
        for (let i = 0; i < wDolLekcji && !mowione(czesci(mowa).at(-1)[1]).includes('Kod heading'); ++i) {
          await nacisnij(prefiks, ['Down']);
        }
        const { pozycje, wyjscie } = await strona.evaluate(() => ({
          pozycje: [...document.querySelectorAll('#stos li, #wezly li')].map((e) => e.textContent),
          wyjscie: document.getElementById('wyjscie').textContent.split('\n').filter(Boolean),
        }));
        const { moje, zapis } = przeczytane(mowa, prefiks, `krok-${silnik}`);

        const [[, naLadowanie], , [, poDalej], ...wDol] = moje;
        assert.equal(ileRazy(mowione(naLadowanie), zdanieTu), 1, `on load\n${zapis}`);
        assert.equal(ileRazy(mowione(poDalej), zdanieDalej), 1, `after Dalej\n${zapis}`);
        assert.ok(!mowione(poDalej).includes(zdanieTu) && !mowione(poDalej).includes(`Krok ${krokLekcji} `),
                  `the step before, after Dalej\n${zapis}`);
        // Arrowed to, the region says its name and its sentence; announced,
        // the sentence alone, without the region's name.
        assert.ok(wDol.some(([, linie]) => mowione(linie).includes('region Opis kroku') &&
                                           mowione(linie).includes(zdanieDalej)), `Opis kroku\n${zapis}`);
        assert.ok(!mowione(naLadowanie).includes('Opis kroku') && !mowione(poDalej).includes('Opis kroku'),
                  `the region's name with its sentence\n${zapis}`);
        // Every frame and node, then each line the program wrote, a press
        // each, and the code's heading on a press after them.
        poKolei([...pozycje, ...wyjscie, 'Kod heading'], wDol, zapis);
        // No entry: the terminal's input is hidden with the terminal, and
        // the learner's own fields come before Dalej.
        for (const [, linie] of moje) {
          assert.doesNotMatch(mowione(linie), /clickable|no break space|entry/, zapis);
        }
      });

      // What the page shows now: its step's number and sentence.
      const pokazany = () => strona.evaluate(() => ({ numer: biezacy + 1, zdanie: zdanie(przebieg, biezacy) }));

      // The step shown, heard once and last of all in the parts czesciKroku
      // (Orca may say its sentences one by one), and its number said as many
      // times as numerRazy at most.
      function ostatniPokazany({ numer, zdanie }, czesciKroku, zapis, co, numerRazy = 0) {
        const wypowiedzi = czesciKroku.flatMap(([, , w]) => w);
        const slychac = mowione(slyszane(wypowiedzi));
        assert.equal(ileRazy(slychac, zdanie), 1, `${co}: the shown step's sentence heard once\n${zapis}`);
        assert.ok(slychac.endsWith(zdanie), `${co}: the shown step's sentence heard last\n${zapis}`);
        assert.ok(ileRazy(mowione(wypowiedzi.map((w) => w.tekst)), `Krok ${numer} z `) <= numerRazy,
                  `${co}: the step's number said more than ${numerRazy} times\n${zapis}`);
        assert.doesNotMatch(slychac, /Opis kroku/, `${co}: the region's name\n${zapis}`);
      }

      // Each case's checks a subtest of their own, all reported.
      test('the lesson at a real pace: each step said once, the newest; nothing while playing', async (t) => {
        const prefiks = `${silnik} tempo:`;
        zaznacz(mowa, `${prefiks} focus Dalej`);
        await strona.focus('#dalej');
        await poMowie(mowa);
        tempo(katalog, tempoGlosu);
        zaznacz(mowa, `${prefiks} Return`);
        await wykonaj('xdotool', ['key', 'Return'], pulpit);
        await poMowie(mowa, 1000, 30000);
        const raz = await pokazany();
        zaznacz(mowa, `${prefiks} Return 30 times, 120 ms apart`);
        await wykonaj('xdotool', ['key', '--delay', '120', ...Array(30).fill('Return')], pulpit);
        await poMowie(mowa, 1500, 40000);
        const trzydziesci = await pokazany();

        tempo(katalog, 0);
        zaznacz(mowa, `${prefiks} focus the slider`);
        await strona.focus('#krok');
        await poMowie(mowa);
        tempo(katalog, tempoGlosu);
        zaznacz(mowa, `${prefiks} Right`);
        await wykonaj('xdotool', ['key', 'Right'], pulpit);
        await poMowie(mowa, 1000, 30000);
        const wPrawo = await pokazany();

        tempo(katalog, 0);
        zaznacz(mowa, `${prefiks} focus Odtwarzaj`);
        await strona.focus('#odtwarzaj');
        await poMowie(mowa);
        tempo(katalog, tempoGlosu);
        zaznacz(mowa, `${prefiks} Return, playing for 6 s`);
        await wykonaj('xdotool', ['key', 'Return'], pulpit);
        await czekaj(6000);
        zaznacz(mowa, `${prefiks} Return, stopped`);
        await wykonaj('xdotool', ['key', 'Return'], pulpit);
        await poMowie(mowa, 1500, 30000);
        const poZatrzymaniu = await pokazany();
        tempo(katalog, 0);

        const { moje, zapis } = przeczytane(mowa, prefiks, `tempo-${silnik}`);
        const czesc = (co) => moje.filter(([m]) => m === `${prefiks} ${co}`);
        await t.test('Dalej', () => ostatniPokazany(raz, czesc('Return'), zapis, 'Dalej'));
        await t.test('Dalej 30 times', () => ostatniPokazany(trzydziesci, czesc('Return 30 times, 120 ms apart'), zapis,
                                                             'Dalej 30 times'));
        // The slider's value, which says only which step.
        await t.test('Right on the slider', () => ostatniPokazany(wPrawo, czesc('Right'), zapis, 'Right on the slider', 1));
        // Playing, only the button's new name; stopped, the step it stopped
        // at.
        await t.test('playing', () => {
          const [[, , grajac]] = czesc('Return, playing for 6 s');
          assert.ok(slyszane(grajac).some((w) => w.includes('Zatrzymaj')), `playing: Zatrzymaj\n${zapis}`);
          assert.ok(grajac.every((w) => !/Krok \d|Wiersz \d|Wywołanie|Węzeł/.test(w.tekst)), `playing: steps\n${zapis}`);
        });
        await t.test('stopped', () => ostatniPokazany(poZatrzymaniu, czesc('Return, stopped'), zapis, 'stopped'));
      });

      // The questions at a real pace, each case a subtest: a question asked
      // and answered by a screen reader's own keys, wrong and right, the
      // verdict heard; the slider, Dalej held and a burst of Enter each
      // stopping at a question that is heard, and answering nothing; the
      // chooser changed three times quickly.
      test('the questions at a real pace: heard, answered by Down and Enter, the verdict heard', async (t) => {
        const prefiks = `${silnik} pytania:`;
        await otworz(`krok.html#krok=${krokLekcji}`, prefiks, () => document.getElementById('opis')?.textContent);
        const stanPytania = () => strona.evaluate(() => ({
          numer: biezacy + 1, zdanie: zdanie(przebieg, biezacy),
          pytanie: document.getElementById('pytanie').hidden ? null : document.getElementById('pytanie-tresc').textContent,
          zaznaczone: [...document.querySelectorAll('#wybory input')].filter((e) => e.checked).length,
          werdykt: document.getElementById('werdykt').textContent,
        }));
        // Opens step n with the box ticked, unticked on the way there, and
        // focuses the control wybor, the voice silent until the keys.
        const przygotuj = async (n, wybor) => {
          zaznacz(mowa, `${prefiks} to step ${n}`);
          await strona.evaluate((k) => {
            if (document.getElementById('pytania').checked) document.getElementById('pytania').click();
            location.hash = `#krok=${k}`;
          }, n);
          await strona.waitForFunction((k) => document.getElementById('krok').value === String(k), {}, n);
          await strona.evaluate(() => document.getElementById('pytania').click());
          await strona.focus(wybor);
          await poMowie(mowa);
          tempo(katalog, tempoGlosu);
        };
        // The steps, from 1, before which the program's run asks, from n on.
        const pytaniaOd = (n) => strona.evaluate((k) => kroki.map((_, j) => j).filter((j) => j >= k &&
                                                   pytanieKroku(przebieg, j)).map((j) => j), n);
        const [pierwsze, drugie, trzecie, czwarte] = await pytaniaOd(krokLekcji);
        const wynik = {};

        // Dalej, then Down to the second choice and Enter: a wrong answer.
        await przygotuj(pierwsze, '#dalej');
        zaznacz(mowa, `${prefiks} Return on Dalej`);
        await wykonaj('xdotool', ['key', 'Return'], pulpit);
        await poMowie(mowa, 1500, 30000);
        wynik.pytanie = await stanPytania();
        zaznacz(mowa, `${prefiks} Down`);
        await wykonaj('xdotool', ['key', 'Down'], pulpit);
        await poMowie(mowa, 1000, 30000);
        zaznacz(mowa, `${prefiks} Return on a choice`);
        await wykonaj('xdotool', ['key', 'Return'], pulpit);
        await poMowie(mowa, 1500, 40000);
        wynik.zle = await stanPytania();
        tempo(katalog, 0);

        // Down to the right choice, Enter.
        const poprawna = await strona.evaluate((j) => {
          const p = pytanieKroku(przebieg, j);
          return p.wybory.findIndex(([w]) => w === p.poprawna);
        }, drugie);
        await przygotuj(drugie, '#dalej');
        zaznacz(mowa, `${prefiks} Return on Dalej, again`);
        await wykonaj('xdotool', ['key', 'Return'], pulpit);
        await poMowie(mowa, 1500, 30000);
        zaznacz(mowa, `${prefiks} Down to the right choice`);
        for (let i = 0; i < poprawna; ++i) {
          await wykonaj('xdotool', ['key', 'Down'], pulpit);
          await poMowie(mowa, 1000, 30000);
        }
        zaznacz(mowa, `${prefiks} Return on the right choice`);
        await wykonaj('xdotool', ['key', 'Return'], pulpit);
        await poMowie(mowa, 1500, 40000);
        wynik.dobrze = await stanPytania();
        tempo(katalog, 0);

        // Right on the slider, onto the next question.
        await przygotuj(trzecie, '#krok');
        zaznacz(mowa, `${prefiks} Right on the slider`);
        await wykonaj('xdotool', ['key', 'Right'], pulpit);
        await poMowie(mowa, 1500, 30000);
        wynik.suwak = await stanPytania();
        wynik.suwakZdanie = await strona.evaluate((j) => zdanie(przebieg, j), trzecie);
        tempo(katalog, 0);

        // Dalej held for 2 s from ten steps before a question.
        await przygotuj(czwarte - 10, '#dalej');
        zaznacz(mowa, `${prefiks} Return held`);
        await wykonaj('xdotool', ['keydown', 'Return'], pulpit);
        await czekaj(2000);
        await wykonaj('xdotool', ['keyup', 'Return'], pulpit);
        await poMowie(mowa, 1500, 30000);
        wynik.trzymany = await stanPytania();
        tempo(katalog, 0);

        // Enter 20 times, 120 ms apart, from ten steps before it.
        await przygotuj(czwarte - 10, '#dalej');
        zaznacz(mowa, `${prefiks} Return 20 times`);
        await wykonaj('xdotool', ['key', '--delay', '120', ...Array(20).fill('Return')], pulpit);
        await poMowie(mowa, 1500, 30000);
        wynik.seria = await stanPytania();
        tempo(katalog, 0);
        await strona.evaluate(() => document.getElementById('pytania').click());

        const { moje, zapis } = przeczytane(mowa, prefiks, `pytania-${silnik}`);
        const czesc = (co) => moje.filter(([m]) => m === `${prefiks} ${co}`).flatMap(([, , w]) => w);
        const slychac = (co) => mowione(slyszane(czesc(co)));
        await t.test('asked', () => {
          assert.ok(wynik.pytanie.pytanie, zapis);
          assert.equal(ileRazy(slychac('Return on Dalej'), wynik.pytanie.pytanie), 1, `the question\n${zapis}`);
        });
        await t.test('a wrong answer, its verdict heard once, then the step', () => {
          assert.match(wynik.zle.werdykt, /^Nie, to /, zapis);
          const tekst = slychac('Return on a choice');
          assert.equal(ileRazy(tekst, wynik.zle.werdykt), 1, `the verdict\n${zapis}`);
          assert.ok(tekst.endsWith(`${wynik.zle.werdykt} ${wynik.zle.zdanie}`), `the verdict, then the step\n${zapis}`);
        });
        await t.test('a right answer, its verdict heard once', () => {
          assert.match(wynik.dobrze.werdykt, /^Dobrze: /, zapis);
          assert.equal(ileRazy(slychac('Return on the right choice'), wynik.dobrze.werdykt), 1, zapis);
        });
        await t.test('the slider stops at the question, and says it, not the step that answers', () => {
          assert.deepEqual([wynik.suwak.numer, Boolean(wynik.suwak.pytanie)], [trzecie, true], zapis);
          assert.ok(slychac('Right on the slider').includes(wynik.suwak.pytanie), `the question\n${zapis}`);
          assert.ok(!slychac('Right on the slider').includes(wynik.suwakZdanie), `the answering step\n${zapis}`);
        });
        for (const [co, klucz] of [['Return held', 'trzymany'], ['Return 20 times', 'seria']]) {
          await t.test(`${co}: stopped at the question, heard last, nothing chosen nor answered`, () => {
            const stan = wynik[klucz];
            assert.deepEqual([stan.numer, stan.zaznaczone, stan.werdykt], [czwarte, 0, ''], zapis);
            assert.ok(slychac(co).endsWith(stan.pytanie), `the question, last\n${zapis}`);
          });
        }
      });

      test('the code box: Down reads a line at a time, the current one in words, the file named once', async () => {
        const prefiks = `${silnik} kod:`;
        await strona.evaluate((n) => {
          location.hash = `#krok=${n}`;
        }, krokKodu + 1);
        await poMowie(mowa);
        zaznacz(mowa, `${prefiks} focus lista.cpp`);
        await strona.focus('pre[data-plik="lista.cpp"]');
        await poMowie(mowa);
        const biezacy = `bieżący wiersz ${liniaKodu}`;
        for (let i = 0; i < liniaKodu + 3 && !mowione(czesci(mowa).at(-1)[1]).includes(biezacy); ++i) {
          await nacisnij(prefiks, ['Down']);
        }
        const { moje, zapis } = przeczytane(mowa, prefiks, `kod-${silnik}`);

        const wDol = moje.slice(1).flatMap(([, linie]) => linie);
        assert.ok(wDol.some((t) => t.includes(`${biezacy}: `) && t.includes(kodLinii)),
                  `the current line, in words, with its code\n${zapis}`);
        assert.ok(ileRazy(mowione(wDol), 'lista.cpp') <= 1, `the file's name on each line\n${zapis}`);
        assert.ok(wDol.every((t) => !/^\W*\d+\W*$/.test(t)), `a line's number alone\n${zapis}`);
      });

      // Each run the lesson offers, chosen by keyboard from "Przebieg": its
      // name, then its first step's sentence, heard once and last.
      test('"Przebieg": each run chosen by Down, its first step said once, at a real pace', async (t) => {
        const prefiks = `${silnik} przebieg:`;
        const przebiegi = await strona.evaluate(() => przebiegi.map(({ nazwa, tytul }) => ({ nazwa, tytul })));
        // Reached by Tab from the link before it, as a learner reaches it:
        // Orca then leaves its browse mode, whose Down reads the next line.
        await strona.focus('header a');
        await poMowie(mowa);
        zaznacz(mowa, `${prefiks} Tab to Przebieg`);
        await wykonaj('xdotool', ['key', 'Tab'], pulpit);
        await poMowie(mowa);
        const pokazane = [];
        tempo(katalog, tempoGlosu);
        for (const { nazwa } of przebiegi.slice(1)) {
          zaznacz(mowa, `${prefiks} Down to ${nazwa}`);
          await wykonaj('xdotool', ['key', 'Down'], pulpit);
          await poMowie(mowa, 1500, 30000);
          pokazane.push({ nazwa, ...(await pokazany()),
                          wybrany: await strona.evaluate(() => document.getElementById('przebieg').value) });
        }
        // Changed three times quickly, back to the second run.
        zaznacz(mowa, `${prefiks} Up three times, 300 ms apart`);
        await wykonaj('xdotool', ['key', '--delay', '300', 'Up', 'Up', 'Up'], pulpit);
        await poMowie(mowa, 1500, 30000);
        const poTrzech = { ...(await pokazany()),
                           wybrany: await strona.evaluate(() => document.getElementById('przebieg').value) };
        tempo(katalog, 0);
        const { moje, zapis } = przeczytane(mowa, prefiks, `przebieg-${silnik}`);
        await t.test('three changes 300 ms apart: the last run\'s title once, then its first step once', () => {
          const koniec = przebiegi.at(-4) ?? przebiegi[0];
          assert.equal(poTrzech.wybrany, koniec.nazwa, zapis);
          const czesc = moje.filter(([m]) => m === `${prefiks} Up three times, 300 ms apart`);
          assert.equal(ileRazy(mowione(slyszane(czesc.flatMap(([, , w]) => w))), koniec.tytul), 1, `its title\n${zapis}`);
          ostatniPokazany(poTrzech, czesc, zapis, 'three changes');
        });
        for (const [i, { nazwa, wybrany, ...krok }] of pokazane.entries()) {
          await t.test(nazwa, () => {
            assert.equal(wybrany, nazwa, zapis);
            assert.equal(krok.numer, 1, zapis);
            const czesc = moje.filter(([m]) => m === `${prefiks} Down to ${nazwa}`);
            assert.ok(mowione(czesc[0][1]).includes(przebiegi[i + 1].tytul), `${nazwa}: its name\n${zapis}`);
            ostatniPokazany(krok, czesc, zapis, nazwa);
          });
        }
      });

      // A sentence typed as a learner types it, then Enter on "Nagraj": the
      // new run's first step heard once, and last.
      test('the learner\'s own sentence: typed, Enter on Nagraj, its run\'s first step heard once', async () => {
        const prefiks = `${silnik} nagraj:`;
        await otworz(`krok.html#krok=${krokLekcji}`, prefiks, () => document.getElementById('opis')?.textContent);
        zaznacz(mowa, `${prefiks} focus Twoje zdanie`);
        await strona.focus('#zdanie');
        await poMowie(mowa);
        zaznacz(mowa, `${prefiks} typed`);
        await wykonaj('xdotool', ['type', '--delay', '150', 'Ala ma psa'], pulpit);
        await poMowie(mowa);
        zaznacz(mowa, `${prefiks} focus Nagraj`);
        await strona.focus('#nagraj');
        await poMowie(mowa);
        tempo(katalog, tempoGlosu);
        zaznacz(mowa, `${prefiks} Return`);
        await wykonaj('xdotool', ['key', 'Return'], pulpit);
        await strona.waitForFunction(() => location.hash === '#zdanie=Ala%20ma%20psa&litera=n&krok=1', { timeout: 30000 });
        await poMowie(mowa, 1500, 30000);
        tempo(katalog, 0);
        const nowy = await pokazany();
        const { moje, zapis } = przeczytane(mowa, prefiks, `nagraj-${silnik}`);
        assert.equal(nowy.numer, 1, zapis);
        ostatniPokazany(nowy, moje.filter(([m]) => m === `${prefiks} Return`), zapis, 'Nagraj');
      });
    });
  }
});
