// The drawing of the chain of nodes: boxes in rows as wide as the region, an
// arrow from each node to its successor, wrapping to the next row. As many
// rows as the run's most nodes take, so that what lies below stays where it
// is.
'use strict';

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
  grupa.append(svg('text', { x: x + bok / 2, y: y + bok / 2, class: drukowalny(b) ? '' : 'bajt' },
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
  // Hidden where no node is this, with no place kept, as a drawing made
  // afresh has it.
  const miejsce = polozenie.get(ten);
  const znacznik = narysowane.znacznik;
  const atrybuty = miejsce ? { x: miejsce.x + bok / 2, y: miejsce.y - 8, visibility: 'visible' }
    : { x: null, y: null, visibility: 'hidden' };
  for (const [klucz, wartosc] of Object.entries(atrybuty)) {
    if (wartosc === null) znacznik.removeAttribute(klucz);
    else if (znacznik.getAttribute(klucz) !== String(wartosc)) znacznik.setAttribute(klucz, wartosc);
  }
}

// A new run: as many rows as its most nodes take.
function rysunekPrzebiegu(kroki) {
  najwiecejWezlow = Math.max(...kroki.map((krok) => krok.wezly.length));
}

// The drawing's width, told as it changes; zmieniona() is called after each
// change, to draw again.
function obserwujRysunek(zmieniona) {
  szerokoscRysunku = el('rysunek').clientWidth || szerokoscRysunku;
  new ResizeObserver(([{ contentRect }]) => {
    const szerokosc = Math.round(contentRect.width);
    if (szerokosc === szerokoscRysunku || !szerokosc) return;
    szerokoscRysunku = szerokosc;
    zmieniona();
  }).observe(el('rysunek'));
}
