// What both pages share, put before each page's own script as the page is
// assembled: their security policy, the mark that scripts run, the terminal's
// options, and the check that names a style sheet that did not load.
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
