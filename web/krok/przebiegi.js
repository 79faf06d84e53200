// The lesson's runs, as krok_przebiegi.js lists them (the global przebiegi):
// each run's file loaded and read when it is chosen, and the chooser
// "Przebieg".
'use strict';

class BrakPliku extends Error {}

// Each run's file as a script, one at a time: each sets the global nagranie,
// which is taken at its load event, before the next one runs. A run read
// once is kept; one that failed is asked for again the next time.
const przebiegiWczytane = new Map();
let kolejkaPlikow = Promise.resolve();
function wczytajPrzebieg(plik) {
  if (!przebiegiWczytane.has(plik)) {
    const wczytanie = kolejkaPlikow.then(() => new Promise((gotowe, zle) => {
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
    kolejkaPlikow = wczytanie.catch(() => {});
    const przebieg = wczytanie.then(rozpakujNagranie).then(odczytajNagranie);
    przebieg.catch(() => przebiegiWczytane.delete(plik));
    przebiegiWczytane.set(plik, przebieg);
  }
  return przebiegiWczytane.get(plik);
}

// The program's own run is asked for as the page starts, before the list of
// runs has come: as early as when the page named it in its HTML. A learner's
// sentence in the address is recorded instead.
if (nazwaZAdresu(location.hash).nazwa === przebiegProgramu && !zdanieZAdresu(location.hash)) wczytajPrzebieg('krok_dane.js');

// Run p's recording, read, as { przebieg }; or, its file missing, damaged or
// holding another run's recording, { uwaga }, the notice that names it; or
// null when a later call came first. A learner's run is recorded here.
let ostatniePrzebiegu = 0;
async function wczytajWybrany(p) {
  const moje = ++ostatniePrzebiegu;
  if (p.zdanie) {
    const nagrany = await nagrajWlasny(p);
    return moje === ostatniePrzebiegu ? nagrany : null;
  }
  try {
    const przebieg = await wczytajPrzebieg(p.plik);
    if (moje !== ostatniePrzebiegu) return null;
    return przebieg.nazwa === p.plik.replace(/\.js$/, '') ? { przebieg } : { uwaga: uwagi.obcy(p.plik, przebieg.nazwa) };
  } catch (blad) {
    if (moje !== ostatniePrzebiegu) return null;
    if (blad instanceof BrakPliku) return { uwaga: uwagi.brakPliku(p.plik) };
    if (!(blad instanceof BladNagrania)) throw blad;
    console.error(blad.message);
    return { uwaga: uwagi.uszkodzony(p.plik) };
  }
}

// The chooser's options, the runs in their order, with the run named nazwa
// chosen; wybrano(run) is called with each run the learner chooses.
function zbudujWybor(nazwa, wybrano) {
  const wybory = el('przebieg');
  for (const { nazwa: n, tytul } of przebiegi) wybory.add(new Option(tytul, n));
  wybory.value = nazwa;
  wybory.addEventListener('change', () => wybrano(przebiegi.find((p) => p.nazwa === wybory.value)));
}
