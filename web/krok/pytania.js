// The lesson's questions ("Pytania"): with the box ticked, a move forward
// onto a step that starts or ends something the learner can foresee first
// asks it, as a group of choices: what a search returns, which node takes a
// letter, which node a list's end frees first. The answer and its reason
// are read from the recording's later steps, never worked out from a model
// of the list.
'use strict';

// A node as a choice: its value and its words.
const wyborWezla = (wezel) => [String(wezel.numer), slowaPytan.wezel(wezel)];

// Two to four choices, the right one among them: the others by pierwszenstwo
// (values), all in the order of kolejne ([value, text], as shown).
function wybierz(kolejne, poprawna, pierwszenstwo) {
  const wartosci = [...new Set([poprawna, ...pierwszenstwo])].filter((w) => kolejne.some(([k]) => k === w)).slice(0, 4);
  return wartosci.length < 2 ? null : kolejne.filter(([w]) => wartosci.includes(w));
}

// Before a destructor called from outside the destructors: which node the
// chain of calls it starts frees first. Asked there, before anything shown
// names the node: by the time it is freed, the steps before have said whose
// destructor just ended. The freeing frame, and the end of the freed node's
// own destructor just before, say why.
function pytanieZwolnienia(przebieg, j, poprzedni) {
  const { kroki } = przebieg;
  const krok = kroki[j];
  if (rodzaj(przebieg, krok) !== 'destruktor') return null;
  // The step that frees it, up to the one back in the caller.
  let zwolniony;
  let k = j;
  for (; k < kroki.length; ++k) {
    zwolniony = kroki[k].zmiany.find(([bylo, jest]) => bylo?.stan === 'zywy' && jest.stan === 'zwolniony')?.[1];
    if (zwolniony || kroki[k].stos.length < krok.stos.length) break;
  }
  if (!zwolniony) return null;
  const [zwalnia, przed] = [kroki[k], kroki[k - 1]];
  const n = zwolniony.numer;
  const zywe = poprzedni.wezly.filter((w) => w.stan === 'zywy');
  const sterta = zywe.filter((w) => w.miejsce === 'sterta').map((w) => String(w.numer));
  const wybory = wybierz(zywe.map(wyborWezla), String(n),
                         [sterta[0], sterta.at(-1), sterta.at(-2), ...zywe.map((w) => String(w.numer))]);
  if (!wybory) return null;
  const [ramka] = zwalnia.stos;
  let dlaczego = destruktor(ramka) && wezelNr(przed, ramka.wezel)?.nastepny === n
    ? slowaPytan.zwalniaNastepny(ramka.wezel, n) : slowaPytan.zwalnia(n, ramka);
  if (przed.zdarzenie === 'powrot' && destruktor(przed.z) && przed.z.wezel === n) {
    dlaczego += slowaPytan.poDestruktorze(n);
  }
  return { tresc: slowaPytan.zwolnienie, wybory, poprawna: String(n), dlaczego };
}

// Before a call from another function on a node with a character for its
// argument: what it returns, when it returns 0 or 1; which node takes the
// character, when the node where its chain of calls ends holds it once the
// call is over. That node's last call is the chain's first return.
function pytanieWywolania(przebieg, j, poprzedni) {
  const { kroki } = przebieg;
  const krok = kroki[j];
  const [ramka] = krok.stos;
  const znak = ramka.argumenty.find((a) => a.znak !== undefined)?.znak;
  if (rodzaj(przebieg, krok) !== 'wywolanie' || ramka.wezel === null || destruktor(ramka) || znak === undefined) return null;
  let pierwszy;
  let koniec;
  for (let k = j + 1; k < kroki.length && !koniec; ++k) {
    if (kroki[k].stos.length < krok.stos.length) koniec = kroki[k];
    else if (!pierwszy && kroki[k].zdarzenie === 'powrot' && kroki[k].z.funkcja === ramka.funkcja) pierwszy = kroki[k];
  }
  pierwszy ??= koniec;
  if (!koniec || koniec.zdarzenie !== 'powrot') return null;
  const numer = pierwszy.z.wezel;
  const ostatni = wezelNr(pierwszy, numer);
  const nazwa = krotko(ramka);

  if (koniec.wartosc === '0' || koniec.wartosc === '1') {
    const powod = ostatni.litera === znak ? slowaPytan.zawiera(numer, znak)
      : ostatni.nastepny === null ? slowaPytan.nikt(numer, znak) : slowaPytan.skonczylo(numer);
    return { tresc: slowaPytan.zwrot(nazwa), wybory: [['0', '0'], ['1', '1']], poprawna: koniec.wartosc,
             dlaczego: slowaPytan.zwraca(powod, nazwa, koniec.wartosc) };
  }
  if (koniec.wartosc !== undefined || wezelNr(koniec, numer)?.litera !== znak) return null;

  // The chain as it was before the call, and whether the node was in it.
  const lancuch = [];
  for (let w = wezelNr(poprzedni, ramka.wezel); w && !lancuch.includes(w); w = wezelNr(poprzedni, w.nastepny)) {
    lancuch.push(w);
  }
  const byl = lancuch.find((w) => w.numer === numer);
  const poprawna = byl ? String(numer) : 'nowy';
  const numery = lancuch.map((w) => String(w.numer));
  const wybory = wybierz([...lancuch.map(wyborWezla), ['nowy', slowaPytan.nowy]], poprawna,
                         ['nowy', numery[0], numery.at(-1), numery.at(-2)]);
  if (!wybory) return null;
  const dlaczego = !byl ? slowaPytan.nowyPrzyjmuje(numer, znak)
    : byl === lancuch[0] ? slowaPytan.pustyPrzyjmuje(numer, znak) : slowaPytan.dalszyPrzyjmuje(numer, znak);
  return { tresc: slowaPytan.przyjecie(znak), wybory, poprawna, dlaczego };
}

// The question asked before step j of the run, or null.
function pytanieKroku(przebieg, j) {
  const poprzedni = przebieg.kroki[j - 1];
  if (!poprzedni) return null;
  return pytanieZwolnienia(przebieg, j, poprzedni) ?? pytanieWywolania(przebieg, j, poprzedni);
}

// The question shown: its step (the recording's, so of one run alone) and
// that step's index, what it asks, whether the run was playing, and where
// the focus was.
let otwarte = null;
// The step whose verdict is shown, the recording's: the same index in
// another run is another step.
let werdyktDla = null;

// The verdict on step krok, said before its words; '' where there is none.
const werdyktKroku = (krok) => (krok === werdyktDla ? `${el('werdykt').textContent} ` : '');

// Keys that come held or in a burst as a question opens were meant for the
// steps before it: each is dropped, with its key's release, until a pause of
// przerwa ms with none; then the question is said again, which the keys'
// echo cut.
const przerwa = 400;
let ostatniKlawisz = -Infinity;
const upuszczone = new Set();
let poUpuszczonych;
function upuscKlawisz(zdarzenie) {
  if (!otwarte || (!zdarzenie.repeat && zdarzenie.timeStamp - ostatniKlawisz >= przerwa)) return;
  ostatniKlawisz = zdarzenie.timeStamp;
  upuszczone.add(zdarzenie.code);
  zdarzenie.preventDefault();
  zdarzenie.stopImmediatePropagation();
  clearTimeout(poUpuszczonych);
  poUpuszczonych = setTimeout(() => {
    if (otwarte) oglos(otwarte.pytanie.tresc);
  }, przerwa);
}

// The question to ask before a move forward onto step i of the run, when the
// box is ticked: the one open, if it is i's, else i's own; or null.
function pytanieNaprzod(przebieg, i) {
  if (!el('pytania').checked) return null;
  return otwarte?.krok === przebieg.kroki[i] ? otwarte.pytanie : pytanieKroku(przebieg, i);
}

// Shows the question before step j of the run, the focus on its first
// choice; gralo says whether the run was playing, to play on once it is
// answered.
function zapytaj(przebieg, j, pytanie, gralo) {
  const krok = przebieg.kroki[j];
  if (otwarte?.krok !== krok) {
    otwarte = { krok, j, pytanie, gralo, fokus: document.activeElement };
    el('pytanie-tresc').textContent = pytanie.tresc;
    el('wybory').replaceChildren(...pytanie.wybory.map(([wartosc, tekst]) => {
      const etykieta = document.createElement('label');
      const pole = document.createElement('input');
      pole.type = 'radio';
      pole.name = 'odpowiedz';
      pole.value = wartosc;
      etykieta.append(pole, tekst);
      return etykieta;
    }));
    el('werdykt').textContent = '';
    el('pytanie').hidden = false;
    ostatniKlawisz = performance.now();
  }
  // The group is where the learner goes next: its legend is read with it.
  el('wybory').querySelector('input').focus();
}

function zamknijPytanie() {
  const wPytaniu = el('pytanie').contains(document.activeElement);
  const { fokus } = otwarte;
  otwarte = null;
  el('pytanie').hidden = true;
  el('wybory').replaceChildren();
  if (wPytaniu) (fokus?.isConnected && fokus !== document.body ? fokus : el('dalej')).focus();
}

// Called for every step shown, the recording's step: a question open is
// left, and a verdict stays only with its own step of its own run.
function poKroku(krok) {
  if (otwarte) zamknijPytanie();
  if (krok !== werdyktDla && el('werdykt').textContent !== '') {
    werdyktDla = null;
    el('werdykt').textContent = '';
  }
}

// The answer's form; odpowiedziano(j, gralo) is called once a choice is
// graded, to show step j and play on if the run was playing.
function zbudujPytania(odpowiedziano) {
  document.addEventListener('keydown', upuscKlawisz, true);
  document.addEventListener('keyup', (zdarzenie) => {
    if (upuszczone.delete(zdarzenie.code)) zdarzenie.preventDefault();
  }, true);
  // Enter answers with the choice it is pressed on: a screen reader's
  // arrows, in its browse mode, move the focus to a choice but do not choose
  // it.
  el('wybory').addEventListener('keydown', (zdarzenie) => {
    if (zdarzenie.key === 'Enter' && zdarzenie.target.type === 'radio') zdarzenie.target.checked = true;
  });
  el('pytanie').addEventListener('submit', (zdarzenie) => {
    zdarzenie.preventDefault();
    const wybrana = el('pytanie').elements.odpowiedz.value;
    if (!wybrana) {
      el('werdykt').textContent = slowaPytan.bezWyboru;
      oglos(slowaPytan.bezWyboru);
      return;
    }
    const { krok, j, pytanie, gralo } = otwarte;
    const [, poprawna] = pytanie.wybory.find(([w]) => w === pytanie.poprawna);
    // Said with the step's words, before them: a live region of its own,
    // empty until now, Firefox leaves out of what Orca hears.
    el('werdykt').textContent = wybrana === pytanie.poprawna ? slowaPytan.dobrze(pytanie.dlaczego)
      : slowaPytan.nie(poprawna, pytanie.dlaczego);
    werdyktDla = krok;
    odpowiedziano(j, gralo);
  });
  el('pytania').addEventListener('change', () => {
    if (!el('pytania').checked && otwarte) zamknijPytanie();
  });
}
