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
// The step wanted: keys, buttons and the player set it and one frame draws
// the newest, so that steps that come faster than they are drawn are
// dropped, and a key let go leaves nothing to draw.
let chciany = 0;
let klatka = null;
const el = (id) => document.getElementById(id);

// ---- Words for what the recording holds

// The characters a voice would misread, or not say at all, by name.
const nazwyZnakow = {
  ' ': 'spacja', '.': 'kropka', ',': 'przecinek', '!': 'wykrzyknik', '?': 'pytajnik', ':': 'dwukropek',
  ';': 'średnik', "'": 'apostrof', '"': 'cudzysłów', '-': 'minus', '(': 'nawias otwierający',
  ')': 'nawias zamykający',
};

// A byte in words, as the narration and the lists say it (docs/nagranie.md).
function bajt(b) {
  const znak = String.fromCharCode(b);
  if (nazwyZnakow[znak]) return nazwyZnakow[znak];
  if (b > 0x20 && b < 0x7f) return `'${znak}'`;
  return `0x${b.toString(16).toUpperCase().padStart(2, '0')}`;
}

// A byte as the drawing's box shows it.
function znakRysunku(b) {
  if (b === 0x20) return '␣';
  if (b > 0x20 && b < 0x7f) return String.fromCharCode(b);
  return b.toString(16).toUpperCase().padStart(2, '0');
}

// Bytes as text, UTF-8 read as the terminal reads it: a character whose
// bytes have not all come yet is not shown.
const tekstBajtow = (bajty) => new TextDecoder().decode(bajty, { stream: true });

function argument(a) {
  if (a.znak !== undefined) return bajt(a.znak);
  if (a.napis !== undefined) return tekstSlowami(tekstBajtow(a.napis));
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

// "koniec wiersza", "dwa końce wiersza", "pięć końców wiersza".
function konceWiersza(ile) {
  if (ile === 1) return 'koniec wiersza';
  const slowo = ['', '', 'dwa', 'trzy', 'cztery'][ile] ?? String(ile);
  return `${slowo} ${ile <= 4 ? 'końce' : 'końców'} wiersza`;
}

// Text in words a voice reads well: what lies between the line ends quoted,
// the line ends and a closing "..." named, a text of spaces alone counted, a
// lone punctuation mark named; the parts joined by ", potem ".
function tekstSlowami(tekst) {
  const czesci = [];
  for (const [, linie, kawalek] of tekst.matchAll(/(\n+)|([^\n]+)/g)) {
    if (linie) {
      czesci.push(konceWiersza(linie.length));
    } else if (/^ +$/.test(kawalek)) {
      czesci.push(kawalek.length === 1 ? 'spację' : `${kawalek.length} spacji`);
    } else if (nazwyZnakow[kawalek]) {
      czesci.push(`znak ${nazwyZnakow[kawalek]}`);
    } else {
      const [, slowa, kropki] = /^(.*?)(\.\.\.)?$/s.exec(kawalek);
      czesci.push(kropki ? `„${slowa}” i trzy kropki` : `„${slowa}”`);
    }
  }
  return czesci.join(', potem ');
}

// A line of code in words: each string literal as tekstSlowami words its
// text, "\n" as a line end; the code around it as written (the narration
// drops a closing ";" or "{").
const kodSlowami = (kod) => kod.replace(/"((?:[^"\\]|\\.)*)"/g,
                                        (_, tresc) => tekstSlowami(tresc.replace(/\\n/g, '\n')));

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

// Each source's lines, split once.
const wierszeZrodel = new Map();
function kodWiersza(krok) {
  if (!wierszeZrodel.has(krok.plik)) wierszeZrodel.set(krok.plik, przebieg.zrodla[krok.plik].split('\n'));
  return wierszeZrodel.get(krok.plik)[krok.linia - 1].trim();
}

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
  linia: (krok) => `Wiersz ${krok.linia} pliku ${krok.plik}, ${wRamce(krok.stos[0])}: ` +
                   `${kodSlowami(kodWiersza(krok).replace(/\s*[;{]$/, ''))}.`,
  // A closing brace runs nothing of the block it closes.
  koniecBloku: (krok) => `Wiersz ${krok.linia} pliku ${krok.plik}, ${wRamce(krok.stos[0])}: koniec bloku` +
                         `${/^\}\s*catch\b/.test(kodWiersza(krok)) ? ' try' : ''} („${kodWiersza(krok)}”).`,
};

// What the step did to the nodes, in the order the recording gives it.
function zmianyWezlow(krok) {
  let tekst = '';
  const nowe = new Set(krok.zmiany.filter(([bylo]) => !bylo).map(([, jest]) => jest.numer));
  for (const [bylo, jest] of krok.zmiany) {
    if (bylo && jest.stan === 'zywy' && bylo.litera !== jest.litera) {
      tekst += ` Węzeł ${jest.numer} dostaje literę ${litera(jest)}.`;
    }
    // A pointer to a node made in this step is said with the node.
    if (bylo && jest.stan === 'zywy' && bylo.nastepny !== jest.nastepny && !nowe.has(jest.nastepny)) {
      tekst += jest.nastepny === null ? ` Węzeł ${jest.numer} nie wskazuje teraz na żaden węzeł.`
        : ` Węzeł ${jest.numer} wskazuje teraz na węzeł ${jest.nastepny}.`;
    }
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
  if (teraz.length > przedtem.length) tekst += ` Program wypisał ${tekstSlowami(teraz.slice(przedtem.length))}.`;
  return tekst;
}

// ---- The regions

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
// scrolling and what a screen reader had reached in them: made again, they
// left Orca in Firefox reading the chooser again with all its runs.
function zbudujZrodla() {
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

// A frame's item, once for each frame: the steps share their frames.
const tekstyRamek = new WeakMap();
function tekstRamki(ramka) {
  if (!tekstyRamek.has(ramka)) {
    tekstyRamek.set(ramka, ramka.wezel === null ? krotko(ramka) : `${krotko(ramka)}, węzeł ${ramka.wezel}`);
  }
  return tekstyRamek.get(ramka);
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

function opisWezla(wezel, zmieniony) {
  const czesci = [`węzeł ${wezel.numer}`, wezel.miejsce === 'stos' ? 'na stosie' : 'na stercie',
                  wezel.litera === 0 ? 'pusty' : bajt(wezel.litera),
                  wezel.nastepny === null ? 'bez następnego' : `następny: węzeł ${wezel.nastepny}`];
  if (wezel.stan !== 'zywy') czesci.push(wezel.stan === 'zwolniony' ? 'zwolniony' : 'zniszczony');
  if (zmieniony) czesci.push('zmiana w tym kroku');
  return czesci.join(', ');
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

// ---- The drawing: boxes in rows as wide as the region, an arrow from each
// node to its successor, wrapping to the next row. As many rows as the run's
// most nodes take, so that what lies below stays where it is.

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
// The region's width, told by a ResizeObserver: reading it would lay out
// the page in the middle of a step.
let szerokoscRysunku = 600;
let najwiecejWezlow = 0;
// What the drawing holds: its svg element and size, the group of the nodes
// and the mark of the node of this; each node's group (the node's own group,
// whose classes mark it, and its arrow) by number, with the key of what it
// shows; and, when no node was marked as changed, the nodes, the node of
// this and the width.
const narysowane = { svg: null, wymiar: '', grupa: null, znacznik: null, wezly: new Map(), kolejnosc: null,
                     calosc: null };

function nowyRysunek() {
  const rysunek = svg('svg', { 'aria-hidden': 'true', focusable: 'false' });
  narysowane.grupa = svg('g', {});
  // The mark of the node of this, one for the drawing, moved from node to
  // node: after the nodes, over them.
  narysowane.znacznik = svg('text', { class: 'znacznik', visibility: 'hidden' }, '▼ this');
  rysunek.append(narysowane.grupa, narysowane.znacznik);
  el('rysunek').replaceChildren(rysunek);
  return rysunek;
}

// One node's group: its box, letter, number, the marks of a change (shown
// by the class zmieniony), and its arrow.
function rysujWezel(krok, wezel, polozenie) {
  const { numer, miejsce, litera: b, nastepny, stan } = wezel;
  const { x, y } = polozenie.get(numer);
  const calosc = [];
  // A declared node whose block has ended is drawn as a freed one.
  const zwolniony = stan !== 'zywy';
  const grupa = svg('g', { class: ['wezel', miejsce === 'stos' ? 'stosowy' : '', zwolniony ? 'zwolniony' : '']
    .join(' ').replace(/ +/g, ' ').trim() });
  // Changed in this step: a thick outline and a star, not a colour alone.
  grupa.append(svg('rect', { class: 'obrys', x: x - 5, y: y - 5, width: bok + 10, height: bok + 10, rx: 6 }),
               svg('rect', { x, y, width: bok, height: bok, rx: 4 }));
  // The cross under the letter, which stays readable.
  if (zwolniony) {
    grupa.append(svg('line', { class: 'krzyzyk', x1: x, y1: y, x2: x + bok, y2: y + bok }),
                 svg('line', { class: 'krzyzyk', x1: x + bok, y1: y, x2: x, y2: y + bok }));
  }
  // A byte that is no printable character by its value, in a smaller face.
  const znak = znakRysunku(b);
  grupa.append(svg('text', { x: x + bok / 2, y: y + bok / 2, class: b > 0x20 && b < 0x7f ? '' : 'bajt' },
                   b === 0 ? '' : znak),
               svg('text', { class: 'numer', x: x + bok / 2, y: y + bok + 12 },
                   miejsce === 'stos' ? `${numer} stos` : String(numer)),
               svg('text', { class: 'zmiana', x: x + bok + 9, y: y - 3 }, '*'));
  calosc.push(grupa);
  const z = { x: x + bok, y: y + bok / 2 };
  if (nastepny === null) {
    calosc.push(svg('text', { class: 'koniec-listy', x: z.x + 3, y: z.y + 4 }, '∅'));
  } else {
    const cel = polozenie.get(nastepny);
    // The arrow's tip, just before the next node's box; its line ends under
    // its head.
    const grot = { x: cel.x - 1, y: cel.y + bok / 2 };
    const d = cel.y === y ? `M${z.x},${z.y} H${grot.x - 10}`
                          : `M${z.x},${z.y} h${odstep / 2 - 2} V${y + bok + 20} H${cel.x - odstep / 2} ` +
                            `V${grot.y} H${grot.x - 10}`;
    // A pointer from or to memory that is no longer a node's, dashed. Its
    // head is a shape of its own, not a marker: a marker's path changed
    // marks every arrow that uses it for layout again.
    const martwa = zwolniony || wezelNr(krok, nastepny).stan !== 'zywy';
    calosc.push(svg('path', { class: `strzalka${martwa ? ' zwolniona' : ''}`, d }),
                svg('path', { class: 'grot', d: `M${grot.x},${grot.y} l-12.6,-7 v14 z` }));
  }
  return calosc;
}

// Only the nodes whose drawing differs from the step shown before are drawn
// again; the node of this and the nodes changed only change their classes,
// and the mark of this moves; the svg's size is set only when the width
// changes.
function rysuj(krok, zmienione) {
  const szerokosc = Math.max(bok + 20, szerokoscRysunku);
  const naRzad = Math.max(1, Math.floor((szerokosc - odstep) / (bok + odstep)));
  const rzedy = Math.max(1, Math.ceil(najwiecejWezlow / naRzad));
  const ten = krok.stos[0].wezel;
  const calosc = zmienione.size ? null : `${ten} ${szerokosc}`;
  if (calosc !== null && calosc === narysowane.calosc && krok.wezly === narysowane.kolejnosc) return;
  narysowane.calosc = calosc;
  narysowane.kolejnosc = krok.wezly;
  const rysunek = narysowane.svg ?? (narysowane.svg = nowyRysunek());
  const wymiar = `${szerokosc} ${rzedy * wysokoscRzedu}`;
  if (narysowane.wymiar !== wymiar) {
    narysowane.wymiar = wymiar;
    for (const [klucz, wartosc] of Object.entries({ viewBox: `0 0 ${wymiar}`, width: szerokosc,
                                                    height: rzedy * wysokoscRzedu })) {
      rysunek.setAttribute(klucz, wartosc);
    }
  }
  const polozenie = new Map();
  krok.wezly.forEach((wezel, i) => {
    polozenie.set(wezel.numer, { x: odstep + (i % naRzad) * (bok + odstep), y: 22 + Math.floor(i / naRzad) * wysokoscRzedu });
  });
  const obecne = new Set();
  const { grupa } = narysowane;
  let nastepna = grupa.firstElementChild;
  for (const wezel of krok.wezly) {
    const { numer, nastepny } = wezel;
    obecne.add(numer);
    const { x, y } = polozenie.get(numer);
    const cel = nastepny === null ? null : polozenie.get(nastepny);
    const martwy = nastepny !== null && wezelNr(krok, nastepny).stan !== 'zywy';
    const klucz = [x, y, wezel.litera, wezel.stan, wezel.miejsce, nastepny, cel?.x, cel?.y, martwy].join(' ');
    let stary = narysowane.wezly.get(numer);
    if (!stary) {
      stary = { g: svg('g', {}), klucz: '' };
      narysowane.wezly.set(numer, stary);
    }
    if (stary.klucz !== klucz) {
      stary.klucz = klucz;
      stary.g.replaceChildren(...rysujWezel(krok, wezel, polozenie));
    }
    const { classList } = stary.g.firstElementChild;
    classList.toggle('biezacy-wezel', numer === ten);
    classList.toggle('zmieniony', zmienione.has(numer));
    // In the order of the nodes, as a drawing made afresh would have them.
    if (stary.g === nastepna) nastepna = nastepna.nextElementSibling;
    else grupa.insertBefore(stary.g, nastepna);
  }
  for (const [numer, { g }] of narysowane.wezly) {
    if (!obecne.has(numer)) {
      g.remove();
      narysowane.wezly.delete(numer);
    }
  }
  const miejsce = polozenie.get(ten);
  const znacznik = narysowane.znacznik;
  const atrybuty = miejsce ? { x: miejsce.x + bok / 2, y: miejsce.y - 8, visibility: 'visible' } : { visibility: 'hidden' };
  for (const [klucz, wartosc] of Object.entries(atrybuty)) {
    if (znacznik.getAttribute(klucz) !== String(wartosc)) znacznik.setAttribute(klucz, wartosc);
  }
}

// ---- The terminal: exactly the bytes written by this step.

function otworzTerminal() {
  terminal = nowyTerminal({ cols: 80, rows: 7 });
  terminal.open(el('terminal'));
  // The text view below is what a screen reader reads; the terminal is not a
  // stop for the keyboard.
  terminal.textarea.tabIndex = -1;
  dopasuj();
  window.addEventListener('resize', dopasuj);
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
function pokazWyjscie(krok, poprzedni, gotowe) {
  const ile = krok.wyjscie;
  // The bytes that this step wrote, marked.
  el('wyjscie-kroku').classList.toggle('wypisal', ile > (poprzedni?.wyjscie ?? 0));
  if (ile < wypisane) {
    terminal.write('\x1bc');
    wypisane = 0;
  }
  if (ile > wypisane) {
    terminal.write(przebieg.wyjscie.subarray(wypisane, ile), gotowe);
  } else if (gotowe) {
    // Nothing new: the terminal already shows it, once what is queued is.
    terminal.write('', gotowe);
  }
  if (ile !== wypisane) el('wyjscie').textContent = wyjscieDo(ile);
  wypisane = ile;
}

// The boxes above the drawing and the terminal keep one height over the
// whole run, at any width: unseen in the same place, the narration's box
// holds its longest sentences, and the stack at each depth the longest frame
// that the run has there. Until then (the stack's place not yet marked
// measured) the narration's measure holds the sentence shown.
const miejsceStosu = () => el('stos').parentElement;
function zarezerwuj() {
  const dlugie = [...new Set(kroki.map((_, i) => zdanie(i)))].sort((a, b) => b.length - a.length).slice(0, 5);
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

// ---- Moving between steps

// An element's text changed in its text node: a node replaced is laid out
// anew.
function wpisz(element, tekst) {
  const wezel = element.firstChild;
  if (wezel?.nodeType === Node.TEXT_NODE && !wezel.nextSibling) wezel.data = tekst;
  else element.textContent = tekst;
}

// "Krok 47 z 1076": the slider's words and the number beside it.
const krokZ = (n) => `Krok ${n} z ${kroki.length}`;

// Draws step i at once; gotowe, if given, is called once the terminal shows
// its bytes.
let zmienione = new Set();
function idz(i, gotowe) {
  i = Math.max(0, Math.min(kroki.length - 1, i));
  chciany = i;
  const krok = kroki[i];
  const poprzedni = kroki[i - 1];
  poKroku(i);
  biezacy = i;
  // What reads the layout first, before this step has changed it.
  pokazWiersz(krok);
  zmienione = new Set(krok.zmiany.map(([, wezel]) => wezel.numer));
  const tekst = zdanie(i);
  const suwak = el('krok');
  suwak.value = String(i + 1);
  // The step's words are said once, by oglosPozniej: the slider and the
  // number beside it say only which step it is.
  const numer = krokZ(i + 1);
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
  pokazWyjscie(krok, poprzedni, gotowe);
  adresPozniej(odtwarzanie !== null || trzymany ? 250 : 0);
}

// The step's words are announced by a hidden live region, once the steps
// stop changing, so that presses faster than a voice speaks give the newest
// step alone, and nothing while the run plays. The region empties a second
// later: read through the page, the words are Opis kroku's, once.
// (Chromium announces only text that differs from the region's last.)
let ogloszenie;
let czyszczenie;
function oglosPozniej() {
  clearTimeout(ogloszenie);
  ogloszenie = setTimeout(() => {
    const tekst = zdanie(biezacy);
    const region = el('ogloszenie');
    if (region.textContent === tekst) return;
    region.textContent = tekst;
    clearTimeout(czyszczenie);
    czyszczenie = setTimeout(() => {
      region.textContent = '';
    }, 1000);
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
  const adres = adresKroku(biezacy);
  if (location.hash !== adres) history.replaceState(null, '', adres);
}

function adresPozniej(zwloka) {
  clearTimeout(adresCzeka);
  adresCzeka = setTimeout(ustawAdres, zwloka);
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

// Step i, drawn in the next frame with whatever step is wanted by then.
function pokaz(i) {
  chciany = Math.max(0, Math.min(kroki.length - 1, i));
  klatka ??= requestAnimationFrame(() => {
    klatka = null;
    idz(chciany);
  });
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
  // A step wanted of the run before is not drawn in this one.
  cancelAnimationFrame(klatka);
  klatka = null;
  chciany = 0;
  el('krok').max = String(kroki.length);
  el('numer-miara').textContent = krokZ(kroki.length);
  // Until the run is measured, what a step shows sizes its boxes.
  miejsceStosu().classList.remove('zmierzony');
  najwiecejWezlow = Math.max(...kroki.map((krok) => krok.wezly.length));
  wierszeZrodel.clear();
  zbudujZrodla();
  // Opened once the first run's code is laid out, as the page will stand.
  if (!terminal) {
    otworzTerminal();
    obserwujRysunek();
  }
  (window.requestIdleCallback ?? setTimeout)(zarezerwuj);
}

// The drawing's width, told as it changes.
function obserwujRysunek() {
  szerokoscRysunku = el('rysunek').clientWidth || szerokoscRysunku;
  new ResizeObserver(([{ contentRect }]) => {
    const szerokosc = Math.round(contentRect.width);
    if (szerokosc === szerokoscRysunku || !szerokosc) return;
    szerokoscRysunku = szerokosc;
    if (biezacy >= 0) rysuj(kroki[biezacy], zmienione);
  }).observe(el('rysunek'));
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
  if (chciany === kroki.length - 1) pokaz(0);
  el('odtwarzaj').textContent = 'Zatrzymaj';
  // Orca does not say a focused button's new name: the notice says it, and
  // nothing else is said while the run plays.
  el('uwaga').textContent = 'Odtwarzanie: przycisk Zatrzymaj je zatrzymuje.';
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
  ArrowLeft: () => pokaz(chciany - 1),
  ArrowRight: () => idzNaprzod(chciany + 1),
  Home: () => pokaz(0),
  End: () => pokaz(kroki.length - 1),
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
    el('uwaga').textContent = `Nie udało się wczytać pliku ${brak}.`;
    return;
  }
  await zAdresuIdz(() => performance.mark('krok:pierwszy'));
  if (biezacy < 0) return;
  zbudujWybor();
  zbudujPytania();
  const przyciski = {
    poczatek: () => pokaz(0),
    wstecz: () => pokaz(chciany - 1),
    dalej: () => idzNaprzod(chciany + 1),
    koniec: () => pokaz(kroki.length - 1),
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
    pokaz(Number(el('krok').value) - 1);
  });
  document.addEventListener('keydown', obsluzKlawisz);
  document.addEventListener('keyup', () => { trzymany = false; });
  window.addEventListener('hashchange', () => zAdresuIdz());
  window.addEventListener('pagehide', ustawAdres);
}

document.addEventListener('DOMContentLoaded', start);
