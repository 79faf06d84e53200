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
  terminal = new Terminal({
    cols: najwiecejKolumn,
    rows: wiersze,
    // The program ends its lines with \n alone, as on POSIX.
    convertEol: true,
    // Screen readers read tekst_terminala.js's view instead: Orca takes
    // xterm's own rows for one line, and its live region is a second copy.
    screenReaderMode: false,
    disableStdin: true,
    theme: { background: '#000000', foreground: '#d0d0d0', cursor: '#d0d0d0' },
  });
  // xterm keeps Tab for the terminal; the program reads no keys, so focus
  // moves on instead of staying trapped.
  terminal.attachCustomKeyEventHandler((zdarzenie) => zdarzenie.key !== 'Tab');
  terminal.open(document.getElementById('terminal'));
  // Without it, the status line says that it did not load.
  if (typeof tekstTerminala === 'function') {
    tekstTerminala(terminal, document.getElementById('tekst'));
  }
  dopasuj();
  window.addEventListener('resize', dopasuj);
}

// Adds a script of the page's folder. Not async: the program runs after
// xterm.js, though both load at once.
function wczytaj(plik, poWczytaniu) {
  const skrypt = document.createElement('script');
  skrypt.src = plik;
  skrypt.async = false;
  skrypt.onload = poWczytaniu || null;
  skrypt.onerror = () => zawiedz(`Nie udało się wczytać pliku ${plik}.`);
  document.body.append(skrypt);
}

// Read by the program's own script. Byte callbacks rather than Emscripten's
// print: print gets whole lines, so text written without a line end would
// wait for the next one.
var Module = {
  preRun: [() => {
    if (typeof Terminal === 'undefined') {
      throw new Error('xterm.js');
    }
    otworzTerminal();
  }],
  stdout: (bajt) => pisz(bajt),
  stderr: (bajt) => pisz(bajt),
  onAbort: (powod) => zawiedz(`Program przerwał działanie: ${powod}`),
  onExit: (status) => {
    // The terminal parses what it is given later: this runs after the rest.
    terminal.write('', () => {
      if (status !== 0) {
        zawiedz(`Program zakończył się błędem (status ${status}).`);
      }
      document.body.dataset.status = String(status);
      performance.mark('pokaz_listy:koniec');
    });
  },
};

let napisal = false;
function pisz(bajt) {
  // The loading notice goes with the program's first byte; a failure stays.
  if (!napisal) {
    napisal = true;
    if (!zawiodlo) {
      powiedz('');
    }
  }
  terminal.write(Uint8Array.of(bajt));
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
  wczytaj('tekst_terminala.js');
  wczytaj('xterm.js', otworzTerminal);
  wczytaj('pokaz_listy.js');
});
