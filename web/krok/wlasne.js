// The learner's own sentence: checked, recorded by the recorder's module
// (krok_nagrywacz.js, loaded only when first asked for), and offered in the
// chooser "Przebieg" as a run of its own, named by its address.
'use strict';

const plikNagrywacza = 'krok_nagrywacz.js';

// Why the page does not record this sentence and letter (the bytes of each),
// or null.
function bladZdania(zdanie, litera) {
  const koniecWiersza = (b) => b === 0x0a || b === 0x0d;
  if (litera.length !== 1 || litera[0] === 0 || koniecWiersza(litera[0])) return uwagi.zlaLitera;
  if (zdanie.length === 0) return uwagi.pusteZdanie;
  if (zdanie.length > NAJDLUZSZE_ZDANIE) return uwagi.dlugieZdanie(zdanie.length, NAJDLUZSZE_ZDANIE);
  if (zdanie.includes(0)) return uwagi.zeroWZdaniu;
  if (zdanie.some(koniecWiersza)) return uwagi.wierszWZdaniu;
  return null;
}

// The recorder's module, started once; its WebAssembly's digest is the one
// the build wrote into the page. A file missing or damaged is asked for
// again the next time.
let nagrywacz = null;
function wczytajNagrywacz() {
  if (!nagrywacz) {
    nagrywacz = new Promise((gotowe, zle) => {
      const uszkodzony = () => zle(new BladNagrywania(uwagi.nagrywaczUszkodzony(plikNagrywacza)));
      const skrypt = document.createElement('script');
      skrypt.src = plikNagrywacza;
      skrypt.onload = () => {
        skrypt.remove();
        if (typeof globalThis.nagrywaczKroku !== 'function') {
          uszkodzony();
          return;
        }
        const skroty = JSON.parse(el('skroty')?.textContent ?? '{}');
        globalThis.nagrywaczKroku({ krok: {}, skrot: skroty['krok_nagrywacz.wasm'], uszkodzony }).ready
          .then(gotowe, uszkodzony);
      };
      skrypt.onerror = () => {
        skrypt.remove();
        zle(new BladNagrywania(uwagi.brakPliku(plikNagrywacza)));
      };
      document.head.append(skrypt);
    });
    nagrywacz.catch(() => { nagrywacz = null; });
  }
  return nagrywacz;
}

// A learner's run, by the address's part that names it: its recording, read.
const nagraneWlasne = new Map();

// Run p (a learner's, with its zdanie and litera) recorded and read, as
// { przebieg }, or { uwaga }, the notice that says why it is not.
async function nagrajWlasny(p) {
  try {
    if (!nagraneWlasne.has(p.nazwa)) {
      const modul = await wczytajNagrywacz();
      let nagranie;
      try {
        nagranie = nagrajPrzebieg(modul, p.zdanie, p.litera, p.nazwa);
      } catch (blad) {
        // A run stopped midway leaves the module as it stopped: a fresh one
        // records the next.
        nagrywacz = null;
        throw blad;
      }
      nagraneWlasne.set(p.nazwa, odczytajNagranie(nagranie));
    }
    return { przebieg: nagraneWlasne.get(p.nazwa) };
  } catch (blad) {
    if (blad instanceof BladNagrywania) return { uwaga: blad.message };
    if (!(blad instanceof BladNagrania)) throw blad;
    console.error(blad.message);
    return { uwaga: uwagi.nagrywaczUszkodzony(plikNagrywacza) };
  }
}

// The learner's run of the sentence and the letter (bytes, and a byte), as
// the chooser lists it: named by its address, titled by its sentence, with
// spaces that an option would collapse as no-break spaces.
function wlasnyPrzebieg(zdanie, litera) {
  const nazwa = adresZdania(zdanie, litera);
  const tekst = jakoTekst(zdanie).replace(/^ | $| (?= )|(?<= ) /g, '\u00a0');
  return przebiegi.find((p) => p.nazwa === nazwa) ?? { nazwa, tytul: `Twoje zdanie: „${tekst}”`, zdanie, litera };
}

// A learner's run that opened, listed in the chooser from now on.
function dodajDoWyboru(p) {
  if (!p.zdanie || przebiegi.includes(p)) return;
  przebiegi.push(p);
  const wybory = el('przebieg');
  if (wybory.options.length) wybory.add(new Option(p.tytul, p.nazwa));
}

// The run that an address naming a sentence and a letter (zdanieZAdresu's)
// gives, as przebiegZAdresu gives one: that sentence's, or, where the page
// does not record it, the program's, with the notice that says why.
function przebiegZdania({ zdanie, litera, reszta }) {
  const blad = bladZdania(zdanie, litera);
  if (blad) return { przebieg: przebiegi[0], reszta: '', uwaga: blad };
  return { przebieg: wlasnyPrzebieg(zdanie, litera[0]), reszta };
}
