// The page's console: an xterm.js terminal that shows the program's standard
// output and standard error, byte by byte in the order written, and stays as
// the program left it.
'use strict';

const terminal = new Terminal({
  cols: 80,
  rows: 25,
  // The program ends its lines with \n alone, as on POSIX.
  convertEol: true,
  theme: { background: '#000000', foreground: '#d0d0d0', cursor: '#d0d0d0' },
});
terminal.open(document.getElementById('terminal'));
// The program's clearing removes this.
terminal.write('Ladowanie programu...');

// Read by the program's own script, which the page loads next. Byte
// callbacks rather than Emscripten's print: print gets whole lines, so text
// written without a line end would wait for the next one.
var Module = {
  stdout: (bajt) => terminal.write(Uint8Array.of(bajt)),
  stderr: (bajt) => terminal.write(Uint8Array.of(bajt)),
  onExit: (status) => {
    // The terminal parses what it is given later: this runs after the rest.
    terminal.write('', () => {
      if (status !== 0) {
        const komunikat = document.getElementById('status');
        komunikat.textContent = `Program zakonczyl sie bledem (status ${status}).`;
        komunikat.hidden = false;
      }
      document.body.dataset.status = String(status);
      performance.mark('pokaz_listy:koniec');
    });
  },
};
