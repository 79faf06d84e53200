// On a phone (a screen as narrow as krok.css's bar needs): the bar's own
// "Więcej", and after each step that the learner moves to, what the step is
// about in view above the bar: its words, its line and the node it works on.
'use strict';

const waski = matchMedia('(max-width: 600px)');

// Unfolds and folds the bar's other controls, and keeps the page's foot as
// tall as the bar, whatever it holds.
function zbudujPasek() {
  const pasek = el('pasek');
  const wiecej = el('wiecej');
  wiecej.addEventListener('click', () => {
    const rozwiniety = pasek.classList.toggle('rozwiniety');
    wiecej.setAttribute('aria-expanded', String(rozwiniety));
  });
  new ResizeObserver(() => {
    document.documentElement.style.setProperty('--pasek', `${pasek.offsetHeight}px`);
  }).observe(pasek);
}

// The box scrolled so that cel is in the part of it above dol, centred.
function przewinWPudelku(pudelko, cel, dol) {
  const p = pudelko.getBoundingClientRect();
  const c = cel.getBoundingClientRect();
  const koniec = Math.min(p.bottom, dol);
  if (c.top < p.top || c.bottom > koniec) pudelko.scrollTop += c.top - p.top - (koniec - p.top - c.height) / 2;
}

// The chain's box, where it is one, scrolled to the node marked "this": after
// each step, and when the drawing is drawn again for a new width.
function przewinDoWezla() {
  const wezel = document.querySelector('#rysunek .biezacy-wezel');
  if (waski.matches && wezel) przewinWPudelku(el('rysunek'), wezel, el('pasek').getBoundingClientRect().top);
}

// After a step drawn: where the words, the current line or the chain's box
// are out of view or under the bar, the page scrolled to put the words at
// the top; then the chain's box scrolled to the node.
function sledzKrok() {
  if (!waski.matches) return;
  const dol = el('pasek').getBoundingClientRect().top;
  const widac = (r) => r.top >= 0 && r.bottom <= dol;
  const wezel = document.querySelector('#rysunek .biezacy-wezel');
  const rysunek = el('rysunek').getBoundingClientRect();
  const wPudelku = !wezel || widac({ top: rysunek.top, bottom: rysunek.top + wezel.getBoundingClientRect().height });
  if (!wPudelku || ![el('opis-kroku'), document.querySelector('.wiersz.biezacy')].every((e) => widac(e.getBoundingClientRect()))) {
    window.scrollBy(0, el('opis-kroku').getBoundingClientRect().top - 4);
  }
  przewinDoWezla();
}
