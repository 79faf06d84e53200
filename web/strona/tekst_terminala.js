// A terminal's text for screen readers: a pre holding the lines of its
// buffer, the rows of a wrapped line joined, without the empty rows below the
// text, refreshed after each write the terminal has parsed. The pre is a
// polite live region, so a screen reader announces a line once when it is
// written, and reads it in the page, a line at a time, in place of the
// terminal's own rows.
'use strict';
/* exported tekstTerminala */

function tekstTerminala(terminal, widok) {
  widok.setAttribute('aria-live', 'polite');
  const tresc = widok.appendChild(document.createTextNode(''));
  function odswiez() {
    const bufor = terminal.buffer.active;
    const linie = [];
    for (let y = 0; y < bufor.length; ++y) {
      const wiersz = bufor.getLine(y);
      const tekst = wiersz.translateToString();
      if (wiersz.isWrapped && linie.length > 0) {
        linie[linie.length - 1] += tekst;
      } else {
        linie.push(tekst);
      }
    }
    const teksty = linie.map((linia) => linia.trimEnd());
    while (teksty.length > 0 && teksty[teksty.length - 1] === '') {
      teksty.pop();
    }
    // Only what changed, from the first character that differs: a live
    // region announces what it gains, and one text node gains it in order,
    // where lines added as elements of their own reach a screen reader in
    // any order, or some not at all.
    const nowa = teksty.join('\n');
    const stara = tresc.data;
    let wspolne = 0;
    while (wspolne < stara.length && wspolne < nowa.length && stara[wspolne] === nowa[wspolne]) {
      ++wspolne;
    }
    if (nowa !== stara) {
      tresc.replaceData(wspolne, stara.length - wspolne, nowa.slice(wspolne));
    }
  }
  terminal.onWriteParsed(odswiez);
  odswiez();
}
