// Every word the lesson says of a run: the step's sentence, the stack's and
// the list's items, the step's number and the notices. Pure functions of the
// recording as nagranie.js reads it (docs/nagranie.md), so that node tests
// them without a page.
'use strict';

// The characters a voice would misread, or not say at all, by name.
const nazwyZnakow = {
  ' ': 'spacja', '.': 'kropka', ',': 'przecinek', '!': 'wykrzyknik', '?': 'pytajnik', ':': 'dwukropek',
  ';': 'średnik', "'": 'apostrof', '"': 'cudzysłów', '-': 'minus', '(': 'nawias otwierający',
  ')': 'nawias zamykający',
};

// A byte that prints as itself, a letter, digit or mark: ASCII's printable
// bytes but the space.
const drukowalny = (b) => b > 0x20 && b < 0x7f;

// A byte in words, as the narration and the lists say it.
function bajt(b) {
  const znak = String.fromCharCode(b);
  if (nazwyZnakow[znak]) return nazwyZnakow[znak];
  if (drukowalny(b)) return `'${znak}'`;
  return `0x${b.toString(16).toUpperCase().padStart(2, '0')}`;
}

// A byte as the drawing's box shows it.
function znakRysunku(b) {
  if (b === 0x20) return '␣';
  if (drukowalny(b)) return String.fromCharCode(b);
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
// The step's node numbered numer, or undefined.
const wezelNr = (krok, numer) => krok.wezly.find((w) => w.numer === numer);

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

// "koniec wiersza", "dwa końce wiersza", "pięć końców wiersza".
function konceWiersza(ile) {
  if (ile === 1) return 'koniec wiersza';
  const slowo = { 2: 'dwa', 3: 'trzy', 4: 'cztery' }[ile] ?? String(ile);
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

// What each run's own caches hold, by the run: a run's values never serve
// another's.
const pamiecPrzebiegu = new WeakMap();
function pamiec(przebieg) {
  if (!pamiecPrzebiegu.has(przebieg)) pamiecPrzebiegu.set(przebieg, { wyjscia: new Map(), wiersze: new Map() });
  return pamiecPrzebiegu.get(przebieg);
}

// The output up to ile bytes, as text: decoded once for each length, which a
// step asks for up to three times and its neighbours again.
function wyjscieDo(przebieg, ile) {
  const { wyjscia } = pamiec(przebieg);
  if (!wyjscia.has(ile)) wyjscia.set(ile, tekstBajtow(przebieg.wyjscie.subarray(0, ile)));
  return wyjscia.get(ile);
}

// The step's line of code, trimmed; each source split once.
function kodWiersza(przebieg, krok) {
  const { wiersze } = pamiec(przebieg);
  if (!wiersze.has(krok.plik)) wiersze.set(krok.plik, przebieg.zrodla[krok.plik].split('\n'));
  return wiersze.get(krok.plik)[krok.linia - 1].trim();
}

// What kind of step it is, by the recording's event and frames alone; each
// kind's words are in zdania.
function rodzaj(przebieg, krok) {
  const [ramka, wolajacy] = krok.stos;
  if (krok.zdarzenie === 'powrot') return destruktor(krok.z) ? 'koniecDestruktora' : 'powrot';
  if (krok.zdarzenie === 'linia') return /^\}/.test(kodWiersza(przebieg, krok)) ? 'koniecBloku' : 'linia';
  if (!wolajacy) return 'start';
  if (destruktor(ramka)) return destruktor(wolajacy) ? 'destruktorNastepnego' : 'destruktor';
  const rekurencja = wolajacy.funkcja === ramka.funkcja && wolajacy.wezel !== null && ramka.wezel !== null &&
                     wezelNr(krok, wolajacy.wezel);
  return rekurencja ? 'rekurencja' : 'wywolanie';
}

const zdania = {
  start: (p, { stos: [ramka] }) => `Program startuje: system woła ${krotko(ramka)}.`,
  wywolanie: (p, { stos: [ramka, wolajacy] }) => `Wywołanie: ${gdzie(wolajacy)} woła ${gdzie(ramka)}.`,
  rekurencja: (p, krok) => {
    const [ramka, wolajacy] = krok.stos;
    return `Węzeł ${wolajacy.wezel} zawiera ${litera(wezelNr(krok, wolajacy.wezel))}, więc ${krotko(wolajacy)} ` +
           `woła ${nazwaFunkcji(ramka)} w węźle ${ramka.wezel}.`;
  },
  destruktor: (p, { stos: [ramka, wolajacy] }) =>
    `Koniec bloku, w którym żył węzeł ${ramka.wezel}: ${krotko(wolajacy)} woła jego destruktor.`,
  destruktorNastepnego: (p, { stos: [ramka, wolajacy] }) =>
    `Destruktor węzła ${wolajacy.wezel} usuwa następny, węzeł ${ramka.wezel}: najpierw woła jego destruktor.`,
  powrot: (p, { z, wartosc, stos: [ramka] }) =>
    `${wartosc === undefined ? `Koniec wywołania ${gdzie(z)}` : `Wywołanie ${gdzie(z)} zwraca ${wartosc}`}; ` +
    `powrót ${doRamki(ramka)}.`,
  koniecDestruktora: (p, { z, stos: [ramka] }) => `Destruktor węzła ${z.wezel} skończył; powrót ${doRamki(ramka)}.`,
  linia: (p, krok) => `Wiersz ${krok.linia} pliku ${krok.plik}, ${wRamce(krok.stos[0])}: ` +
                      `${kodSlowami(kodWiersza(p, krok).replace(/\s*[;{]$/, ''))}.`,
  // A closing brace runs nothing of the block it closes.
  koniecBloku: (p, krok) => `Wiersz ${krok.linia} pliku ${krok.plik}, ${wRamce(krok.stos[0])}: koniec bloku` +
                            `${/^\}\s*catch\b/.test(kodWiersza(p, krok)) ? ' try' : ''} („${kodWiersza(p, krok)}”).`,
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

// The sentence of step i (from 0) of the run: what kind of step, what it did
// to the nodes, and what it wrote.
function zdanie(przebieg, i) {
  const krok = przebieg.kroki[i];
  let tekst = zdania[rodzaj(przebieg, krok)](przebieg, krok) + zmianyWezlow(krok);
  const przedtem = wyjscieDo(przebieg, i > 0 ? przebieg.kroki[i - 1].wyjscie : 0);
  const teraz = wyjscieDo(przebieg, krok.wyjscie);
  if (teraz.length > przedtem.length) tekst += ` Program wypisał ${tekstSlowami(teraz.slice(przedtem.length))}.`;
  return tekst;
}

// A frame's item in the stack, once for each frame: the steps share their
// frames.
const tekstyRamek = new WeakMap();
function tekstRamki(ramka) {
  if (!tekstyRamek.has(ramka)) {
    tekstyRamek.set(ramka, ramka.wezel === null ? krotko(ramka) : `${krotko(ramka)}, węzeł ${ramka.wezel}`);
  }
  return tekstyRamek.get(ramka);
}

// A node's item in the list read by screen readers.
function opisWezla(wezel, zmieniony) {
  const czesci = [`węzeł ${wezel.numer}`, wezel.miejsce === 'stos' ? 'na stosie' : 'na stercie',
                  wezel.litera === 0 ? 'pusty' : bajt(wezel.litera),
                  wezel.nastepny === null ? 'bez następnego' : `następny: węzeł ${wezel.nastepny}`];
  if (wezel.stan !== 'zywy') czesci.push(wezel.stan === 'zwolniony' ? 'zwolniony' : 'zniszczony');
  if (zmieniony) czesci.push('zmiana w tym kroku');
  return czesci.join(', ');
}

// "Krok 47 z 1076": the slider's words and the number beside it.
const krokZ = (n, ile) => `Krok ${n} z ${ile}`;

// What an address gave, as a notice quotes it: 80 characters at most.
function przytnij(tekst) {
  const znaki = [...tekst];
  return znaki.length > 80 ? `${znaki.slice(0, 79).join('')}…` : tekst;
}

// The questions' words: what each asks, its choices, why the answer is
// right, and the verdict.
const slowaPytan = {
  zwolnienie: 'Pytanie: który węzeł zostanie zwolniony teraz?',
  zwrot: (nazwa) => `Pytanie: co zwróci to wywołanie, ${nazwa}?`,
  przyjecie: (znak) => `Pytanie: który węzeł przyjmie ${drukowalny(znak) ? 'literę' : 'znak'} ${bajt(znak)}?`,
  // A node as a choice names it.
  wezel: (wezel) => `węzeł ${wezel.numer} (${[wezel.litera === 0 ? 'pusty' : bajt(wezel.litera),
                                               wezel.miejsce === 'stos' ? 'na stosie' : ''].filter(Boolean).join(', ')})`,
  nowy: 'nowy węzeł na końcu listy',
  zwalniaNastepny: (ten, n) => `destruktor węzła ${ten} zwalnia swój następny węzeł, ${n}`,
  zwalnia: (n, ramka) => `węzeł ${n} zwalnia ${krotko(ramka)}`,
  poDestruktorze: (n) => `, gdy destruktor węzła ${n} skończył`,
  zawiera: (numer, znak) => `węzeł ${numer} zawiera ${bajt(znak)}`,
  nikt: (numer, znak) => `żaden węzeł nie zawiera ${bajt(znak)}, a węzeł ${numer} nie ma następnego`,
  skonczylo: (numer) => `tak skończyło się wywołanie w węźle ${numer}`,
  zwraca: (powod, nazwa, wartosc) => `${powod}, więc ${nazwa} zwraca ${wartosc}`,
  nowyPrzyjmuje: (numer, znak) => `wszystkie węzły były zajęte, więc na końcu listy powstał nowy węzeł ${numer} ` +
                                  `i on przyjmuje ${bajt(znak)}`,
  pustyPrzyjmuje: (numer, znak) => `węzeł ${numer} był pusty, więc przyjmuje ${bajt(znak)}`,
  dalszyPrzyjmuje: (numer, znak) => `węzły przed nim były zajęte, a węzeł ${numer} pusty, więc przyjmuje ${bajt(znak)}`,
  dobrze: (dlaczego) => `Dobrze: ${dlaczego}.`,
  nie: (poprawna, dlaczego) => `Nie, to ${poprawna}: ${dlaczego}.`,
  bezWyboru: 'Wybierz jedną z odpowiedzi.',
};

// The notices, each of one thing that went wrong or is going on.
const uwagi = {
  nieKrok: (adres) => `Adres „${przytnij(adres)}” nie wskazuje kroku: pokazuję krok 1.`,
  nieNumer: (numer) => `„${przytnij(numer)}” nie jest numerem kroku: pokazuję krok 1.`,
  brakKroku: (numer, najblizszy, ile) =>
    `Nie ma kroku ${przytnij(numer)}: pokazuję najbliższy, krok ${najblizszy} z ${ile}.`,
  brakPrzebiegu: (nazwa) => `Nie ma przebiegu „${przytnij(nazwa)}”: pokazuję przebieg programu.`,
  brakPliku: (plik) => `Nie udało się wczytać pliku ${plik}.`,
  uszkodzony: (plik) => `Nagranie w pliku ${plik} jest uszkodzone.`,
  // Orca does not say a focused button's new name: the notice says it.
  odtwarzanie: 'Odtwarzanie: przycisk Zatrzymaj je zatrzymuje.',
};
