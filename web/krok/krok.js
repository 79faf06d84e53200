// The lesson "Krok po kroku": plays a run of the program as gdb recorded it
// (krok_dane.js or another run's file, chosen by wybor.js, read by
// nagranie.js), one step at a time. Every value shown comes from the
// recording; this script only lays it out and words it.
'use strict';
/* global przebiegi, przebiegZAdresu, adresKroku, zbudujWybor, przelacz, pokazywany */
/* global idzNaprzod, poKroku, zbudujPytania */
/* exported otworzPrzebieg */

// The run shown, as odczytajNagranie reads it, and its steps.
let przebieg;
let kroki = [];
let biezacy = -1;
let terminal;
let wypisane = 0;
let odtwarzanie = null;
// The key that moves the step is held down, repeating.
let trzymany = false;
const el = (id) => document.getElementById(id);

// ---- Words for what the recording holds

// A byte as the chain and the lists show it (docs/nagranie.md).
function bajt(b) {
  if (b === 0x20) return 'spacja';
  if (b > 0x20 && b < 0x7f) return `'${String.fromCharCode(b)}'`;
  return `0x${b.toString(16).toUpperCase().padStart(2, '0')}`;
}

// Bytes as text, UTF-8 read as the terminal reads it: a character whose
// bytes have not all come yet is not shown.
const tekstBajtow = (bajty) => new TextDecoder().decode(bajty, { stream: true });

function argument(a) {
  if (a.znak !== undefined) return bajt(a.znak);
  if (a.napis !== undefined) return JSON.stringify(tekstBajtow(a.napis));
  return a.tekst;
}

const destruktor = (ramka) => ramka.funkcja.includes('~');

// "lista::dodaj(char)" with its argument 'd' reads "dodaj('d')".
function krotko(ramka) {
  if (destruktor(ramka)) return 'destruktor';
  const nazwa = ramka.funkcja.replace(/^[^(]*::/, '').replace(/\(.*$/, '');
  return `${nazwa}(${ramka.argumenty.map(argument).join(', ')})`;
}

const nazwaFunkcji = (ramka) => krotko(ramka).replace(/\(.*/, '');

function gdzie(ramka) {
  return ramka.wezel === null ? krotko(ramka) : `${krotko(ramka)} w węźle ${ramka.wezel}`;
}

// "in" and "back to" a frame, a destructor's declined.
function wRamce(ramka) {
  return destruktor(ramka) ? `w destruktorze węzła ${ramka.wezel}` : `w ${gdzie(ramka)}`;
}

function doRamki(ramka) {
  return destruktor(ramka) ? `do destruktora węzła ${ramka.wezel}` : `do ${gdzie(ramka)}`;
}

const litera = (wezel) => (wezel.litera === 0 ? 'nic' : bajt(wezel.litera));
const wezelNr = (krok, numer) => krok.wezly.find((w) => w.numer === numer);

// What the program wrote, said aloud: line ends by name.
function tekstWyjscia(tekst) {
  return tekst.split('\n').map((czesc) => (czesc ? `„${czesc}”` : ''))
    .join(' i koniec wiersza ').replace(/^ i /, '').replace(/ i $/, '').replace(/ {2,}/g, ' ').trim();
}

// The output up to a step, as text: decoded once for each length, which a
// step asks for up to three times and its neighbours again.
const wyjscia = new Map();
function wyjscieDo(ile) {
  if (!wyjscia.has(ile)) wyjscia.set(ile, tekstBajtow(przebieg.wyjscie.subarray(0, ile)));
  return wyjscia.get(ile);
}

// What kind of step it is, by the recording's event and frames alone; each
// kind's words are in zdania.
function rodzaj(krok) {
  const [ramka, wolajacy] = krok.stos;
  if (krok.zdarzenie === 'powrot') return destruktor(krok.z) ? 'koniecDestruktora' : 'powrot';
  if (krok.zdarzenie === 'linia') return /^\}/.test(kodWiersza(krok)) ? 'koniecBloku' : 'linia';
  if (!wolajacy) return 'start';
  if (destruktor(ramka)) return destruktor(wolajacy) ? 'destruktorNastepnego' : 'destruktor';
  const rekurencja = wolajacy.funkcja === ramka.funkcja && wolajacy.wezel !== null && ramka.wezel !== null &&
                     wezelNr(krok, wolajacy.wezel);
  return rekurencja ? 'rekurencja' : 'wywolanie';
}

const kodWiersza = (krok) => przebieg.zrodla[krok.plik].split('\n')[krok.linia - 1].trim();

const zdania = {
  start: ({ stos: [ramka] }) => `Program startuje: system woła ${krotko(ramka)}.`,
  wywolanie: ({ stos: [ramka, wolajacy] }) => `Wywołanie: ${gdzie(wolajacy)} woła ${gdzie(ramka)}.`,
  rekurencja: (krok) => {
    const [ramka, wolajacy] = krok.stos;
    return `Węzeł ${wolajacy.wezel} zawiera ${litera(wezelNr(krok, wolajacy.wezel))}, więc ${krotko(wolajacy)} ` +
           `woła ${nazwaFunkcji(ramka)} w węźle ${ramka.wezel}.`;
  },
  destruktor: ({ stos: [ramka, wolajacy] }) =>
    `Koniec bloku, w którym żył węzeł ${ramka.wezel}: ${krotko(wolajacy)} woła jego destruktor.`,
  destruktorNastepnego: ({ stos: [ramka, wolajacy] }) =>
    `Destruktor węzła ${wolajacy.wezel} usuwa następny, węzeł ${ramka.wezel}: najpierw woła jego destruktor.`,
  powrot: ({ z, wartosc, stos: [ramka] }) =>
    `${wartosc === undefined ? `Koniec wywołania ${gdzie(z)}` : `Wywołanie ${gdzie(z)} zwraca ${wartosc}`}; ` +
    `powrót ${doRamki(ramka)}.`,
  koniecDestruktora: ({ z, stos: [ramka] }) => `Destruktor węzła ${z.wezel} skończył; powrót ${doRamki(ramka)}.`,
  linia: (krok) => `Wiersz ${krok.linia} pliku ${krok.plik}, ${wRamce(krok.stos[0])}: „${kodWiersza(krok)}”.`,
  // A closing brace runs nothing of the block it closes.
  koniecBloku: (krok) => `Wiersz ${krok.linia} pliku ${krok.plik}, ${wRamce(krok.stos[0])}: koniec bloku` +
                         `${/^\}\s*catch\b/.test(kodWiersza(krok)) ? ' try' : ''} („${kodWiersza(krok)}”).`,
};

// What the step did to the nodes, in the order the recording gives it.
function zmianyWezlow(krok) {
  let tekst = '';
  for (const [bylo, jest] of krok.zmiany) {
    if (!bylo && jest.miejsce === 'sterta') {
      const poprzednik = krok.wezly.find((w) => w.nastepny === jest.numer);
      tekst += ` Nowy węzeł ${jest.numer} na stercie` +
               (poprzednik ? `, węzeł ${poprzednik.numer} wskazuje na niego.` : '.');
    } else if (bylo?.stan === 'zywy' && jest.stan === 'zwolniony') {
      tekst += ` Węzeł ${jest.numer} zwolniony: jego pamięć wraca na stertę.`;
    } else if (bylo?.stan === 'zywy' && jest.stan === 'zniszczony') {
      tekst += ` Węzeł ${jest.numer} zniszczony: jego blok się skończył.`;
    }
  }
  return tekst;
}

function zdanie(i) {
  const krok = kroki[i];
  let tekst = zdania[rodzaj(krok)](krok) + zmianyWezlow(krok);
  const przedtem = wyjscieDo(i > 0 ? kroki[i - 1].wyjscie : 0);
  const teraz = wyjscieDo(krok.wyjscie);
  if (teraz.length > przedtem.length) tekst += ` Program wypisał ${tekstWyjscia(teraz.slice(przedtem.length))}.`;
  return tekst;
}

// ---- The regions

function zbudujZrodla() {
  const miejsce = el('zrodla');
  miejsce.replaceChildren();
  zaznaczony = null;
  for (const [plik, tresc] of Object.entries(przebieg.zrodla)) {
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
      wiersz.textContent = linia;
      pre.append(wiersz);
    });
    ramka.append(tytul, pre);
    miejsce.append(ramka);
  }
}

let zaznaczony = null;
function pokazWiersz(krok) {
  zaznaczony?.classList.remove('biezacy');
  zaznaczony?.removeAttribute('aria-current');
  const pre = el('zrodla').querySelector(`pre[data-plik="${krok.plik}"]`);
  zaznaczony = pre.children[krok.linia - 1];
  zaznaczony.classList.add('biezacy');
  zaznaczony.setAttribute('aria-current', 'step');
  // Within its own box: the page itself does not move.
  const gora = zaznaczony.offsetTop - pre.offsetTop;
  if (gora < pre.scrollTop || gora + zaznaczony.offsetHeight > pre.scrollTop + pre.clientHeight) {
    pre.scrollTop = gora - pre.clientHeight / 3;
  }
}

function pokazStos(krok) {
  el('stos').replaceChildren(...krok.stos.map((ramka) => {
    const pozycja = document.createElement('li');
    pozycja.textContent = [ramka.funkcja, ...ramka.argumenty.map(argument),
                           ramka.wezel === null ? '' : `węzeł ${ramka.wezel}`].filter(Boolean).join(', ');
    return pozycja;
  }));
}

function opisWezla(wezel) {
  const czesci = [`węzeł ${wezel.numer}`, wezel.miejsce === 'stos' ? 'na stosie' : 'na stercie',
                  wezel.litera === 0 ? 'pusty' : bajt(wezel.litera),
                  wezel.nastepny === null ? 'bez następnego' : `następny: węzeł ${wezel.nastepny}`];
  if (wezel.stan !== 'zywy') czesci.push(wezel.stan === 'zwolniony' ? 'zwolniony' : 'zniszczony');
  return czesci.join(', ');
}

function pokazWezly(krok) {
  el('wezly').replaceChildren(...krok.wezly.map((wezel) => {
    const pozycja = document.createElement('li');
    pozycja.textContent = opisWezla(wezel);
    return pozycja;
  }));
}

// ---- The drawing: boxes in rows as wide as the region, an arrow from each
// node to its successor, wrapping to the next row.

const svgNs = 'http://www.w3.org/2000/svg';
function svg(nazwa, atrybuty, tekst) {
  const element = document.createElementNS(svgNs, nazwa);
  for (const [klucz, wartosc] of Object.entries(atrybuty)) element.setAttribute(klucz, wartosc);
  if (tekst !== undefined) element.textContent = tekst;
  return element;
}

const bok = 40;
const odstep = 28;
const wysokoscRzedu = 84;
function rysuj(krok) {
  const szerokosc = Math.max(bok + 20, el('rysunek').clientWidth || 600);
  const naRzad = Math.max(1, Math.floor((szerokosc - odstep) / (bok + odstep)));
  const polozenie = new Map();
  krok.wezly.forEach((wezel, i) => {
    polozenie.set(wezel.numer, { x: odstep + (i % naRzad) * (bok + odstep), y: 22 + Math.floor(i / naRzad) * wysokoscRzedu });
  });
  const rzedy = Math.max(1, Math.ceil(krok.wezly.length / naRzad));
  const rysunek = svg('svg', { viewBox: `0 0 ${szerokosc} ${rzedy * wysokoscRzedu}`, width: szerokosc,
                               height: rzedy * wysokoscRzedu, 'aria-hidden': 'true', focusable: 'false' });
  const grot = svg('marker', { id: 'grot', viewBox: '0 0 10 10', refX: 9, refY: 5, markerWidth: 7, markerHeight: 7,
                               orient: 'auto-start-reverse' });
  grot.append(svg('path', { d: 'M0,0 L10,5 L0,10 z' }));
  const defs = svg('defs', {});
  defs.append(grot);
  rysunek.append(defs);
  const ten = krok.stos[0].wezel;
  for (const { numer, miejsce, litera: b, nastepny, stan } of krok.wezly) {
    const { x, y } = polozenie.get(numer);
    // A declared node whose block has ended is drawn as a freed one.
    const zwolniony = stan !== 'zywy';
    const grupa = svg('g', { class: ['wezel', miejsce === 'stos' ? 'stosowy' : '', zwolniony ? 'zwolniony' : '',
                                     numer === ten ? 'biezacy-wezel' : ''].join(' ').trim() });
    grupa.append(svg('rect', { x, y, width: bok, height: bok, rx: 4 }));
    // The cross under the letter, which stays readable.
    if (zwolniony) {
      grupa.append(svg('line', { class: 'krzyzyk', x1: x, y1: y, x2: x + bok, y2: y + bok }),
                   svg('line', { class: 'krzyzyk', x1: x + bok, y1: y, x2: x, y2: y + bok }));
    }
    // A byte that is no printable character by its value, in a smaller face.
    const znak = b === 0x20 ? '␣' : bajt(b).replace(/^'(.)'$/, '$1').replace(/^0x/, '');
    grupa.append(svg('text', { x: x + bok / 2, y: y + bok / 2, class: b > 0x20 && b < 0x7f ? '' : 'bajt' },
                     b === 0 ? '' : znak),
                 svg('text', { class: 'numer', x: x + bok / 2, y: y + bok + 12 },
                     miejsce === 'stos' ? `${numer} stos` : String(numer)));
    if (numer === ten) grupa.append(svg('text', { class: 'znacznik', x: x + bok / 2, y: y - 8 }, '▼ this'));
    rysunek.append(grupa);
    const z = { x: x + bok, y: y + bok / 2 };
    if (nastepny === null) {
      rysunek.append(svg('text', { class: 'koniec-listy', x: z.x + 3, y: z.y + 4 }, '∅'));
      continue;
    }
    const cel = polozenie.get(nastepny);
    const d = cel.y === y ? `M${z.x},${z.y} L${cel.x - 1},${z.y}`
                          : `M${z.x},${z.y} h${odstep / 2 - 2} V${y + bok + 20} H${cel.x - odstep / 2} ` +
                            `V${cel.y + bok / 2} H${cel.x - 1}`;
    // A pointer from or to memory that is no longer a node's, dashed.
    const martwa = zwolniony || wezelNr(krok, nastepny).stan !== 'zywy';
    rysunek.append(svg('path', { class: `strzalka${martwa ? ' zwolniona' : ''}`, d }));
  }
  el('rysunek').replaceChildren(rysunek);
}

// ---- The terminal: exactly the bytes written by this step.

function otworzTerminal() {
  terminal = nowyTerminal({ cols: 80, rows: 7 });
  terminal.open(el('terminal'));
  // The text view below is what a screen reader reads; the terminal is not a
  // stop for the keyboard.
  terminal.textarea.tabIndex = -1;
  dopasuj();
  window.addEventListener('resize', () => {
    dopasuj();
    if (biezacy >= 0) rysuj(kroki[biezacy]);
  });
}

function dopasuj() {
  const ramka = el('terminal');
  const komorka = ramka.querySelector('.xterm-screen').getBoundingClientRect().width / terminal.cols;
  const kolumny = Math.max(20, Math.min(80, Math.floor((ramka.clientWidth - 8) / komorka)));
  if (kolumny !== terminal.cols) terminal.resize(kolumny, terminal.rows);
}

// Bytes written to the terminal go through its queue, parsed later: a step
// back writes its reset (RIS, ESC c) into the same queue, so that no write
// queued before it is parsed after it.
function pokazWyjscie(krok, gotowe) {
  const ile = krok.wyjscie;
  if (ile < wypisane) {
    terminal.write('\x1bc');
    wypisane = 0;
  }
  if (ile > wypisane) {
    terminal.write(przebieg.wyjscie.subarray(wypisane, ile), gotowe);
  } else {
    // Nothing new: the terminal already shows it.
    terminal.write('', gotowe);
  }
  wypisane = ile;
  el('wyjscie').textContent = wyjscieDo(ile);
}

// ---- Moving between steps

function idz(i, gotowe) {
  i = Math.max(0, Math.min(kroki.length - 1, i));
  const krok = kroki[i];
  poKroku(i);
  biezacy = i;
  const tekst = zdanie(i);
  const suwak = el('krok');
  suwak.value = String(i + 1);
  // The step's words are said once, by the live region "Opis kroku": the
  // slider and the number beside it say only which step it is.
  const numer = `Krok ${i + 1} z ${kroki.length}`;
  suwak.setAttribute('aria-valuetext', numer);
  el('numer').textContent = numer;
  el('opis').textContent = tekst;
  // A notice about the address is of the step it opened.
  el('uwaga').textContent = '';
  pokazWiersz(krok);
  pokazStos(krok);
  pokazWezly(krok);
  rysuj(krok);
  pokazWyjscie(krok, gotowe);
  if (odtwarzanie !== null || trzymany) adresPozniej();
  else ustawAdres();
}

// The address names the step shown. Browsers ignore history updates past
// 200 in 10 s, so while the steps race past (playing, or a key held down)
// it is set once they stop changing, and as the run stops and the page goes.
let adresCzeka;
function ustawAdres() {
  clearTimeout(adresCzeka);
  const adres = adresKroku(biezacy);
  if (location.hash !== adres) history.replaceState(null, '', adres);
}

function adresPozniej() {
  clearTimeout(adresCzeka);
  adresCzeka = setTimeout(ustawAdres, 250);
}

// What an address gave, as a notice quotes it: 80 characters at most.
function skrot(tekst) {
  const znaki = [...tekst];
  return znaki.length > 80 ? `${znaki.slice(0, 79).join('')}…` : tekst;
}

// The step's part of the address, decoded, napis: #krok=N, N in plain
// decimal digits: step N, or the nearest that exists, said. Anything else
// opens step 1 and says so, but no address at all.
function zAdresu(napis) {
  if (napis === '') return { i: 0 };
  const dopasowanie = /^#krok=(.*)$/s.exec(napis);
  if (!dopasowanie) return { i: 0, uwaga: `Adres „${skrot(napis)}” nie wskazuje kroku: pokazuję krok 1.` };
  const [, numer] = dopasowanie;
  if (!/^[0-9]+$/.test(numer)) return { i: 0, uwaga: `„${skrot(numer)}” nie jest numerem kroku: pokazuję krok 1.` };
  // As many digits as given: no number is too long to compare.
  const n = BigInt(numer);
  const najblizszy = n < 1n ? 1 : n > BigInt(kroki.length) ? kroki.length : Number(n);
  if (BigInt(najblizszy) !== n) {
    return { i: najblizszy - 1,
             uwaga: `Nie ma kroku ${skrot(numer)}: pokazuję najbliższy, krok ${najblizszy} z ${kroki.length}.` };
  }
  return { i: najblizszy - 1 };
}

// The run and the step that the address names. At the start (nothing shown
// yet) a run whose file fails gives the program's run; later the run shown
// stays, and its address.
async function zAdresuIdz(gotowe) {
  const adres = przebiegZAdresu();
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
  const krok = zAdresu(reszta);
  if (krok.i !== biezacy) idz(krok.i, gotowe);
  else ustawAdres();
  el('uwaga').textContent = uwaga ?? krok.uwaga ?? '';
}

// A run read, put in place of the one shown: its code, its empty terminal,
// no step shown yet.
function otworzPrzebieg(nowy) {
  zatrzymaj();
  // The terminal cleared of the run shown before, if any.
  if (wypisane > 0) terminal.write('\x1bc');
  wypisane = 0;
  przebieg = nowy;
  kroki = przebieg.kroki;
  biezacy = -1;
  wyjscia.clear();
  el('krok').max = String(kroki.length);
  zbudujZrodla();
  // Opened once the first run's code is laid out, as the page will stand.
  if (!terminal) otworzTerminal();
}

function zatrzymaj() {
  if (odtwarzanie === null) return;
  clearInterval(odtwarzanie);
  odtwarzanie = null;
  ustawAdres();
  el('odtwarzaj').textContent = 'Odtwarzaj';
  // Each step is announced again once the steps no longer race past.
  el('opis').setAttribute('aria-live', 'polite');
}

function odtwarzaj() {
  if (odtwarzanie !== null) {
    zatrzymaj();
    return;
  }
  if (biezacy === kroki.length - 1) idz(0);
  el('odtwarzaj').textContent = 'Zatrzymaj';
  el('opis').setAttribute('aria-live', 'off');
  odtwarzanie = setInterval(() => {
    if (biezacy >= kroki.length - 1) zatrzymaj();
    else idzNaprzod(biezacy + 1);
  }, 1000 / Number(el('szybkosc').value));
}

// By the stack's depth alone, as gdb's next and finish: the first later step
// that passes warunek(its step, the current one), or the last step.
function idzDo(warunek) {
  const teraz = kroki[biezacy];
  const j = kroki.findIndex((krok, k) => k > biezacy && warunek(krok, teraz));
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

const klawisze = {
  ArrowLeft: () => idz(biezacy - 1),
  ArrowRight: () => idzNaprzod(biezacy + 1),
  Home: () => idz(0),
  End: () => idz(kroki.length - 1),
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
  trzymany = zdarzenie.repeat;
  akcja();
  trzymany = false;
}

async function start() {
  const brak = typeof Terminal !== 'function' ? 'xterm.js'
    : typeof przebiegi === 'undefined' ? 'krok_przebiegi.js' : brakujacyArkusz('krok.css');
  if (brak) {
    el('uwaga').textContent = `Nie udało się wczytać pliku ${brak}.`;
    return;
  }
  await zAdresuIdz(() => performance.mark('krok:pierwszy'));
  if (biezacy < 0) return;
  zbudujWybor();
  zbudujPytania();
  const przyciski = {
    poczatek: () => idz(0),
    wstecz: () => idz(biezacy - 1),
    dalej: () => idzNaprzod(biezacy + 1),
    koniec: () => idz(kroki.length - 1),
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
    idz(Number(el('krok').value) - 1);
  });
  document.addEventListener('keydown', obsluzKlawisz);
  window.addEventListener('hashchange', () => zAdresuIdz());
  window.addEventListener('pagehide', ustawAdres);
}

document.addEventListener('DOMContentLoaded', start);
