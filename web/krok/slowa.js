// Every word the lesson says of a run: the step's sentence, the stack's and
// the list's items, the step's number and the notices. Pure functions of the
// recording as nagranie.js reads it (docs/nagranie.md), so that node tests
// them without a page.
'use strict';

// The characters a voice would misread, or not say at all, by name: as the
// sentence needs it, who or what (mianownik), whom or what it takes
// (biernik), and of what, after "nie" (dopełniacz).
const MIANOWNIK = 0;
const BIERNIK = 1;
const DOPELNIACZ = 2;
const nazwyZnakow = {
  ' ': ['spacja', 'spację', 'spacji'], '.': ['kropka', 'kropkę', 'kropki'],
  ',': ['przecinek', 'przecinek', 'przecinka'], '!': ['wykrzyknik', 'wykrzyknik', 'wykrzyknika'],
  '?': ['pytajnik', 'pytajnik', 'pytajnika'], ':': ['dwukropek', 'dwukropek', 'dwukropka'],
  ';': ['średnik', 'średnik', 'średnika'], "'": ['apostrof', 'apostrof', 'apostrofu'],
  '"': ['cudzysłów', 'cudzysłów', 'cudzysłowu'], '-': ['minus', 'minus', 'minusa'],
  '(': ['nawias otwierający', 'nawias otwierający', 'nawiasu otwierającego'],
  ')': ['nawias zamykający', 'nawias zamykający', 'nawiasu zamykającego'],
};

// A byte that prints as itself, a letter, digit or mark: ASCII's printable
// bytes but the space.
const drukowalny = (b) => b > 0x20 && b < 0x7f;

// A byte in words, in the case przypadek: named where a voice would misread
// it; else quoted where it prints, and by its value where it does not, alone
// as the lists and calls show it, and as "literę" or "znak" in a sentence.
function bajt(b, przypadek = MIANOWNIK) {
  const znak = String.fromCharCode(b);
  if (nazwyZnakow[znak]) return nazwyZnakow[znak][przypadek];
  const sam = drukowalny(b) ? `'${znak}'` : `0x${b.toString(16).toUpperCase().padStart(2, '0')}`;
  if (przypadek === MIANOWNIK) return sam;
  const slowo = /[A-Za-z]/.test(znak) ? ['literę', 'litery'] : ['znak', 'znaku'];
  return `${slowo[przypadek === BIERNIK ? 0 : 1]} ${sam}`;
}

// A byte as the drawing's box shows it.
function znakRysunku(b) {
  if (b === 0x20) return '␣';
  if (drukowalny(b)) return String.fromCharCode(b);
  return b.toString(16).toUpperCase().padStart(2, '0');
}

// Bytes cut into what a terminal makes of them: each character that UTF-8
// encodes whole, and each byte that encodes none alone, which the terminal
// drops; a character whose bytes have not all come yet is cut off too, from
// od to where its bytes would end.
const utf8 = new TextDecoder('utf-8', { fatal: true });
function znakiBajtow(bajty) {
  const znaki = [];
  for (let od = 0; od < bajty.length;) {
    const b = bajty[od];
    const dlugosc = b < 0x80 ? 1 : b >= 0xc2 && b <= 0xdf ? 2 : b >= 0xe0 && b <= 0xef ? 3 : b >= 0xf0 && b <= 0xf4 ? 4 : 0;
    let znak = null;
    if (dlugosc > 0 && od + dlugosc <= bajty.length) {
      try {
        znak = utf8.decode(bajty.subarray(od, od + dlugosc));
      } catch {
        // Not a character: its first byte alone is dropped.
      }
    } else if (dlugosc > 0 && [...bajty.subarray(od + 1)].every((c) => (c & 0xc0) === 0x80)) {
      znaki.push({ od, do: od + dlugosc, znak: null });
      break;
    }
    znaki.push({ od, do: znak === null ? od + 1 : od + dlugosc, znak });
    od += znak === null ? 1 : dlugosc;
  }
  return znaki;
}

// A character that a screen shows as itself: no control character, no
// format character that reorders or hides text (U+202E, U+200B), no line or
// paragraph separator, no space but the plain one.
const widoczny = (znak) => znak === ' ' || !/[\p{C}\p{Z}]/u.test(znak);

// A byte by its value, as text shows what it cannot: \xc5.
const ukosnikX = (b) => `\\x${b.toString(16).padStart(2, '0')}`;

// Of what znakiBajtow cuts, what text shows as itself: a visible character
// or a line end.
const pokazany = ({ znak }) => znak !== null && (widoczny(znak) || znak === '\n');
// Bytes, cut into znaki, as every place that quotes them shows them: what
// shows as itself, and any other byte by its value. jakoTekst does so for a
// text handed to the program.
const tekstZnakow = (bajty, znaki) => znaki.map((z) => (pokazany(z) ? z.znak
  : [...bajty.subarray(z.od, z.do)].map(ukosnikX).join(''))).join('');
const jakoTekst = (bajty) => tekstZnakow(bajty, znakiBajtow(bajty));

function argument(a) {
  if (a.znak !== undefined) return bajt(a.znak);
  if (a.napis !== undefined) return tekstSlowami(jakoTekst(a.napis));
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

// "zawiera literę 'B'", "jest pusty": what a node holds, in a sentence.
const zawiera = (wezel) => (wezel.litera === 0 ? 'jest pusty' : `zawiera ${bajt(wezel.litera, BIERNIK)}`);

// A count in words, as Polish says it: one, two to four (but twelve to
// fourteen), and the rest; "dwa końce wiersza", "5 spacji", "22 spacje".
function ileSlowami(ile, [jeden, kilka, wiele], liczebniki) {
  if (ile === 1) return jeden;
  const malo = ile % 10 >= 2 && ile % 10 <= 4 && (ile % 100 < 12 || ile % 100 > 14);
  return `${liczebniki[ile] ?? ile} ${malo ? kilka : wiele}`;
}
const konceWiersza = (ile) => ileSlowami(ile, ['koniec wiersza', 'końce wiersza', 'końców wiersza'],
                                         { 2: 'dwa', 3: 'trzy', 4: 'cztery' });
const spacje = (ile) => ileSlowami(ile, ['spację', 'spacje', 'spacji'], { 2: 'dwie', 3: 'trzy', 4: 'cztery' });

// Text in words a voice reads well: what lies between the line ends quoted,
// the line ends and a closing "..." named, a text of spaces alone counted, a
// lone punctuation mark named; the parts joined by ", potem ". No text at
// all is said to be none: quotes around nothing are read as nothing.
function tekstSlowami(tekst) {
  if (tekst === '') return 'pusty napis';
  const czesci = [];
  for (const [, linie, kawalek] of tekst.matchAll(/(\n+)|([^\n]+)/g)) {
    if (linie) {
      czesci.push(konceWiersza(linie.length));
    } else if (/^ +$/.test(kawalek)) {
      czesci.push(spacje(kawalek.length));
    } else if (nazwyZnakow[kawalek]) {
      czesci.push(`znak ${nazwyZnakow[kawalek][MIANOWNIK]}`);
    } else {
      const [, slowa, kropki] = /^(.*?)(\.\.\.)?$/s.exec(kawalek);
      czesci.push(kropki ? `„${slowa}” i trzy kropki` : `„${slowa}”`);
    }
  }
  return czesci.join(', potem ');
}

// A line of code in words: each string literal as tekstSlowami words its
// text, "\n" as a line end; each character literal as the stack and the
// lists say its byte; "!=" in words, which a voice reading through says as
// "!" and then "= nullptr"; the rest as written (the narration drops a
// closing ";" or "{").
const znakiUcieczki = { 0: 0, n: 0x0a, t: 0x09, '\\': 0x5c, "'": 0x27 };
const kodSlowami = (kod) => kod.replace(/"((?:[^"\\]|\\.)*)"|'(\\?.)'| != /g, (_, tresc, znak) => {
  if (tresc !== undefined) return tekstSlowami(tresc.replace(/\\n/g, '\n'));
  if (znak !== undefined) return bajt(znak.length === 2 ? znakiUcieczki[znak[1]] : znak.charCodeAt(0));
  return ' różne od ';
});

// What each run's own caches hold, by the run: a run's values never serve
// another's.
const pamiecPrzebiegu = new WeakMap();
function pamiec(przebieg) {
  if (!pamiecPrzebiegu.has(przebieg)) {
    pamiecPrzebiegu.set(przebieg, { znaki: znakiBajtow(przebieg.wyjscie), wyjscia: new Map(), wiersze: new Map() });
  }
  return pamiecPrzebiegu.get(przebieg);
}

// The output up to ile bytes, as text: each character whose bytes have all
// come, as jakoTekst shows it; made once for each length, which a step asks
// for up to three times and its neighbours again.
function wyjscieDo(przebieg, ile) {
  const { znaki, wyjscia } = pamiec(przebieg);
  if (!wyjscia.has(ile)) wyjscia.set(ile, tekstZnakow(przebieg.wyjscie, znaki.filter((z) => z.do <= ile)));
  return wyjscia.get(ile);
}

// What the program wrote in the step that took its output from od bytes to
// ile, in words: the text the terminal shows as tekstSlowami says it; the
// bytes it shows nothing for, by their values; and the first bytes of a
// character whose rest is still to come.
const slowaBajtow = {
  ukryte: ['którego terminal nie pokazuje', 'których terminal nie pokazuje'],
  poczatek: Array(2).fill('początek znaku, który terminal pokaże, gdy dostanie jego resztę'),
};
function wypisaneSlowami(przebieg, od, ile) {
  const czesci = [];
  for (const z of pamiec(przebieg).znaki) {
    if (z.do <= od || z.od >= ile) continue;
    const rodzaj = z.do > ile ? 'poczatek' : pokazany(z) ? 'tekst' : 'ukryte';
    if (czesci.at(-1)?.rodzaj !== rodzaj || rodzaj === 'poczatek') czesci.push({ rodzaj, tekst: '', bajty: [] });
    // A character that this step ends is said whole, its earlier bytes too.
    if (rodzaj === 'tekst') czesci.at(-1).tekst += z.znak;
    else czesci.at(-1).bajty.push(...przebieg.wyjscie.subarray(Math.max(z.od, od), Math.min(z.do, ile)));
  }
  return czesci.map(({ rodzaj, tekst, bajty }) => {
    if (rodzaj === 'tekst') return tekstSlowami(tekst);
    const [jeden, wiele] = slowaBajtow[rodzaj];
    const wartosci = bajty.map((b) => bajt(b)).join(' ');
    return bajty.length === 1 ? `bajt ${wartosci}, ${jeden}` : `bajty ${wartosci}, ${wiele}`;
  }).join(', potem ');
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
    return `Węzeł ${wolajacy.wezel} ${zawiera(wezelNr(krok, wolajacy.wezel))}, więc ${krotko(wolajacy)} ` +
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
      tekst += jest.litera === 0 ? ` Węzeł ${jest.numer} jest teraz pusty.`
        : ` Węzeł ${jest.numer} dostaje ${bajt(jest.litera, BIERNIK)}.`;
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
  const przedtem = i > 0 ? przebieg.kroki[i - 1].wyjscie : 0;
  if (krok.wyjscie > przedtem) tekst += ` Program wypisał ${wypisaneSlowami(przebieg, przedtem, krok.wyjscie)}.`;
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
  zwolnienie: 'Pytanie: który węzeł zostanie zwolniony jako pierwszy?',
  zwrot: (nazwa) => `Pytanie: co zwróci to wywołanie, ${nazwa}?`,
  przyjecie: (znak) => `Pytanie: który węzeł przyjmie ${bajt(znak, BIERNIK)}?`,
  // A node as a choice names it.
  wezel: (wezel) => `węzeł ${wezel.numer} (${[wezel.litera === 0 ? 'pusty' : bajt(wezel.litera),
                                               wezel.miejsce === 'stos' ? 'na stosie' : ''].filter(Boolean).join(', ')})`,
  nowy: 'nowy węzeł na końcu listy',
  zwalniaNastepny: (ten, n) => `destruktor węzła ${ten} zwalnia swój następny węzeł, ${n}`,
  zwalnia: (n, ramka) => `węzeł ${n} zwalnia ${krotko(ramka)}`,
  poDestruktorze: (n) => `, gdy destruktor węzła ${n} skończył`,
  zawiera: (numer, znak) => `węzeł ${numer} zawiera ${bajt(znak, BIERNIK)}`,
  nikt: (numer, znak) => `żaden węzeł nie zawiera ${bajt(znak, DOPELNIACZ)}, a węzeł ${numer} nie ma następnego`,
  skonczylo: (numer) => `tak skończyło się wywołanie w węźle ${numer}`,
  zwraca: (powod, nazwa, wartosc) => `${powod}, więc ${nazwa} zwraca ${wartosc}`,
  nowyPrzyjmuje: (numer, znak) => `wszystkie węzły były zajęte, więc na końcu listy powstał nowy węzeł ${numer} ` +
                                  `i on przyjmuje ${bajt(znak, BIERNIK)}`,
  pustyPrzyjmuje: (numer, znak) => `węzeł ${numer} był pusty, więc przyjmuje ${bajt(znak, BIERNIK)}`,
  dalszyPrzyjmuje: (numer, znak) => `węzły przed nim były zajęte, a węzeł ${numer} pusty, ` +
                                    `więc przyjmuje ${bajt(znak, BIERNIK)}`,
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
  obcy: (plik, nazwa) => `Plik ${plik} zawiera nagranie innego przebiegu (${przytnij(nazwa)}).`,
  // A learner's own sentence that the page does not record, and why.
  pusteZdanie: 'Wpisz zdanie w polu „Twoje zdanie”: jest puste.',
  dlugieZdanie: (ile, najwiecej) => `Zdanie ma ${ile} bajtów, a może mieć najwyżej ${najwiecej}: skróć je.`,
  zeroWZdaniu: 'Zdanie nie może zawierać bajtu 0: w C++ to on kończy napis.',
  wierszWZdaniu: 'Zdanie musi się zmieścić w jednym wierszu: bez znaku nowego wiersza.',
  zlaLitera: 'Szukana litera to jeden bajt, różny od 0 i od znaku nowego wiersza: na przykład n.',
  nagrywaczUszkodzony: (plik) => `Plik ${plik} jest uszkodzony: nie mogę nagrać własnego zdania.`,
  // Orca does not say a focused button's new name: the notice says it.
  odtwarzanie: 'Odtwarzanie: przycisk Zatrzymaj je zatrzymuje.',
};
