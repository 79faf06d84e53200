// The lesson's player: the run and the step shown, the moves between steps
// (buttons, keys, the slider, playing, the address), the step's words
// announced, and the page's start. It wires the other parts together; every
// value shown comes from the recording, and they only lay it out and word it.
'use strict';

// The run shown, as odczytajNagranie reads it, its entry in the list of runs,
// and its steps.
let przebieg;
let pokazywany = { nazwa: przebiegProgramu, plik: 'krok_dane.js' };
let kroki = [];
// The step shown, from 0; -1 before the run's first is drawn.
let biezacy = -1;
let odtwarzanie = null;
// The key that moves the step is held down, repeating.
let trzymany = false;
// The step wanted: keys, buttons and the player set it and one frame draws
// the newest, so that steps that come faster than they are drawn are
// dropped, and a key let go leaves nothing to draw.
let chciany = 0;
let klatka = null;
// The nodes that the step shown made or changed, by number.
let zmienione = new Set();

// Draws step i at once; gotowe, if given, is called once the terminal shows
// its bytes.
function pokazKrok(i, gotowe) {
  i = Math.max(0, Math.min(kroki.length - 1, i));
  // A run's first step shown, as it opens, leaves the page where it is.
  const ruch = biezacy >= 0;
  chciany = i;
  const krok = kroki[i];
  const poprzedni = kroki[i - 1];
  poKroku(krok);
  biezacy = i;
  // What reads the layout first, before this step has changed it.
  pokazWiersz(krok);
  zmienione = new Set(krok.zmiany.map(([, wezel]) => wezel.numer));
  const tekst = zdanie(przebieg, i);
  const suwak = el('krok');
  suwak.value = String(i + 1);
  // The step's words are said once, by oglosPozniej: the slider and the
  // number beside it say only which step it is.
  const numer = krokZ(i + 1, kroki.length);
  suwak.setAttribute('aria-valuetext', numer);
  wpisz(el('numer'), numer);
  wpisz(el('opis'), tekst);
  if (!miejsceStosu().classList.contains('zmierzony')) el('opis-miara').textContent = tekst;
  // A notice about the address is of the step it opened. While the run
  // plays, its notice stays and no step is announced.
  if (odtwarzanie === null) {
    if (el('uwaga').textContent) el('uwaga').textContent = '';
    oglosPozniej();
  }
  pokazStos(krok, poprzedni);
  pokazWezly(krok, zmienione);
  rysuj(krok, zmienione);
  pokazWyjscie(przebieg, krok, poprzedni, gotowe);
  if (ruch) sledzKrok();
  adresPozniej(odtwarzanie !== null || trzymany ? 250 : 0);
}

// Step i, drawn in the next frame with whatever step is wanted by then.
function zamowKrok(i) {
  chciany = Math.max(0, Math.min(kroki.length - 1, i));
  klatka ??= requestAnimationFrame(() => {
    klatka = null;
    pokazKrok(chciany);
  });
}

// A move forward, by any means (a button, a key, the slider, playing, the
// address), stops at the first question on its way when the box is ticked:
// { j, pytanie }, the question before step j, or null.
function pytanieNaDrodze(i) {
  if (!el('pytania').checked) return null;
  for (let j = chciany + 1; j <= i; ++j) {
    const pytanie = pytanieNaprzod(przebieg, j);
    if (pytanie) return { j, pytanie };
  }
  return null;
}

// Asks the question before step j, the step before it drawn. What that step
// says is not announced: it would come after the question, and can point at
// its answer.
function zapytajPrzed({ j, pytanie }) {
  const gralo = odtwarzanie !== null;
  zatrzymaj();
  cancelAnimationFrame(klatka);
  klatka = null;
  if (j - 1 !== biezacy) pokazKrok(j - 1);
  el('krok').value = String(j);
  ustawAdres();
  clearTimeout(ogloszenie);
  zapytaj(przebieg, j, pytanie, gralo);
}

// Step i, forward from the step wanted: drawn by the next frame, as every
// move is, unless a question on the way comes first.
function idzNaprzod(i) {
  i = Math.min(i, kroki.length - 1);
  const naDrodze = pytanieNaDrodze(i);
  if (naDrodze) zapytajPrzed(naDrodze);
  else zamowKrok(i);
}

// The step's words are announced once the steps stop changing, so that
// presses faster than a voice speaks give the newest step alone, and nothing
// while the run plays; a verdict on the step before them. A step is not
// announced again while the region still says it.
let ogloszenie;
let ogloszony = null;
function oglosPozniej() {
  clearTimeout(ogloszenie);
  ogloszenie = setTimeout(() => {
    const krok = kroki[biezacy];
    const tekst = werdyktKroku(krok) + zdanie(przebieg, biezacy);
    if (krok === ogloszony && el('ogloszenie').textContent === tekst) return;
    ogloszony = krok;
    oglos(tekst);
  }, 250);
}

// The address names the step shown. It is set in a task after the step's
// own, once the step is drawn: on a slow CPU a history update costs more
// than the drawing. Browsers ignore history updates past 200 in 10 s, so
// while the steps race past (playing, or a key held down) it is set once
// they stop changing, and as the run stops and the page goes.
let adresCzeka;
function ustawAdres() {
  clearTimeout(adresCzeka);
  const adres = adresKroku(pokazywany.nazwa, biezacy);
  if (location.hash !== adres) history.replaceState(null, '', adres);
}

function adresPozniej(zwloka) {
  clearTimeout(adresCzeka);
  adresCzeka = setTimeout(ustawAdres, zwloka);
}

// Makes run p the one shown, once its file is read, and gives ''; or, the
// file missing or damaged, the notice that names it, the run shown staying;
// or null when a later choice came first.
async function przelacz(p) {
  const wczytany = await wczytajWybrany(p);
  if (wczytany === null) return null;
  if (wczytany.uwaga) {
    el('przebieg').value = pokazywany.nazwa;
    return wczytany.uwaga;
  }
  pokazywany = p;
  dodajDoWyboru(p);
  el('przebieg').value = p.nazwa;
  otworzPrzebieg(wczytany.przebieg);
  return '';
}

// The run and the step that the address names. At the start (nothing shown
// yet) a run whose file fails gives the program's run; later the run shown
// stays, and its address.
async function zAdresuIdz(gotowe) {
  const zdanie = zdanieZAdresu(location.hash);
  const adres = zdanie ? przebiegZdania(zdanie) : przebiegZAdresu(location.hash, przebiegi);
  let { reszta, uwaga } = adres;
  if (adres.przebieg.nazwa !== pokazywany.nazwa || biezacy < 0) {
    const blad = await przelacz(adres.przebieg);
    if (blad === null) return;
    if (blad && biezacy < 0 && adres.przebieg !== przebiegi[0] && (await przelacz(przebiegi[0])) === '') {
      [reszta, uwaga] = ['', blad];
    } else if (blad) {
      if (biezacy >= 0) ustawAdres();
      el('uwaga').textContent = blad;
      return;
    }
  }
  const krok = krokZAdresu(reszta, kroki.length);
  const naDrodze = biezacy >= 0 && pytanieNaDrodze(krok.i);
  if (naDrodze) zapytajPrzed(naDrodze);
  else if (krok.i !== biezacy) pokazKrok(krok.i, gotowe);
  else ustawAdres();
  el('uwaga').textContent = uwaga ?? krok.uwaga ?? '';
}

// A run read, put in place of the one shown: its code, its empty terminal,
// no step shown yet.
function otworzPrzebieg(nowy) {
  zatrzymaj();
  przebieg = nowy;
  kroki = przebieg.kroki;
  biezacy = -1;
  // A step wanted of the run before is not drawn in this one.
  cancelAnimationFrame(klatka);
  klatka = null;
  chciany = 0;
  el('krok').max = String(kroki.length);
  el('numer-miara').textContent = krokZ(kroki.length, kroki.length);
  // Until the run is measured, what a step shows sizes its boxes.
  miejsceStosu().classList.remove('zmierzony');
  rysunekPrzebiegu(kroki);
  zbudujZrodla(przebieg);
  // Opened once the first run's code is laid out, as the page will stand.
  if (!terminal) {
    otworzTerminal();
    obserwujRysunek(() => {
      if (biezacy < 0) return;
      rysuj(kroki[biezacy], zmienione);
      przewinDoWezla();
    });
  }
  terminalPrzebiegu(przebieg);
  (window.requestIdleCallback ?? setTimeout)(() => zarezerwuj(nowy));
}

function zatrzymaj() {
  if (odtwarzanie === null) return;
  clearInterval(odtwarzanie);
  odtwarzanie = null;
  ustawAdres();
  el('odtwarzaj').textContent = 'Odtwarzaj';
  el('uwaga').textContent = '';
  oglosPozniej();
}

function odtwarzaj() {
  if (odtwarzanie !== null) {
    zatrzymaj();
    return;
  }
  if (chciany === kroki.length - 1) zamowKrok(0);
  el('odtwarzaj').textContent = 'Zatrzymaj';
  // Nothing else is said while the run plays.
  el('uwaga').textContent = uwagi.odtwarzanie;
  clearTimeout(ogloszenie);
  odtwarzanie = setInterval(() => {
    if (chciany >= kroki.length - 1) zatrzymaj();
    else idzNaprzod(chciany + 1);
  }, 1000 / Number(el('szybkosc').value));
}

// By the stack's depth alone, as gdb's next and finish: the first later step
// that passes warunek(its step, the current one), or the last step.
function idzDo(warunek) {
  const teraz = kroki[chciany];
  const j = kroki.findIndex((krok, k) => k > chciany && warunek(krok, teraz));
  idzNaprzod(j === -1 ? kroki.length - 1 : j);
}

// "Przejdź": the next line of this call, over every call it makes, or where
// the run comes back to its caller.
const przejdz = () => idzDo((krok, teraz) => krok.zdarzenie !== 'wywolanie' &&
                                             (krok.stos.length < teraz.stos.length ||
                                              (krok.stos.length === teraz.stos.length &&
                                               (krok.plik !== teraz.plik || krok.linia !== teraz.linia))));
// "Wyjdź": where this call has returned to its caller.
const wyjdz = () => idzDo((krok, teraz) => krok.stos.length < teraz.stos.length);

// Each a step from the one wanted, which may not be drawn yet.
const klawisze = {
  ArrowLeft: () => zamowKrok(chciany - 1),
  ArrowRight: () => idzNaprzod(chciany + 1),
  Home: () => zamowKrok(0),
  End: () => idzNaprzod(kroki.length - 1),
  ' ': odtwarzaj,
};

function obsluzKlawisz(zdarzenie) {
  const akcja = klawisze[zdarzenie.key];
  const cel = zdarzenie.target;
  // A form field keeps its keys, and a code box its arrows, Home, End and
  // Space, which scroll it; a button or link keeps its Space.
  if (!akcja || zdarzenie.altKey || zdarzenie.ctrlKey || zdarzenie.metaKey ||
      cel.closest?.('input, select, textarea, #zrodla pre') || (zdarzenie.key === ' ' && cel.closest?.('button, a'))) {
    return;
  }
  zdarzenie.preventDefault();
  if (zdarzenie.key !== ' ') zatrzymaj();
  // Until the key goes up: the frame that draws the step comes later.
  trzymany = zdarzenie.repeat;
  akcja();
}

async function start() {
  const brak = typeof Terminal !== 'function' ? 'xterm.js'
    : typeof przebiegi === 'undefined' ? 'krok_przebiegi.js' : brakujacyArkusz('krok.css');
  if (brak) {
    el('uwaga').textContent = uwagi.brakPliku(brak);
    return;
  }
  zbudujPasek();
  // Without crypto.subtle the recordings are read unchecked.
  el('bez-skrotow').hidden = Boolean(globalThis.crypto?.subtle);
  await zAdresuIdz(() => performance.mark('krok:pierwszy'));
  if (biezacy < 0) return;
  // A run chosen opens at its step 1.
  zbudujWybor(pokazywany.nazwa, async (p) => {
    const uwaga = await przelacz(p);
    if (uwaga === '') pokazKrok(0);
    else if (uwaga) el('uwaga').textContent = uwaga;
  });
  // The learner's own sentence, recorded and opened at its step 1.
  el('wlasne').addEventListener('submit', async (zdarzenie) => {
    zdarzenie.preventDefault();
    const koduj = (tekst) => new TextEncoder().encode(tekst);
    const [zdanie, litera] = [koduj(el('zdanie').value), koduj(el('litera').value)];
    const blad = bladZdania(zdanie, litera);
    if (blad) {
      el('uwaga').textContent = blad;
      return;
    }
    zatrzymaj();
    // For the benchmark: from the button to the new run's step 1 drawn.
    performance.mark('krok:nagraj');
    const uwaga = await przelacz(wlasnyPrzebieg(zdanie, litera[0]));
    if (uwaga === '') pokazKrok(0, () => performance.measure('krok:nagrany', 'krok:nagraj'));
    if (uwaga !== null) el('uwaga').textContent = uwaga;
  });
  zbudujPytania((j, gralo) => {
    pokazKrok(j);
    if (gralo) odtwarzaj();
  });
  const przyciski = {
    poczatek: () => zamowKrok(0),
    wstecz: () => zamowKrok(chciany - 1),
    dalej: () => idzNaprzod(chciany + 1),
    koniec: () => idzNaprzod(kroki.length - 1),
    przejdz,
    wyjdz,
  };
  for (const [id, akcja] of Object.entries(przyciski)) {
    el(id).addEventListener('click', () => {
      zatrzymaj();
      akcja();
    });
  }
  el('odtwarzaj').addEventListener('click', odtwarzaj);
  el('szybkosc').addEventListener('change', () => {
    if (odtwarzanie !== null) {
      zatrzymaj();
      odtwarzaj();
    }
  });
  el('krok').addEventListener('input', () => {
    zatrzymaj();
    const i = Number(el('krok').value) - 1;
    if (i > chciany) idzNaprzod(i);
    else zamowKrok(i);
  });
  document.addEventListener('keydown', obsluzKlawisz);
  document.addEventListener('keyup', () => { trzymany = false; });
  window.addEventListener('hashchange', () => zAdresuIdz());
  window.addEventListener('pagehide', ustawAdres);
}

document.addEventListener('DOMContentLoaded', start);
