// The lesson's regions as a step shows them: the code boxes with the current
// line, the stack, the list of nodes for screen readers, the terminal and the
// program's output, and the heights they keep over the run. Each is written
// only where it differs from the step shown before.
'use strict';

// An element's text changed in its text node: a node replaced is laid out
// anew.
function wpisz(element, tekst) {
  const wezel = element.firstChild;
  if (wezel?.nodeType === Node.TEXT_NODE && !wezel.nextSibling) wezel.data = tekst;
  else element.textContent = tekst;
}

// One source's box: its file's name, a heading, over its lines.
function zbudujZrodlo(plik, tresc) {
  const ramka = document.createElement('div');
  ramka.className = 'zrodlo';
  const tytul = document.createElement('h3');
  tytul.textContent = plik;
  tytul.id = `plik-${plik.replace(/\W/g, '-')}`;
  const pre = document.createElement('pre');
  // Scrolled by keys too: it takes the focus.
  pre.tabIndex = 0;
  pre.setAttribute('role', 'region');
  pre.setAttribute('aria-labelledby', tytul.id);
  pre.dataset.plik = plik;
  tresc.replace(/\n$/, '').split('\n').forEach((linia, n) => {
    const wiersz = document.createElement('span');
    wiersz.className = 'wiersz';
    wiersz.dataset.nr = String(n + 1);
    // The words of the current line, in every line, shown in that line alone.
    const slowa = document.createElement('span');
    slowa.className = 'slowa-wiersza';
    slowa.textContent = `bieżący wiersz ${n + 1}: `;
    wiersz.append(slowa, linia);
    pre.append(wiersz);
  });
  ramka.append(tytul, pre);
  return { ramka, pre, tresc };
}

// The run's sources' boxes, in its order. A run chosen keeps the boxes of
// the same file and text as the run shown before, where they are, with their
// scrolling and what a screen reader has reached in them: made again, they
// would send Orca in Firefox back to reading the chooser with all its runs.
function zbudujZrodla(przebieg) {
  odznaczWiersz();
  const byly = new Map(ramkiZrodel);
  ramkiZrodel.clear();
  for (const [plik, tresc] of Object.entries(przebieg.zrodla)) {
    const stary = byly.get(plik);
    ramkiZrodel.set(plik, stary?.tresc === tresc ? stary : zbudujZrodlo(plik, tresc));
  }
  for (const [plik, { ramka }] of byly) if (ramkiZrodel.get(plik)?.ramka !== ramka) ramka.remove();
  const miejsce = el('zrodla');
  let nastepna = miejsce.firstElementChild;
  for (const { ramka } of ramkiZrodel.values()) {
    if (ramka === nastepna) nastepna = ramka.nextElementSibling;
    else miejsce.insertBefore(ramka, nastepna);
  }
}

// Each source's box, its pre and text, by file name.
const ramkiZrodel = new Map();
// The current line is marked for the eye by its colour and a glyph, and for
// a screen reader by words at its start, read with its code as one line
// (aria-current is not announced); its class alone shows them, so that
// moving the mark lays nothing out. Only a step on another line moves it;
// the box's metrics are read before the step writes anything, while the
// layout is still the one drawn.
let zaznaczony = null;
// No line current: as a step moves the mark, and as a run's boxes are set.
function odznaczWiersz() {
  zaznaczony?.classList.remove('biezacy');
  zaznaczony?.removeAttribute('aria-current');
  zaznaczony = null;
}

function pokazWiersz(krok) {
  const { pre } = ramkiZrodel.get(krok.plik);
  const wiersz = pre.children[krok.linia - 1];
  if (wiersz === zaznaczony) return;
  // Within its own box: the page itself does not move.
  const gora = wiersz.offsetTop - pre.offsetTop;
  const widac = gora >= pre.scrollTop && gora + wiersz.offsetHeight <= pre.scrollTop + pre.clientHeight;
  const przewin = gora - pre.clientHeight / 3;
  odznaczWiersz();
  zaznaczony = wiersz;
  zaznaczony.classList.add('biezacy');
  zaznaczony.setAttribute('aria-current', 'step');
  if (!widac) pre.scrollTop = przewin;
}

// The list's items innermost first: the outer frames that the step shown
// before shares stay, and only those above them are made again. The
// innermost is marked where the step entered it or came back to it.
let stosPokazany = [];
function pokazStos(krok, poprzedni) {
  const lista = el('stos');
  const stos = krok.stos;
  let wspolne = 0;
  while (wspolne < stos.length && wspolne < stosPokazany.length &&
         stos[stos.length - 1 - wspolne] === stosPokazany[stosPokazany.length - 1 - wspolne]) ++wspolne;
  for (let n = stosPokazany.length - wspolne; n > 0; --n) lista.firstElementChild.remove();
  lista.prepend(...stos.slice(0, stos.length - wspolne).map((ramka) => {
    const pozycja = document.createElement('li');
    pozycja.textContent = tekstRamki(ramka);
    return pozycja;
  }));
  stosPokazany = stos;
  lista.querySelector('.zmieniona')?.classList.remove('zmieniona');
  if (stos[0] !== poprzedni?.stos[0]) lista.firstElementChild.classList.add('zmieniona');
}

// Each item's text written only where it differs. The same nodes (the
// reader keeps their array until one changes), none changed now nor in the
// step shown before, are the same items.
let wezlyPokazane = null;
function pokazWezly(krok, zmienione) {
  const pokazane = zmienione.size ? null : krok.wezly;
  if (pokazane !== null && pokazane === wezlyPokazane) return;
  wezlyPokazane = pokazane;
  const lista = el('wezly');
  while (lista.children.length > krok.wezly.length) lista.lastElementChild.remove();
  while (lista.children.length < krok.wezly.length) lista.append(document.createElement('li'));
  krok.wezly.forEach((wezel, i) => {
    const tekst = opisWezla(wezel, zmienione.has(wezel.numer));
    if (lista.children[i].textContent !== tekst) lista.children[i].textContent = tekst;
  });
}

// What the page announces, said by a hidden live region: a step's words, a
// verdict with them, a question again. The region empties a second later:
// read through the page, the words are Opis kroku's, once. Chromium
// announces only text that differs from the region's last, so the same text
// again is set once the region has been emptied, in a later task.
let czyszczenie;
function oglos(tekst) {
  const region = el('ogloszenie');
  clearTimeout(czyszczenie);
  if (region.textContent === tekst) {
    region.textContent = '';
    czyszczenie = setTimeout(() => oglos(tekst), 100);
    return;
  }
  region.textContent = tekst;
  czyszczenie = setTimeout(() => {
    region.textContent = '';
  }, 1000);
}

// The terminal: exactly the bytes written by the step shown.
let terminal;
// The bytes that the terminal has been given.
let wypisane = 0;

// The run whose whole output the terminal's rows hold, and the terminal's
// fitting, called again for each run.
let przebiegTerminala = null;
let dopasujTerminal;

// The rows that the run's whole output takes in kolumny columns, the
// cursor's row after it included: each line as many as it wraps to.
function wierszeWyjscia(przebieg, kolumny) {
  return wyjscieDo(przebieg, przebieg.wyjscie.length).split('\n')
    .reduce((suma, linia) => suma + Math.max(1, Math.ceil([...linia].length / kolumny)), 0);
}

function otworzTerminal() {
  terminal = nowyTerminal({ cols: 80, rows: 7 });
  terminal.open(el('terminal'));
  // The text view below is what a screen reader reads; the terminal is not a
  // stop for the keyboard.
  terminal.textarea.tabIndex = -1;
  // Seven rows at least, and as many as the run's output takes at the
  // width: no line the run writes scrolls out of sight, where no key would
  // reach it, and the box keeps one height over the run.
  dopasujTerminal = dopasowujTerminal(terminal, {
    najmniej: 20, wiersze: (kolumny) => Math.max(7, przebiegTerminala ? wierszeWyjscia(przebiegTerminala, kolumny) : 0),
  });
}

// Bytes written to the terminal go through its queue, parsed later: a step
// back writes its reset (RIS, ESC c) into the same queue, so that no write
// queued before it is parsed after it. The text that screen readers read is
// the same bytes, decoded.
function pokazWyjscie(przebieg, krok, poprzedni, gotowe) {
  const ile = krok.wyjscie;
  // The bytes that this step wrote, marked.
  el('wyjscie-kroku').classList.toggle('wypisal', ile > (poprzedni?.wyjscie ?? 0));
  if (ile === wypisane) {
    // Nothing new: the terminal already shows it, once what is queued is.
    if (gotowe) terminal.write('', gotowe);
    return;
  }
  if (ile < wypisane) {
    terminal.write('\x1bc');
    wypisane = 0;
  }
  if (ile > wypisane) terminal.write(przebieg.wyjscie.subarray(wypisane, ile), gotowe);
  else if (gotowe) terminal.write('', gotowe);
  el('wyjscie').textContent = wyjscieDo(przebieg, ile);
  wypisane = ile;
}

// A new run: nothing of the run before in the terminal or its text, and as
// many rows as its own output takes.
function terminalPrzebiegu(przebieg) {
  if (wypisane > 0) terminal.write('\x1bc');
  wypisane = 0;
  el('wyjscie').textContent = '';
  przebiegTerminala = przebieg;
  dopasujTerminal();
}

// The boxes above the drawing and the terminal keep one height over the
// whole run, at any width: unseen in the same place, the narration's box
// holds its longest sentences, and the stack at each depth the longest frame
// that the run has there. Until then (the stack's place not yet marked
// measured) the narration's measure holds the sentence shown.
const miejsceStosu = () => el('stos').parentElement;
function zarezerwuj(przebieg) {
  const { kroki } = przebieg;
  const dlugie = [...new Set(kroki.map((_, i) => zdanie(przebieg, i)))].sort((a, b) => b.length - a.length).slice(0, 5);
  el('opis-miara').replaceChildren(...dlugie.map((tekst) => {
    const akapit = document.createElement('p');
    akapit.textContent = tekst;
    return akapit;
  }));
  const najdluzsze = [];
  for (const krok of kroki) {
    krok.stos.toReversed().forEach((ramka, glebokosc) => {
      const tekst = tekstRamki(ramka);
      if ((najdluzsze[glebokosc]?.length ?? 0) < tekst.length) najdluzsze[glebokosc] = tekst;
    });
  }
  el('stos-miara').replaceChildren(...najdluzsze.toReversed().map((tekst) => {
    const pozycja = document.createElement('li');
    pozycja.textContent = tekst;
    return pozycja;
  }));
  // The stack's box now holds any of the run's stacks: the stack shown is
  // laid over it, out of the page's flow.
  miejsceStosu().classList.add('zmierzony');
}

