// The one reader of the lesson's recording (krok_dane.js; its format is
// docs/nagranie.md): checks it field by field and replays each step's changes
// into the full state of every step. For the lesson, and, under node, for
// the recording's tests.
'use strict';

// A recording that does not have the format's shape; its message names the
// step and the field.
class BladNagrania extends Error {}

const zdarzenia = new Set(['wywolanie', 'powrot', 'linia']);
const miejsca = new Set(['stos', 'sterta']);
const stany = new Set(['zywy', 'zwolniony', 'zniszczony']);
// gdb at build time (web/nagranie/nagraj.py), or the page (krok/nagrywanie.js).
const nagrywacze = new Set(['gdb', 'przegladarka']);

// The recording's object from the global nagranie of krok_dane.js,
// { skrot, tekst }: the JSON text tekst parsed, once its UTF-8 bytes have the
// SHA-256 digest skrot, so that a file changed anywhere is refused whole,
// even where it still parses. Throws BladNagrania. Without crypto.subtle (a
// page served over plain HTTP to another machine) the digest goes unchecked.
async function rozpakujNagranie(zapis) {
  if (typeof zapis?.skrot !== 'string' || typeof zapis.tekst !== 'string') {
    throw new BladNagrania('plik: nie ma skrótu i tekstu nagrania');
  }
  if (globalThis.crypto?.subtle) {
    const skrot = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(zapis.tekst));
    if (zapis.skrot !== `sha256-${btoa(String.fromCharCode(...new Uint8Array(skrot)))}`) {
      throw new BladNagrania('skrot: tekst nagrania nie jest tym, z którego go policzono');
    }
  }
  try {
    return JSON.parse(zapis.tekst);
  } catch {
    throw new BladNagrania('tekst: nie jest JSON-em');
  }
}

// A recording's object (what rozpakujNagranie gives) as
// { nazwa, zrodla, wyjscie, kroki }: nazwa the recording's own name;
// wyjscie the output's bytes, as is each string argument's napis; each step
// with its whole stack (innermost first, each frame naming its function),
// every node in the order the lesson draws them, and the nodes that the step
// made or changed, as [before or undefined, after]. Throws BladNagrania.
function odczytajNagranie(dane) {
  const blad = (gdzie, co) => {
    throw new BladNagrania(`${gdzie}: ${co}`);
  };
  const obiekt = (x) => typeof x === 'object' && x !== null && !Array.isArray(x);
  const calkowita = (x, od, doN = Infinity) => Number.isInteger(x) && x >= od && x <= doN;
  const bajty = (x) => typeof x === 'string' && /^[\0-\xff]*$/.test(x);

  if (!obiekt(dane)) blad('nagranie', 'nie jest obiektem');
  if (dane.wersja !== 4) blad('wersja', `${JSON.stringify(dane.wersja)}, nie 4`);
  if (!nagrywacze.has(dane.nagrywacz)) blad('nagrywacz', `${JSON.stringify(dane.nagrywacz)}: nieznany`);
  if (typeof dane.nazwa !== 'string' || dane.nazwa === '') blad('nazwa', 'brak nazwy');
  if (!obiekt(dane.zrodla) || !Object.values(dane.zrodla).every((t) => typeof t === 'string')) {
    blad('zrodla', 'nie są tekstami plików');
  }
  if (!Array.isArray(dane.funkcje) || !dane.funkcje.every((f) => typeof f === 'string')) {
    blad('funkcje', 'nie są nazwami');
  }
  if (!bajty(dane.wyjscie)) blad('wyjscie', 'nie są bajtami');
  if (!Array.isArray(dane.kroki) || dane.kroki.length === 0) blad('kroki', 'brak kroków');
  // A file's lines as its code box shows them: a final line end starts none.
  const wiersze = Object.fromEntries(Object.entries(dane.zrodla).map(([plik, t]) => [
    plik, t.replace(/\n$/, '').split('\n').length]));

  const wezly = new Map();
  const ramka = (r, gdzie) => {
    if (!obiekt(r) || !calkowita(r.funkcja, 0, dane.funkcje.length - 1)) blad(gdzie, 'funkcja spoza listy');
    if (r.wezel !== null && !wezly.has(r.wezel)) blad(gdzie, `węzeł ${r.wezel} nie istnieje`);
    if (!Array.isArray(r.argumenty)) blad(gdzie, 'brak argumentów');
    for (const a of r.argumenty) {
      const ok = obiekt(a) && typeof a.nazwa === 'string' &&
                 (calkowita(a.znak, 0, 255) || bajty(a.napis) || typeof a.tekst === 'string');
      if (!ok) blad(gdzie, 'argument bez nazwy lub wartości');
    }
    const argumenty = r.argumenty.map((a) => (a.napis === undefined ? a : { ...a, napis: bajtyNapisu(a.napis) }));
    return { funkcja: dane.funkcje[r.funkcja], wezel: r.wezel, argumenty };
  };

  let stos = [];
  let wypisane = 0;
  let kolejnosc;
  const kroki = dane.kroki.map((k, i) => {
    const gdzie = `krok ${i + 1}`;
    if (!obiekt(k) || !zdarzenia.has(k.zdarzenie)) blad(gdzie, 'zdarzenie nieznane');
    if (!(k.plik in wiersze)) blad(`${gdzie}, plik`, `${JSON.stringify(k.plik)} nie jest źródłem`);
    if (!calkowita(k.linia, 1, wiersze[k.plik])) blad(`${gdzie}, linia`, `${k.linia} spoza pliku ${k.plik}`);
    if (!calkowita(k.wyjscie, wypisane, dane.wyjscie.length)) blad(`${gdzie}, wyjscie`, `${k.wyjscie} bajtów`);
    wypisane = k.wyjscie;

    // The nodes first: a frame that enters may run on a node just made.
    const zmiany = [];
    for (const w of k.wezly ?? []) {
      const ok = obiekt(w) && calkowita(w.numer, 1) && miejsca.has(w.miejsce) && calkowita(w.litera, 0, 255) &&
                 (w.nastepny === null || calkowita(w.nastepny, 1)) && stany.has(w.stan) &&
                 (w.nazwa === undefined || typeof w.nazwa === 'string');
      if (!ok) blad(`${gdzie}, wezly`, `węzeł ${JSON.stringify(w?.numer)} źle zapisany`);
      const bylo = wezly.get(w.numer);
      if (bylo && bylo.stan !== 'zywy') blad(`${gdzie}, wezly`, `węzeł ${w.numer} zmieniony po końcu`);
      const jest = { numer: w.numer, miejsce: w.miejsce, nazwa: w.nazwa, litera: w.litera, nastepny: w.nastepny,
                     stan: w.stan };
      wezly.set(w.numer, jest);
      zmiany.push([bylo, jest]);
    }
    for (const [, w] of zmiany) {
      if (w.nastepny !== null && !wezly.has(w.nastepny)) {
        blad(`${gdzie}, wezly`, `następny węzła ${w.numer}, ${w.nastepny}, nie istnieje`);
      }
    }
    // The same order, and the same array, until a node changes.
    if (zmiany.length || !kolejnosc) kolejnosc = wKolejnosci(wezly);

    const zdejmij = k.zdejmij ?? 0;
    if (!calkowita(zdejmij, 0, stos.length)) blad(`${gdzie}, zdejmij`, `${zdejmij} z ${stos.length} ramek`);
    if (k.poloz !== undefined && !Array.isArray(k.poloz)) blad(`${gdzie}, poloz`, 'nie jest listą ramek');
    stos = [...(k.poloz ?? []).map((r, j) => ramka(r, `${gdzie}, poloz ${j + 1}`)).reverse(),
            ...stos.slice(zdejmij)];
    if (stos.length === 0) blad(`${gdzie}, stos`, 'pusty');
    const krok = { zdarzenie: k.zdarzenie, plik: k.plik, linia: k.linia, stos, wyjscie: k.wyjscie, zmiany,
                   wezly: kolejnosc };
    if (k.zdarzenie === 'powrot') {
      krok.z = ramka(k.z, `${gdzie}, z`);
      if (k.wartosc !== undefined && typeof k.wartosc !== 'string') blad(`${gdzie}, wartosc`, 'nie jest tekstem');
      krok.wartosc = k.wartosc;
    }
    return krok;
  });
  return {
    nazwa: dane.nazwa,
    zrodla: dane.zrodla,
    wyjscie: bajtyNapisu(dane.wyjscie),
    kroki,
  };
}

// A string of one character a byte as its bytes.
const bajtyNapisu = (napis) => Uint8Array.from(napis, (znak) => znak.charCodeAt(0));

// Every node, each declared one followed by the chain it heads, then the
// rest by number.
function wKolejnosci(wezly) {
  const kolejne = [];
  const ustawione = new Set();
  const dodaj = (numer) => {
    for (let n = numer; n !== null && !ustawione.has(n); n = wezly.get(n).nastepny) {
      ustawione.add(n);
      kolejne.push(wezly.get(n));
    }
  };
  const numery = [...wezly.keys()].sort((a, b) => a - b);
  for (const n of numery) if (wezly.get(n).miejsce === 'stos') dodaj(n);
  for (const n of numery) dodaj(n);
  return kolejne;
}

if (typeof module === 'object') module.exports = { rozpakujNagranie, odczytajNagranie, BladNagrania };
