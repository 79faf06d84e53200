// The lesson "Krok po kroku": plays the program's run as gdb recorded it
// (krok_dane.js, the global nagranie), one step at a time. Every value shown
// comes from the recording; this script only lays it out and words it.
'use strict';

let kroki = [];
let biezacy = -1;
let terminal;
let wypisane = 0;
let odtwarzanie = null;
const el = (id) => document.getElementById(id);

// ---- Words for what the recording holds

// "lista::dodaj(char)" with its argument "'d'" reads "dodaj('d')".
function krotko(ramka) {
  if (!ramka) return '';
  const [funkcja, , argument] = ramka;
  if (funkcja.includes('~')) return 'destruktor';
  const nazwa = funkcja.replace(/^lista::/, '').replace(/\(.*$/, '');
  return `${nazwa}(${argument})`;
}

function gdzie(ramka) {
  return ramka[1] === null ? krotko(ramka) : `${krotko(ramka)} w węźle ${ramka[1]}`;
}

// "in" and "back to" a frame, a destructor's declined.
function wRamce(ramka) {
  return ramka[0].includes('~') ? `w destruktorze węzła ${ramka[1]}` : `w ${gdzie(ramka)}`;
}

function doRamki(ramka) {
  return ramka[0].includes('~') ? `do destruktora węzła ${ramka[1]}` : `do ${gdzie(ramka)}`;
}

function litera(wezel) {
  return wezel[1] === '' ? 'nic' : `'${wezel[1]}'`;
}

function wezelNr(krok, numer) {
  return krok.wezly.find((w) => w[0] === numer);
}

// What the program wrote, said aloud: line ends by name.
function tekstWyjscia(tekst) {
  return tekst.split('\n').map((czesc) => (czesc ? `„${czesc}”` : ''))
    .join(' i koniec wiersza ').replace(/^ i /, '').replace(/ i $/, '').replace(/ {2,}/g, ' ').trim();
}

function zdanie(i) {
  const krok = kroki[i];
  const [ramka, wolajacy] = krok.stos;
  let tekst;
  if (krok.zdarzenie === 'wywolanie' && !wolajacy) {
    tekst = `Program startuje: system woła ${krotko(ramka)}.`;
  } else if (krok.zdarzenie === 'wywolanie') {
    const tenSam = wolajacy[0] === ramka[0] && wolajacy[1] !== null && ramka[1] !== null;
    const jego = tenSam && wezelNr(krok, wolajacy[1]);
    if (ramka[0].includes('~') && wolajacy[0].includes('~')) {
      tekst = `Destruktor węzła ${wolajacy[1]} usuwa następny, węzeł ${ramka[1]}: najpierw woła jego destruktor.`;
    } else if (ramka[0].includes('~')) {
      tekst = `Koniec bloku, w którym żył węzeł ${ramka[1]}: ${krotko(wolajacy)} woła jego destruktor.`;
    } else if (jego) {
      // Why the call recurses, in each function's own terms.
      const nazwa = krotko(ramka).replace(/\(.*/, '');
      tekst = {
        sprawdz: `Węzeł ${wolajacy[1]} zawiera ${litera(jego)}, nie ${ramka[2]}, więc ${krotko(wolajacy)} ` +
                 `pyta węzeł ${ramka[1]}.`,
        wyswietl: `Węzeł ${wolajacy[1]} ma następny, więc ${krotko(wolajacy)} woła wyswietl w węźle ${ramka[1]}.`,
      }[nazwa] ?? `Węzeł ${wolajacy[1]} zawiera ${litera(jego)}, więc ${krotko(wolajacy)} woła ${nazwa} ` +
                  `w węźle ${ramka[1]}.`;
    } else {
      tekst = `Wywołanie: ${gdzie(wolajacy)} woła ${gdzie(ramka)}.`;
    }
  } else if (krok.zdarzenie === 'powrot') {
    const z = krok.z;
    const koniec = krok.wartosc === undefined ? `Koniec wywołania ${gdzie(z)}`
                                              : `Wywołanie ${gdzie(z)} zwraca ${krok.wartosc}`;
    tekst = z[0].includes('~') ? `Destruktor węzła ${z[1]} skończył; powrót ${doRamki(ramka)}.`
                               : `${koniec}; powrót ${doRamki(ramka)}.`;
  } else {
    const kod = nagranie.zrodla[krok.plik].split('\n')[krok.linia - 1].trim();
    tekst = `Wiersz ${krok.linia} pliku ${krok.plik}, ${wRamce(ramka)}: „${kod}”.`;
  }
  for (const numer of krok.przydzielone ?? []) {
    const poprzednik = krok.wezly.find((w) => w[2] === numer);
    tekst += ` Nowy węzeł ${numer} na stercie` +
             (poprzednik ? `, węzeł ${poprzednik[0]} wskazuje na niego.` : '.');
  }
  for (const numer of krok.zwolnione ?? []) {
    tekst += ` Węzeł ${numer} zwolniony: jego pamięć wraca na stertę.`;
  }
  const przedtem = i > 0 ? kroki[i - 1].wyjscie : 0;
  if (krok.wyjscie > przedtem) {
    tekst += ` Program wypisał ${tekstWyjscia(nagranie.wyjscie.slice(przedtem, krok.wyjscie))}.`;
  }
  return tekst;
}

// ---- The regions

function zbudujZrodla() {
  const miejsce = el('zrodla');
  for (const [plik, tresc] of Object.entries(nagranie.zrodla)) {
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
  el('stos').replaceChildren(...krok.stos.map(([funkcja, wezel, argument]) => {
    const pozycja = document.createElement('li');
    pozycja.textContent = [funkcja, argument, wezel === null ? '' : `węzeł ${wezel}`].filter(Boolean).join(', ');
    return pozycja;
  }));
}

function opisWezla([numer, znak, nastepny, zwolniony]) {
  const czesci = [`węzeł ${numer}`, numer === 1 ? 'na stosie' : 'na stercie', znak === '' ? 'pusty' : `'${znak}'`,
                  nastepny === null ? 'bez następnego' : `następny: węzeł ${nastepny}`];
  if (zwolniony) czesci.push('zwolniony');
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
    polozenie.set(wezel[0], { x: odstep + (i % naRzad) * (bok + odstep), y: 22 + Math.floor(i / naRzad) * wysokoscRzedu });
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
  const ten = krok.stos[0]?.[1];
  for (const [numer, znak, nastepny, zwolniony] of krok.wezly) {
    const { x, y } = polozenie.get(numer);
    const grupa = svg('g', { class: ['wezel', numer === 1 ? 'stosowy' : '', zwolniony ? 'zwolniony' : '',
                                     numer === ten ? 'biezacy-wezel' : ''].join(' ').trim() });
    grupa.append(svg('rect', { x, y, width: bok, height: bok, rx: 4 }));
    // The cross under the letter, which stays readable.
    if (zwolniony) {
      grupa.append(svg('line', { class: 'krzyzyk', x1: x, y1: y, x2: x + bok, y2: y + bok }),
                   svg('line', { class: 'krzyzyk', x1: x + bok, y1: y, x2: x, y2: y + bok }));
    }
    grupa.append(svg('text', { x: x + bok / 2, y: y + bok / 2 }, znak === ' ' ? '␣' : znak),
                 svg('text', { class: 'numer', x: x + bok / 2, y: y + bok + 12 }, numer === 1 ? '1 stos' : String(numer)));
    if (numer === ten) grupa.append(svg('text', { class: 'znacznik', x: x + bok / 2, y: y - 8 }, '▼ this'));
    rysunek.append(grupa);
    const z = { x: x + bok, y: y + bok / 2 };
    if (nastepny === null) {
      rysunek.append(svg('text', { class: 'koniec-listy', x: z.x + 3, y: z.y + 4 }, '∅'));
      continue;
    }
    const cel = polozenie.get(nastepny);
    if (!cel) continue;
    const d = cel.y === y ? `M${z.x},${z.y} L${cel.x - 1},${z.y}`
                          : `M${z.x},${z.y} h${odstep / 2 - 2} V${y + bok + 20} H${cel.x - odstep / 2} ` +
                            `V${cel.y + bok / 2} H${cel.x - 1}`;
    rysunek.append(svg('path', { class: `strzalka${zwolniony ? ' zwolniona' : ''}`, d }));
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
    rysuj(kroki[biezacy]);
  });
}

function dopasuj() {
  const ramka = el('terminal');
  const komorka = ramka.querySelector('.xterm-screen').getBoundingClientRect().width / terminal.cols;
  const kolumny = Math.max(20, Math.min(80, Math.floor((ramka.clientWidth - 8) / komorka)));
  if (kolumny !== terminal.cols) terminal.resize(kolumny, terminal.rows);
}

function pokazWyjscie(krok, gotowe) {
  const ile = krok.wyjscie;
  if (ile < wypisane) {
    terminal.reset();
    wypisane = 0;
  }
  if (ile > wypisane) {
    terminal.write(nagranie.wyjscie.slice(wypisane, ile), gotowe);
  } else {
    // Nothing new: the terminal already shows it.
    gotowe?.();
  }
  wypisane = ile;
  el('wyjscie').textContent = nagranie.wyjscie.slice(0, ile);
}

// ---- Moving between steps

function idz(i, gotowe) {
  i = Math.max(0, Math.min(kroki.length - 1, i));
  const krok = kroki[i];
  biezacy = i;
  const tekst = zdanie(i);
  const suwak = el('krok');
  suwak.value = String(i + 1);
  suwak.setAttribute('aria-valuetext', `Krok ${i + 1} z ${kroki.length}: ${tekst}`);
  el('numer').textContent = `Krok ${i + 1} z ${kroki.length}`;
  if (document.readyState === 'complete') el('opis').textContent = tekst;
  else zaPoWczytaniu(i);
  // A notice about the address is of the step it opened.
  el('uwaga').textContent = '';
  pokazWiersz(krok);
  pokazStos(krok);
  pokazWezly(krok);
  rysuj(krok);
  pokazWyjscie(krok, gotowe);
  if (location.hash !== `#krok=${i + 1}`) history.replaceState(null, '', `#krok=${i + 1}`);
}

// The sentence of the step the page opens at, once a screen reader has
// taken the loaded page in: Orca, reading out its summary of a page just
// loaded in Chromium, drops the changes of its live regions until then.
function zaPoWczytaniu(i) {
  window.addEventListener('load', () => setTimeout(() => {
    if (biezacy === i) el('opis').textContent = zdanie(i);
  }, 1000));
}

// #krok=N: the nearest step that exists, said when it is not N.
function zAdresu() {
  const dopasowanie = /^#krok=(.*)$/.exec(location.hash);
  if (!dopasowanie) return { i: 0 };
  let napis = dopasowanie[1];
  try {
    napis = decodeURIComponent(napis);
  } catch {
    // Not percent-encoding: said as it stands.
  }
  const liczba = Number(napis);
  if (napis.trim() === '' || !Number.isFinite(liczba)) {
    return { i: 0, uwaga: `„${napis}” nie jest numerem kroku: pokazuję krok 1.` };
  }
  const n = Math.max(1, Math.min(kroki.length, Math.round(liczba)));
  if (n !== liczba) {
    return { i: n - 1, uwaga: `Nie ma kroku ${napis}: pokazuję najbliższy, krok ${n} z ${kroki.length}.` };
  }
  return { i: n - 1 };
}

function zAdresuIdz() {
  const { i, uwaga } = zAdresu();
  if (i !== biezacy) idz(i);
  el('uwaga').textContent = uwaga ?? '';
}

function zatrzymaj() {
  if (odtwarzanie === null) return;
  clearInterval(odtwarzanie);
  odtwarzanie = null;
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
    else idz(biezacy + 1);
  }, 1000 / Number(el('szybkosc').value));
}

// The next line that main or pokaz runs, over every call between: a line's
// step, or a return that comes back to the start of the next line.
function nastepnyWiersz() {
  const teraz = kroki[biezacy];
  const j = kroki.findIndex((krok, k) => k > biezacy && krok.zdarzenie !== 'wywolanie' &&
                                          /^(main|pokaz)\(\)$/.test(krok.stos[0][0]) &&
                                          (krok.plik !== teraz.plik || krok.linia !== teraz.linia));
  idz(j === -1 ? kroki.length - 1 : j);
}

const klawisze = {
  ArrowLeft: () => idz(biezacy - 1),
  ArrowRight: () => idz(biezacy + 1),
  Home: () => idz(0),
  End: () => idz(kroki.length - 1),
  ' ': odtwarzaj,
};

function obsluzKlawisz(zdarzenie) {
  const akcja = klawisze[zdarzenie.key];
  const cel = zdarzenie.target;
  // A form field keeps its keys; a button or link keeps its Space.
  if (!akcja || zdarzenie.altKey || zdarzenie.ctrlKey || zdarzenie.metaKey ||
      cel.closest?.('input, select, textarea') || (zdarzenie.key === ' ' && cel.closest?.('button, a'))) {
    return;
  }
  zdarzenie.preventDefault();
  if (zdarzenie.key !== ' ') zatrzymaj();
  akcja();
}

function start() {
  if (typeof nagranie !== 'object' || typeof Terminal !== 'function') {
    el('uwaga').textContent = `Nie udało się wczytać pliku ${typeof nagranie !== 'object' ? 'krok_dane.js' : 'xterm.js'}.`;
    return;
  }
  kroki = nagranie.kroki;
  // Frames name their function by its number in the recording's list.
  for (const krok of kroki) {
    for (const ramka of krok.z ? [...krok.stos, krok.z] : krok.stos) ramka[0] = nagranie.funkcje[ramka[0]];
  }
  el('krok').max = String(kroki.length);
  zbudujZrodla();
  otworzTerminal();
  const przyciski = {
    poczatek: () => idz(0),
    wstecz: () => idz(biezacy - 1),
    dalej: () => idz(biezacy + 1),
    koniec: () => idz(kroki.length - 1),
    wiersz: nastepnyWiersz,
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
  window.addEventListener('hashchange', zAdresuIdz);
  const { i, uwaga } = zAdresu();
  idz(i, () => performance.mark('krok:pierwszy'));
  if (uwaga) el('uwaga').textContent = uwaga;
}

document.addEventListener('DOMContentLoaded', start);
