// The page's console: an xterm.js terminal that shows the program's standard
// output and standard error, byte by byte in the order written, and stays as
// the program left it; and a status line that says, in words a screen reader
// announces, what is loading and what went wrong.
'use strict';

document.documentElement.classList.add('strona-js');

const wiersze = 25;
const najwiecejKolumn = 80;
let terminal;
// The first failure is the one said: what follows from it would hide it.
let zawiodlo = false;

function powiedz(tekst) {
  document.getElementById('status').textContent = tekst;
}

function zawiedz(tekst) {
  if (!zawiodlo) {
    zawiodlo = true;
    powiedz(tekst);
  }
}

// As many columns as the window holds, 80 at most, so that a phone scrolls
// nothing sideways; xterm wraps and reflows the longer lines.
function dopasuj() {
  const ramka = document.getElementById('terminal');
  const styl = getComputedStyle(ramka);
  const miejsce = ramka.parentElement.clientWidth - parseFloat(styl.paddingLeft) -
                  parseFloat(styl.paddingRight);
  const komorka = terminal.element.querySelector('.xterm-screen').getBoundingClientRect().width /
                  terminal.cols;
  const kolumny = Math.max(1, Math.min(najwiecejKolumn, Math.floor(miejsce / komorka)));
  if (kolumny !== terminal.cols) {
    terminal.resize(kolumny, wiersze);
  }
}

function otworzTerminal() {
  if (terminal) {
    return;
  }
  Terminal.strings.promptLabel = 'Wejście terminala: program nie czyta klawiatury';
  Terminal.strings.tooMuchOutput = 'Za dużo tekstu naraz, by go odczytać';
  terminal = new Terminal({
    cols: najwiecejKolumn,
    rows: wiersze,
    // The program ends its lines with \n alone, as on POSIX.
    convertEol: true,
    // Rows a screen reader can read, and announces as they are written.
    screenReaderMode: true,
    disableStdin: true,
    theme: { background: '#000000', foreground: '#d0d0d0', cursor: '#d0d0d0' },
  });
  // xterm keeps Tab for the terminal; the program reads no keys, so focus
  // moves on instead of staying trapped.
  terminal.attachCustomKeyEventHandler((zdarzenie) => zdarzenie.key !== 'Tab');
  terminal.open(document.getElementById('terminal'));
  dopasuj();
  window.addEventListener('resize', dopasuj);
  // What the program wrote before the terminal was there, in one write.
  if (zapisane.length) {
    terminal.write(Uint8Array.from(zapisane));
    zapisane = [];
  }
  if (koniec !== undefined) {
    zakoncz(koniec);
  }
}

// Adds a script of the page's folder, run as soon as it has loaded: the
// program may run while xterm.js is still compiling, and its output waits.
function wczytaj(plik, poWczytaniu) {
  const skrypt = document.createElement('script');
  skrypt.src = plik;
  skrypt.onload = poWczytaniu || null;
  skrypt.onerror = () => zawiedz(`Nie udało się wczytać pliku ${plik}.`);
  document.body.append(skrypt);
}

// Read by the program's own script. Byte callbacks rather than Emscripten's
// print: print gets whole lines, so text written without a line end would
// wait for the next one.
var Module = {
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

let napisal = false;
function pisz(bajt) {
  // The loading notice goes with the program's first byte; a failure said
  // before it, such as xterm.js missing, stays.
  if (!napisal) {
    napisal = true;
    if (!zawiodlo) {
      powiedz('');
    }
  }
  if (terminal) {
    terminal.write(Uint8Array.of(bajt));
  } else {
    zapisane.push(bajt);
  }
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

// What the program throws outside its own abort: a synchronous compile that
// fails throws from the program's script itself.
window.addEventListener('error', (zdarzenie) => zawiedz(`Program przerwał działanie: ${zdarzenie.message}`));

document.addEventListener('DOMContentLoaded', () => {
  powiedz('Ładowanie programu…');
  if (typeof WebAssembly !== 'object') {
    zawiedz('Ta przeglądarka nie obsługuje WebAssembly, a program go potrzebuje.');
    return;
  }
  wczytaj('xterm.js', otworzTerminal);
  wczytaj('pokaz_listy.js');
});
