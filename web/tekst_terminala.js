// A terminal's text for screen readers: one paragraph per line of its buffer,
// the rows of a wrapped line joined, without the empty rows below the text,
// refreshed after each write the terminal has parsed. The view is a polite
// live region, so a screen reader announces a line once when it is written,
// and reads it in the page, a line at a time, in place of the terminal's own
// rows.
'use strict';

function tekstTerminala(terminal, widok) {
  widok.setAttribute('aria-live', 'polite');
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
    // Only the lines that changed: a live region announces what it gains.
    teksty.forEach((tekst, i) => {
      const akapit = widok.children[i] || widok.appendChild(document.createElement('p'));
      if (akapit.textContent !== tekst) {
        akapit.textContent = tekst;
      }
    });
    while (widok.children.length > teksty.length) {
      widok.lastElementChild.remove();
    }
  }
  terminal.onWriteParsed(odswiez);
  odswiez();
}
