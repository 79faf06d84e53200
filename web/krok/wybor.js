// The lesson's runs (krok_przebiegi.js, the global przebiegi): the chooser
// "Przebieg", each run's file loaded when it is chosen, and the address that
// names the run and the step, #przebieg=<nazwa>&krok=N, or #krok=N alone for
// the program's own run.
'use strict';
/* global przebiegi, el, skrot, otworzPrzebieg, idz */
/* exported przebiegZAdresu, adresKroku, zbudujWybor, przelacz, pokazywany */

const programu = { nazwa: 'program', plik: 'krok_dane.js' };
// The run shown, as krok_przebiegi.js lists it.
let pokazywany = programu;

class BrakPliku extends Error {}

// Each run's file as a script, one at a time: each sets the global nagranie,
// which is taken at its load event, before the next one runs. A run read
// once is kept; one that failed is asked for again the next time.
const przebiegiWczytane = new Map();
let kolejka = Promise.resolve();
function wczytajPrzebieg(plik) {
  if (!przebiegiWczytane.has(plik)) {
    const wczytanie = kolejka.then(() => new Promise((gotowe, zle) => {
      globalThis.nagranie = undefined;
      const skrypt = document.createElement('script');
      skrypt.src = plik;
      skrypt.onload = () => {
        skrypt.remove();
        gotowe(globalThis.nagranie);
      };
      skrypt.onerror = () => {
        skrypt.remove();
        zle(new BrakPliku(plik));
      };
      document.head.append(skrypt);
    }));
    kolejka = wczytanie.catch(() => {});
    const przebieg = wczytanie.then(rozpakujNagranie).then(odczytajNagranie);
    przebieg.catch(() => przebiegiWczytane.delete(plik));
    przebiegiWczytane.set(plik, przebieg);
  }
  return przebiegiWczytane.get(plik);
}

// The address decoded, and the run that it names with the rest of it, the
// step's part, as #krok=N.
function nazwaZAdresu() {
  let napis = location.hash;
  try {
    napis = decodeURIComponent(napis);
  } catch {
    // Not percent-encoding: taken as it stands.
  }
  const dopasowanie = /^#przebieg=([^&]*)(?:&(.*))?$/s.exec(napis);
  if (!dopasowanie) return { nazwa: programu.nazwa, reszta: napis };
  const [, nazwa, reszta] = dopasowanie;
  return { nazwa, reszta: reszta === undefined ? '' : `#${reszta}` };
}

// The program's own run is asked for as the page starts, before the list of
// runs has come: as early as when the page named it in its HTML.
if (nazwaZAdresu().nazwa === programu.nazwa) wczytajPrzebieg(programu.plik);

// The run that the address names, as krok_przebiegi.js lists it, with the
// step's part of the address; a name it does not list gives the program's
// run, from step 1, and a notice.
function przebiegZAdresu() {
  const { nazwa, reszta } = nazwaZAdresu();
  const przebieg = przebiegi.find((p) => p.nazwa === nazwa);
  if (przebieg) return { przebieg, reszta };
  return { przebieg: przebiegi[0], reszta: '',
           uwaga: `Nie ma przebiegu „${skrot(nazwa)}”: pokazuję przebieg programu.` };
}

// The address of step i of the run shown.
function adresKroku(i) {
  return pokazywany.nazwa === programu.nazwa ? `#krok=${i + 1}` : `#przebieg=${pokazywany.nazwa}&krok=${i + 1}`;
}

// Makes run p the one shown, once its file is read, and gives ''; or, the
// file missing or damaged, the notice that names it, the run shown staying;
// or null when a later choice came first.
let wybor = 0;
async function przelacz(p) {
  const moj = ++wybor;
  try {
    const przebieg = await wczytajPrzebieg(p.plik);
    if (moj !== wybor) return null;
    pokazywany = p;
    el('przebieg').value = p.nazwa;
    otworzPrzebieg(przebieg);
    return '';
  } catch (blad) {
    if (moj !== wybor) return null;
    el('przebieg').value = pokazywany.nazwa;
    if (blad instanceof BrakPliku) return `Nie udało się wczytać pliku ${p.plik}.`;
    if (!(blad instanceof BladNagrania)) throw blad;
    console.error(blad.message);
    return `Nagranie w pliku ${p.plik} jest uszkodzone.`;
  }
}

// The chooser, its options the runs in their order; a run chosen opens at
// its step 1.
function zbudujWybor() {
  const wybory = el('przebieg');
  for (const { nazwa, tytul } of przebiegi) wybory.add(new Option(tytul, nazwa));
  wybory.value = pokazywany.nazwa;
  wybory.addEventListener('change', async () => {
    const uwaga = await przelacz(przebiegi.find((p) => p.nazwa === wybory.value));
    if (uwaga === '') idz(0);
    else if (uwaga) el('uwaga').textContent = uwaga;
  });
}
