// The page's console: an xterm.js terminal that shows the program's standard
// output and standard error, byte by byte in the order written, and stays as
// the program left it; and a status line that says, in words a screen reader
// announces, what is loading and what went wrong.
'use strict';
/* exported Module */

const wiersze = 25;
const najwiecejKolumn = 80;
let terminal;
// The first failure is the one said: what follows from it would hide it.
let zawiodlo = false;

// Said before the DOMContentLoaded handler below has run, it waits for it.
let gotowa = false;
let wczesniej;
function powiedz(tekst) {
  if (gotowa) {
    document.getElementById('status').textContent = tekst;
  } else {
    wczesniej = tekst;
  }
}

// Runs now, or after that handler.
function poWczytaniuStrony(zrob) {
  if (gotowa) {
    zrob();
  } else {
    document.addEventListener('DOMContentLoaded', zrob);
  }
}

function zawiedz(tekst) {
  if (!zawiodlo) {
    zawiodlo = true;
    powiedz(tekst);
  }
}

// The frame, before the terminal opens, as large as xterm will draw its
// 80 x 25 with this system's monospace font, its cell rounded to device
// pixels as xterm rounds it, so that nothing below moves when it opens.
function zarezerwujRamke() {
  if (typeof OffscreenCanvas !== 'function') return;
  const znak = znakXterma();
  const skala = devicePixelRatio;
  const ramka = document.getElementById('terminal');
  const styl = getComputedStyle(ramka);
  const obwodka = (a, b) => parseFloat(styl[a]) + parseFloat(styl[b]);
  const w = Math.round(najwiecejKolumn * znak.width) + obwodka('paddingLeft', 'paddingRight');
  const h = Math.round(wiersze * Math.ceil((znak.fontBoundingBoxAscent + znak.fontBoundingBoxDescent) * skala) / skala) +
            obwodka('paddingTop', 'paddingBottom');
  ramka.style.minWidth = `min(${w}px, 100%)`;
  ramka.style.minHeight = `${h}px`;
}

function otworzTerminal() {
  if (terminal) {
    return;
  }
  terminal = nowyTerminal({ cols: najwiecejKolumn, rows: wiersze });
  // xterm keeps Tab for the terminal; the program reads no keys, so focus
  // moves on instead of staying trapped.
  terminal.attachCustomKeyEventHandler((zdarzenie) => zdarzenie.key !== 'Tab');
  // What the program wrote before the terminal was there, in one write, and
  // before it opens, so that the terminal's first frame shows the lines.
  if (zapisane.length) {
    pokaz(Uint8Array.from(zapisane));
    zapisane = [];
  }
  if (koniec !== undefined) {
    zakoncz(koniec);
  }
  terminal.open(document.getElementById('terminal'));
  // The text view is what a screen reader reads; xterm's input, which reads
  // nothing, is neither read nor a stop for the keyboard.
  terminal.element.setAttribute('aria-hidden', 'true');
  terminal.textarea.tabIndex = -1;
  // Without it, the status line has said that it did not load.
  if (typeof tekstTerminala === 'function') {
    tekstTerminala(terminal, document.getElementById('tekst'));
  }
  dopasowujTerminal(terminal, { najwiecej: najwiecejKolumn });
}

// The digests that the build writes into index.html: each file's
// Subresource Integrity hash, used where the page is served (from disk,
// Chromium refuses to check a file: address's integrity at all, and loads
// nothing that has one), and the program's WebAssembly's, which the program's
// script checks from disk.
const skroty = JSON.parse(document.getElementById('skroty')?.textContent ?? '{}');
const zDysku = location.protocol === 'file:';
const skrot = (plik) => (zDysku ? '' : skroty[plik] || '');

function sprawdzStyle() {
  const arkusz = brakujacyArkusz('strona.css');
  if (arkusz) zawiedz(`Nie udało się wczytać pliku ${arkusz}.`);
}

// Adds a script of the page's folder, run as soon as it has loaded: the
// program may run while xterm.js is still compiling, and its output waits.
function wczytaj(plik, poWczytaniu, poBledzie) {
  const skrypt = document.createElement('script');
  skrypt.src = plik;
  skrypt.integrity = skrot(plik);
  skrypt.onload = poWczytaniu;
  skrypt.onerror = () => {
    zawiedz(`Nie udało się wczytać pliku ${plik}.`);
    poBledzie?.();
  };
  document.head.append(skrypt);
}

// The program's script ran, and Emscripten's last message.
let uruchomiony = false;
let ostatniBlad = '';

// Read by the program's own script, whose write (wypisz_bajty.js) hands
// stdout and stderr each byte as it is written.
var Module = {
  // Its script ran: it waits for its WebAssembly, checked first from disk.
  monitorRunDependencies: () => {
    uruchomiony = true;
  },
  skrot: zDysku ? skroty['pokaz_listy.wasm'] : undefined,
  uszkodzony: () => zawiedz('Nie udało się wczytać pliku pokaz_listy.js.'),
  // Emscripten's own messages, a failed compile's reason among them.
  printErr: (tekst) => {
    ostatniBlad = tekst;
    console.warn(tekst);
  },
  stdout: (bajt) => pisz(bajt),
  stderr: (bajt) => pisz(bajt),
  onAbort: (powod) => zawiedz(`Program przerwał działanie: ${powod}`),
  onExit: (status) => {
    koniec = status;
    if (terminal) {
      zakoncz(status);
    }
  },
};

// The program's bytes while there is no terminal yet, and its exit status
// once it has ended.
let zapisane = [];
let koniec;

function pisz(bajt) {
  if (terminal) {
    pokaz(Uint8Array.of(bajt));
  } else {
    zapisane.push(bajt);
  }
}

let napisal = false;
function pokaz(bajty) {
  // The loading notice goes once the program's first text shows, not with
  // the clearing before it.
  terminal.write(bajty, () => {
    const bufor = terminal.buffer.active;
    if (!napisal && (bufor.cursorX > 0 || bufor.cursorY > 0)) {
      napisal = true;
      if (!zawiodlo) powiedz('');
    }
  });
}

function zakoncz(status) {
  // The terminal parses what it is given later: this runs after the rest.
  terminal.write('', () => {
    if (status !== 0) {
      zawiedz(`Program zakończył się błędem (status ${status}).`);
    }
    document.body.dataset.status = String(status);
    performance.mark('pokaz_listy:koniec');
  });
}

// An error that escapes a script, blamed on the script that was running (a
// synchronous compile that fails throws from the program's script itself).
// Opened from disk, Chromium hides its message ("Script error."), as for a
// script of another origin: the program's own last message then says why,
// or the page says that the reason is hidden.
window.addEventListener('error', (zdarzenie) => {
  const plik = document.currentScript?.getAttribute('src') ??
               (zdarzenie.filename.split('/').pop() || 'pokaz_listy.js');
  // A file that does not parse is broken, not the program.
  const program = plik === 'pokaz_listy.js' && !(zdarzenie.error instanceof SyntaxError);
  const powod = zdarzenie.error ? String(zdarzenie.error) : program && ostatniBlad;
  if (!powod) {
    zawiedz(`Błąd w pliku ${plik}; przeglądarka nie podaje jego przyczyny.`);
  } else {
    zawiedz(program ? `Program przerwał działanie: ${powod}` : `Błąd w pliku ${plik}: ${powod}`);
  }
});

document.addEventListener('DOMContentLoaded', () => {
  gotowa = true;
  powiedz(wczesniej ?? 'Ładowanie programu…');
  if (typeof WebAssembly === 'object') {
    sprawdzStyle();
    zarezerwujRamke();
  }
});

// The scripts asked for at once, from the head, as soon as this one runs.
// The terminal opens once xterm.js has run and tekst_terminala.js has run or
// failed, so that its text view starts with the terminal.
if (typeof WebAssembly !== 'object') {
  zawiedz('Ta przeglądarka nie obsługuje WebAssembly, a program go potrzebuje.');
} else {
  let czekaNa = 2;
  const poSkrypcie = () => {
    if (--czekaNa === 0) poWczytaniuStrony(otworzTerminal);
  };
  wczytaj('xterm.js', () => {
    if (typeof Terminal === 'function') poSkrypcie();
    else zawiedz('Nie udało się wczytać pliku xterm.js.');
  });
  // Loaded, but it never started the program: empty, or not the program.
  wczytaj('pokaz_listy.js', () => {
    if (!uruchomiony) zawiedz('Nie udało się wczytać pliku pokaz_listy.js.');
  });
  wczytaj('tekst_terminala.js', () => {
    if (typeof tekstTerminala !== 'function') zawiedz('Nie udało się wczytać pliku tekst_terminala.js.');
    poSkrypcie();
  }, poSkrypcie);
}
