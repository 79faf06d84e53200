// A learner's own run, recorded in the page by the program itself: the
// recorder's module (krok_nagrywacz.js, web/nagrywacz/) is the program's
// sources compiled with hooks where the compiler's line table puts their
// lines, and this turns what those hooks report into a recording of the
// same format, and by the same rules, as the one gdb makes (docs/nagranie.md).
'use strict';

// A run that cannot be recorded: too long, or one that the recording cannot
// show; its message says why, in Polish.
class BladNagrywania extends Error {}

// The longest sentence the page takes, in bytes, and the most steps a run may
// take: a 64-byte sentence takes up to some 9,400, and a run that loops past
// the limit is stopped rather than left to hang the page.
const NAJDLUZSZE_ZDANIE = 64;
const NAJWIECEJ_KROKOW = 20000;

// The text between a C++ string literal's quotes for these bytes, as the
// build's copies of main.cpp write it: each character that shows as itself
// as it is, a quote and a backslash escaped, any other byte in octal (among
// them those of a character that prints as nothing or reorders the text).
function literalNapisu(bajty) {
  const osemkowo = (od, doN) => Array.from(bajty.subarray(od, doN), (b) => `\\${b.toString(8).padStart(3, '0')}`).join('');
  return znakiBajtow(bajty).map(({ od, do: doN, znak }) => {
    if (znak === '"' || znak === '\\') return `\\${znak}`;
    return znak !== null && widoczny(znak) ? znak : osemkowo(od, doN);
  }).join('');
}

// A C++ character literal of one byte.
function literalZnaku(bajt) {
  if (bajt === 0x27 || bajt === 0x5c) return `'\\${String.fromCharCode(bajt)}'`;
  if (bajt >= 0x20 && bajt < 0x7f) return `'${String.fromCharCode(bajt)}'`;
  return `'\\${bajt.toString(8).padStart(3, '0')}'`;
}

// main.cpp as the run had it: the template's text with the sentence and the
// letter in their places.
function mainZSzablonu(szablon, zdanie, litera) {
  return szablon.map((czesc) => {
    if (typeof czesc === 'string') return czesc;
    if (czesc.zdanie) return `"${literalNapisu(zdanie)}"`;
    return czesc.litera === 'znak' ? literalZnaku(litera) : literalNapisu(Uint8Array.of(litera));
  }).join('');
}

// One run of modul (the recorder's module, once it has started) for the
// sentence (bytes, no 0) and the letter (a byte): its recording's object,
// named nazwa. Throws BladNagrywania, and past najwiecej steps stops the run
// midway, which leaves the module unfit for another.
function nagrajPrzebieg(modul, zdanie, litera, nazwa, najwiecej = NAJWIECEJ_KROKOW) {
  const mapa = modul.mapa;
  const pamiec = () => modul.HEAPU8;
  const kroki = [];
  const wyjscie = [];
  const funkcje = [];
  const stos = [];          // the calls now, outermost first
  let zapisany = [];        // the calls as the last step left them
  const wezly = [];
  const podAdresem = new Map();   // address -> the node made there last
  let zwrot = null;         // the call that just returned: z and wartosc

  const numer = (adres) => {
    const wezel = podAdresem.get(adres);
    if (!wezel) throw new BladNagrywania(`Nie udało się nagrać zdania: pod adresem 0x${adres.toString(16)} nie ma węzła.`);
    return wezel.opis.numer;
  };
  const opisRamki = (r) => {
    const { nazwa: funkcja } = mapa.funkcje[r.funkcja];
    if (!funkcje.includes(funkcja)) funkcje.push(funkcja);
    r.opis = { funkcja: funkcje.indexOf(funkcja), wezel: r.ten ? numer(r.ten) : null, argumenty: r.argumenty };
    return r.opis;
  };
  const odczytaj = () => {
    const bajty = pamiec();
    const slowo = (adres) => (bajty[adres] | bajty[adres + 1] << 8 | bajty[adres + 2] << 16 | bajty[adres + 3] << 24) >>> 0;
    for (const w of wezly) {
      if (w.opis.stan !== 'zywy') continue;
      const nastepna = slowo(w.adres + mapa.pola.nastepna);
      w.opis.litera = bajty[w.adres + mapa.pola.litera];
      w.opis.nastepny = nastepna ? numer(nastepna) : null;
    }
  };
  const zmienione = () => wezly.filter((w) => {
    const teraz = JSON.stringify(w.opis);
    if (teraz === w.zapisany) return false;
    w.zapisany = teraz;
    return true;
  }).map((w) => ({ ...w.opis }));

  // A step: a stop before the line linia of the call r.
  const zapiszKrok = (r, plik, linia) => {
    if (kroki.length === najwiecej) {
      throw new BladNagrywania(`Przebieg przekroczył ${najwiecej} kroków, więc go przerwałem: nic nie nagrałem.`);
    }
    let wspolne = 0;
    while (wspolne < zapisany.length && wspolne < stos.length && zapisany[wspolne] === stos[wspolne]) wspolne++;
    const zdejmij = zapisany.length - wspolne;
    const poloz = stos.slice(wspolne).map(opisRamki);
    zapisany = stos.slice();
    odczytaj();
    const powrot = r.powrot;
    r.powrot = null;
    const krok = { zdarzenie: powrot ? 'powrot' : poloz.length ? 'wywolanie' : 'linia', plik: mapa.pliki[plik], linia };
    if (zdejmij) krok.zdejmij = zdejmij;
    if (poloz.length) krok.poloz = poloz;
    if (powrot) Object.assign(krok, powrot);
    const zmiany = zmienione();
    if (zmiany.length) krok.wezly = zmiany;
    krok.wyjscie = wyjscie.length;
    kroki.push(krok);
  };

  const zaczepy = {
    wejdz(funkcja, ten) {
      stos.push({ funkcja, ten: ten >>> 0, argumenty: [], linia: 0, powrot: null });
    },
    znak(nr, bajt) {
      const r = stos.at(-1);
      r.argumenty.push({ nazwa: mapa.funkcje[r.funkcja].argumenty[nr], znak: bajt & 0xff });
    },
    napis(nr, adres) {
      const r = stos.at(-1);
      const bajty = pamiec();
      let koniec = adres >>> 0;
      while (bajty[koniec] !== 0) koniec++;
      const napis = String.fromCharCode(...bajty.subarray(adres >>> 0, koniec));
      r.argumenty.push({ nazwa: mapa.funkcje[r.funkcja].argumenty[nr], napis });
    },
    linia(plik, linia) {
      const r = stos.at(-1);
      if (linia === r.linia && !r.powrot) return;
      r.linia = linia;
      zapiszKrok(r, plik, linia);
    },
    powrot() {
      stos.at(-1).powrot = zwrot;
      zwrot = null;
    },
    wyjdz(wartosc) {
      const r = stos.pop();
      zwrot = { z: r.opis };
      if (mapa.funkcje[r.funkcja].wartosc) zwrot.wartosc = String(wartosc);
    },
    nowy(adres, zmienna) {
      const opis = { numer: wezly.length + 1, miejsce: zmienna < 0 ? 'sterta' : 'stos' };
      if (zmienna >= 0) opis.nazwa = mapa.zmienne[zmienna];
      Object.assign(opis, { litera: 0, nastepny: null, stan: 'zywy' });
      const wezel = { opis, adres: adres >>> 0, zapisany: null };
      wezly.push(wezel);
      podAdresem.set(wezel.adres, wezel);
    },
    koniec(adres) {
      const w = podAdresem.get(adres >>> 0);
      if (w?.opis.miejsce === 'stos' && w.opis.stan === 'zywy') w.opis.stan = 'zniszczony';
    },
    zwolnij(adres) {
      const w = podAdresem.get(adres >>> 0);
      if (w?.opis.stan === 'zywy') w.opis.stan = 'zwolniony';
    },
  };

  const bufor = modul._krok_bufor_zdania();
  pamiec().set(zdanie, bufor);
  pamiec()[bufor + zdanie.length] = 0;
  modul._krok_ustaw_litere(litera);
  Object.assign(modul.krok, zaczepy);
  modul.stdout = modul.stderr = (bajt) => wyjscie.push(bajt);
  modul._main();
  return {
    wersja: 4,
    nagrywacz: 'przegladarka',
    nazwa,
    zrodla: { 'main.cpp': mainZSzablonu(mapa.szablon, zdanie, litera), 'lista.cpp': mapa.lista },
    funkcje,
    wyjscie: String.fromCharCode(...wyjscie),
    kroki,
  };
}
