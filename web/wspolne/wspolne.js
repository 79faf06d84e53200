// What both pages share, put before each page's own script as the page is
// assembled: their security policy, the mark that scripts run, the terminal's
// options and its fitting to its frame, and the check that names a style
// sheet that did not load.
'use strict';

// Only the page's own files; the program compiles its WebAssembly from the
// data: address inside it, and xterm.js writes style elements of its own. Put
// in place by the page's first script, before the body is read: a <meta> in
// the HTML would cost the page Chromium's preload scanner (docs/wydajnosc.md).
{
  const polityka = document.createElement('meta');
  polityka.httpEquiv = 'Content-Security-Policy';
  polityka.content = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; " +
                     "style-src 'self' 'unsafe-inline'; connect-src 'self' data:; img-src 'self' data:";
  document.head.append(polityka);
}

// The page's element of that id.
const el = (id) => document.getElementById(id);

// Hides the notice that the page's script did not load (.bez-skryptu).
document.documentElement.classList.add('skrypt');

// The terminal's font, which wspolne.css gives xterm's rows too: a policy
// without 'unsafe-inline' for styles leaves them to that sheet.
const pismoTerminala = { rodzina: 'monospace', rozmiar: 15 };

// An xterm.js terminal as both pages show it, with opcje added: the
// program's output as it writes it, read by the pages' own text copies (its
// input, which reads nothing, is hidden from screen readers).
function nowyTerminal(opcje) {
  return new Terminal({
    fontFamily: pismoTerminala.rodzina,
    fontSize: pismoTerminala.rozmiar,
    // The program ends its lines with \n alone, as on POSIX.
    convertEol: true,
    disableStdin: true,
    // Screen readers read each page's text copy instead: Orca takes xterm's
    // own rows for one line, and its live region is a second copy.
    screenReaderMode: false,
    theme: { background: '#000000', foreground: '#d0d0d0', cursor: '#d0d0d0' },
    ...opcje,
  });
}

// A hidden span of 32 znak in the terminal's font: as wide as 32 cells with
// the page's text spacing. Hidden by its own style, which holds without
// xterm.css too.
function miara(znak) {
  const element = document.createElement('span');
  element.textContent = znak.repeat(32);
  element.setAttribute('aria-hidden', 'true');
  Object.assign(element.style, { position: 'absolute', top: '0', left: '-9999em', visibility: 'hidden',
                                 whiteSpace: 'pre', fontKerning: 'none', fontFamily: pismoTerminala.rodzina,
                                 fontSize: `${pismoTerminala.rozmiar}px` });
  return element;
}

// W in the terminal's font, measured as xterm measures its cell: on a
// canvas, which no style of the page reaches.
// The canvas is made once: each new one costs a context of its own.
let kontekst;
function znakXterma() {
  if (!kontekst) {
    kontekst = new OffscreenCanvas(1, 1).getContext('2d');
    kontekst.font = `${pismoTerminala.rozmiar}px ${pismoTerminala.rodzina}`;
  }
  return kontekst.measureText('W');
}

// A terminal, once open, fitted to its frame's room, now and whenever the
// window or the page's text spacing changes: as many columns as the room
// holds, najwiecej at most and najmniej at least, so that a phone scrolls
// nothing sideways; xterm wraps and reflows the longer lines. wiersze, if
// given, gives the rows for a number of columns. Gives the function that
// fits it again, for when what wiersze counts changes. The cell is
// measured anew each time, as wide as the page draws a letter or a space:
// text spacing that a reader sets widens both, but not xterm's cell, which it
// measures on a canvas; the difference goes to xterm's letterSpacing (which
// it adds in device pixels), so that its rows hold their text.
function dopasowujTerminal(terminal, { najmniej = 1, najwiecej = 80, wiersze = () => terminal.rows } = {}) {
  const ramka = terminal.element.parentElement;
  const miary = [miara('W'), miara(' ')];
  terminal.element.append(...miary);
  const dopasuj = () => {
    const styl = getComputedStyle(ramka);
    const miejsce = ramka.parentElement.clientWidth - parseFloat(styl.paddingLeft) - parseFloat(styl.paddingRight);
    const strony = Math.max(...miary.map((element) => element.getBoundingClientRect().width / 32));
    const znak = znakXterma().width;
    const odstep = Math.max(0, Math.ceil((strony - znak) * devicePixelRatio - 0.1));
    if (odstep !== terminal.options.letterSpacing) terminal.options.letterSpacing = odstep;
    const komorka = znak + odstep / devicePixelRatio;
    const kolumny = Math.max(najmniej, Math.min(najwiecej, Math.floor(miejsce / komorka)));
    const rzedy = wiersze(kolumny);
    if (kolumny !== terminal.cols || rzedy !== terminal.rows) terminal.resize(kolumny, rzedy);
  };
  dopasuj();
  window.addEventListener('resize', dopasuj);
  // Text spacing a reader sets changes these, not the window.
  const obserwator = new ResizeObserver(dopasuj);
  for (const element of miary) obserwator.observe(element);
  return dopasuj;
}

// The name of the first style sheet that did not load, or loaded empty, or
// null: the page's own sheet (arkusz) leaves its custom property
// --<arkusz without .css> unset, xterm.css the hiding of xterm's input.
function brakujacyArkusz(arkusz) {
  const znacznik = `--${arkusz.replace(/\.css$/, '')}-css`;
  if (getComputedStyle(document.documentElement).getPropertyValue(znacznik).trim() !== 'wczytany') {
    return arkusz;
  }
  const probka = document.createElement('div');
  probka.className = 'xterm';
  probka.innerHTML = '<textarea class="xterm-helper-textarea" aria-hidden="true"></textarea>';
  document.body.append(probka);
  const wczytany = getComputedStyle(probka.firstChild).position === 'absolute';
  probka.remove();
  return wczytany ? null : 'xterm.css';
}
