// What the page's tests and benchmarks share: a static server for a folder, and
// Chromium or Firefox talking to nothing but this machine: headless, or, given
// the environment of a desktop (pulpit: its X display, session bus and
// accessibility bus), in a window there with its accessibility on.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const typy = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

// Serves the files of folder on 127.0.0.1, on a port the system picks; resolves
// to the server, whose address() gives the port. A stricter or a careless host:
// naglowki(plik) gives headers of its own for each file sent, and a missing
// file gets the page brak, if given, as a 200 text/html answer. A slow host:
// zwloka(plik) gives the milliseconds to wait before reading each file.
function serwuj(folder, { naglowki = () => ({}), brak, zwloka = () => 0 } = {}) {
  const serwer = http.createServer((zadanie, odpowiedz) => {
    const plik = path.join(folder, path.normalize(decodeURIComponent(new URL(zadanie.url, 'http://x').pathname)));
    if (!plik.startsWith(folder + path.sep)) {
      odpowiedz.writeHead(404).end();
      return;
    }
    setTimeout(() => fs.readFile(plik, (blad, tresc) => {
      if (blad) {
        if (brak) odpowiedz.writeHead(200, { 'Content-Type': 'text/html' }).end(brak);
        else odpowiedz.writeHead(404).end();
        return;
      }
      odpowiedz.writeHead(200, { 'Content-Type': typy[path.extname(plik)] || 'application/octet-stream',
                                 ...naglowki(path.basename(plik)) });
      odpowiedz.end(tresc);
    }), zwloka(path.basename(plik)));
  });
  return new Promise((gotowy, blad) => {
    serwer.once('error', blad);
    serwer.listen(0, '127.0.0.1', () => gotowy(serwer));
  });
}

// The address at which serwer, serving the folder that holds folder, gives
// folder's plik (with what follows its name).
function adresStrony(serwer, folder, plik = 'index.html') {
  return `http://127.0.0.1:${serwer.address().port}/${path.basename(folder)}/${plik}`;
}

// Chromium without the background connections it would make to the network,
// and without its sandbox only where it runs as root, which the sandbox refuses.
function uruchomChromium(pulpit) {
  // No name resolves: an address typed wrong is not searched for elsewhere.
  const flagi = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'];
  if (process.getuid?.() === 0) {
    flagi.push('--no-sandbox');
  }
  if (pulpit) {
    flagi.push('--force-renderer-accessibility');
  }
  // With the limit on history updates that a learner's Chromium has, which
  // puppeteer would lift.
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || 'chromium', headless: !pulpit, args: flagi,
                            ignoreDefaultArgs: ['--disable-ipc-flooding-protection'], env: pulpit });
}

// Firefox over WebDriver BiDi; puppeteer's own preferences keep it from the
// network. pulpit: as for Chromium; preferencje: more of Firefox's own, which
// it reads only as it starts.
function uruchomFirefox(pulpit, preferencje = {}) {
  const dostepnosc = pulpit ? { 'accessibility.force_disabled': -1 } : {};
  return puppeteer.launch({ browser: 'firefox', executablePath: process.env.FIREFOX || 'firefox-esr',
                            headless: !pulpit, env: pulpit,
                            extraPrefsFirefox: { ...dostepnosc, ...preferencje } });
}

// Every engine the page is tested in, by name, with what starts it.
const silniki = [['chromium', uruchomChromium], ['firefox', uruchomFirefox]];

// Opens adres and waits until the program has ended and the terminal has
// shown everything it wrote.
async function otworz(strona, adres) {
  await strona.goto(adres);
  await strona.waitForFunction(() => document.body.dataset.status !== undefined, { timeout: 30000 });
}

// Run in the page: its terminal's rows, the lines they hold once the wrapped
// rows are joined, the cursor and the size; nothing where there is no
// terminal (without the page's script, terminal is only the element of that id).
function odczytajTerminal() {
  if (typeof terminal !== 'object' || !terminal.buffer) return {};
  const bufor = terminal.buffer.active;
  const wiersze = [];
  const linie = [];
  for (let y = 0; y < bufor.length; ++y) {
    const wiersz = bufor.getLine(y);
    wiersze.push(wiersz.translateToString(true));
    if (wiersz.isWrapped) linie[linie.length - 1] += wiersz.translateToString(true);
    else linie.push(wiersz.translateToString(true));
  }
  return { wiersze, linie, kursor: [bufor.cursorX, bufor.cursorY], wymiary: [terminal.cols, terminal.rows] };
}

// Run in the page: the text of its terminal's rows that reach past the
// frame's inside, or past xterm's screen, which clips them; and all the rows'
// text without blanks, so that rows not yet drawn do not pass for rows that fit.
function wierszePozaTerminalem() {
  const ramka = document.getElementById('terminal');
  const prawa = Math.min(ramka.getBoundingClientRect().right - parseFloat(getComputedStyle(ramka).paddingRight),
                         document.querySelector('.xterm-screen').getBoundingClientRect().right);
  const wiersze = [...document.querySelectorAll('.xterm-rows > div')];
  return {
    poza: wiersze.filter((wiersz) => {
      const zakres = document.createRange();
      zakres.selectNodeContents(wiersz);
      return zakres.getBoundingClientRect().right > prawa + 0.5;
    }).map((wiersz) => wiersz.textContent),
    tekst: wiersze.map((wiersz) => wiersz.textContent).join('').replace(/\s/g, ''),
  };
}

// Calls pobierz until what it gives passes gotowe, or ms have gone; returns
// the last thing it gave, for the test to judge.
async function odczekaj(pobierz, gotowe, ms) {
  const koniec = Date.now() + ms;
  let wynik = await pobierz();
  while (!gotowe(wynik) && Date.now() < koniec) {
    await new Promise((dalej) => setTimeout(dalej, 50));
    wynik = await pobierz();
  }
  return wynik;
}

// Text spacing a reader sets, as WCAG 2.2's 1.4.12 gives it.
const odstepyTekstu = '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; }';

// Starts recording, on a tab not yet navigated, what a test of a page judges:
// every request's address, every error the page throws or logs, and every
// breach of its Content-Security-Policy (read by naruszenia(), in the page).
async function sledz(strona) {
  const slad = { zadania: [], bledy: [] };
  strona.on('request', (zadanie) => slad.zadania.push(zadanie.url()));
  strona.on('pageerror', (blad) => slad.bledy.push(String(blad)));
  strona.on('console', (wiadomosc) => {
    if (wiadomosc.type() === 'error') slad.bledy.push(wiadomosc.text());
  });
  await strona.evaluateOnNewDocument(() => {
    window.naruszenia = [];
    document.addEventListener('securitypolicyviolation', (zdarzenie) => {
      window.naruszenia.push(`${zdarzenie.violatedDirective} ${zdarzenie.blockedURI}`);
    });
  });
  slad.naruszenia = () => strona.evaluate(() => window.naruszenia);
  return slad;
}

// A new tab for a benchmark's load: no cache, and its CPU slowed spowolnienie
// times, as a phone's would be.
async function kartaPomiaru(przegladarka, spowolnienie) {
  const karta = await przegladarka.newPage();
  await karta.setCacheEnabled(false);
  const cdp = await karta.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: spowolnienie });
  return karta;
}

// A benchmark's whole run: pomiar(przegladarka, serwer) with headless
// Chromium and a server for folder, both ended however it ends; a failure
// sets the exit status.
function zmierz(folder, pomiar) {
  (async () => {
    const serwer = await serwuj(folder);
    try {
      const przegladarka = await uruchomChromium();
      try {
        await pomiar(przegladarka, serwer);
      } finally {
        await przegladarka.close();
      }
    } finally {
      serwer.close();
    }
  })().catch((blad) => {
    console.error(blad);
    process.exitCode = 1;
  });
}

module.exports = {
  serwuj, adresStrony, uruchomChromium, uruchomFirefox, silniki, otworz, odczytajTerminal, wierszePozaTerminalem,
  odstepyTekstu, odczekaj, sledz, kartaPomiaru, zmierz,
};
