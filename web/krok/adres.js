// The lesson's address: #przebieg=<nazwa>&krok=N names a run and its step,
// #krok=N alone a step of the program's own run, and
// #zdanie=<bytes>&litera=<byte>&krok=N a learner's own sentence, which the
// page records again on open. Read and written here as strings alone; the
// player applies them.
'use strict';

// The program's own run, whose address names no run.
const przebiegProgramu = 'program';

// A part of the address percent-decoded, or as it stands where it is no
// percent-encoding.
function odkodowany(napis) {
  try {
    return decodeURIComponent(napis);
  } catch {
    return napis;
  }
}

// The address hash (location.hash) decoded: the run it names and the rest of
// it, the step's part, as #krok=N.
function nazwaZAdresu(hash) {
  const napis = odkodowany(hash);
  const dopasowanie = /^#przebieg=([^&]*)(?:&(.*))?$/s.exec(napis);
  if (!dopasowanie) return { nazwa: przebiegProgramu, reszta: napis };
  const [, nazwa, reszta] = dopasowanie;
  return { nazwa, reszta: reszta === undefined ? '' : `#${reszta}` };
}

// The run that the address hash names, from the list of runs (each with its
// nazwa), with the step's part of the address; a name the list lacks gives
// its first run, the program's, from step 1, and a notice.
function przebiegZAdresu(hash, lista) {
  const { nazwa, reszta } = nazwaZAdresu(hash);
  const przebieg = lista.find((p) => p.nazwa === nazwa);
  if (przebieg) return { przebieg, reszta };
  return { przebieg: lista[0], reszta: '', uwaga: uwagi.brakPrzebiegu(nazwa) };
}

// The step's part of the address, decoded, napis, in a run of ile steps, as
// the step's index i (from 0) and a notice if napis did not name it:
// #krok=N, N in plain decimal digits, gives step N, or the nearest that
// exists, said. Anything else opens step 1 and says so, but no address at all.
function krokZAdresu(napis, ile) {
  if (napis === '') return { i: 0 };
  const dopasowanie = /^#krok=(.*)$/s.exec(napis);
  if (!dopasowanie) return { i: 0, uwaga: uwagi.nieKrok(napis) };
  const [, numer] = dopasowanie;
  if (!/^[0-9]+$/.test(numer)) return { i: 0, uwaga: uwagi.nieNumer(numer) };
  // As many digits as given: no number is too long to compare.
  const n = BigInt(numer);
  const najblizszy = n < 1n ? 1 : n > BigInt(ile) ? ile : Number(n);
  if (BigInt(najblizszy) !== n) return { i: najblizszy - 1, uwaga: uwagi.brakKroku(numer, najblizszy, ile) };
  return { i: najblizszy - 1 };
}

// The address of step i (from 0) of the run named nazwa; a learner's run is
// named by its address's own part (adresZdania).
function adresKroku(nazwa, i) {
  if (nazwa === przebiegProgramu) return `#krok=${i + 1}`;
  return nazwa.startsWith('zdanie=') ? `#${nazwa}&krok=${i + 1}` : `#przebieg=${nazwa}&krok=${i + 1}`;
}

// Bytes percent-encoded, each but the unreserved ASCII ones as %XX; and back,
// where any character not so encoded stands for its UTF-8 bytes.
const procentowo = (bajty) => Array.from(bajty, (b) => (/[A-Za-z0-9._~-]/.test(String.fromCharCode(b))
  ? String.fromCharCode(b) : `%${b.toString(16).toUpperCase().padStart(2, '0')}`)).join('');
function zProcentow(napis) {
  const bajty = [];
  for (const [, kod, znak] of napis.matchAll(/%([0-9A-Fa-f]{2})|([^]?)/gu)) {
    if (kod) bajty.push(parseInt(kod, 16));
    else if (znak) bajty.push(...new TextEncoder().encode(znak));
  }
  return Uint8Array.from(bajty);
}

// The address's part that names a learner's sentence and letter.
const adresZdania = (zdanie, litera) => `zdanie=${procentowo(zdanie)}&litera=${procentowo([litera])}`;

// A learner's sentence and letter that the address hash names, as the bytes
// of each and the step's part of the address; null where it names none.
function zdanieZAdresu(hash) {
  const dopasowanie = /^#zdanie=([^&]*)&litera=([^&]*)(?:&(.*))?$/s.exec(hash);
  if (!dopasowanie) return null;
  const [, zdanie, litera, reszta] = dopasowanie;
  return { zdanie: zProcentow(zdanie), litera: zProcentow(litera), reszta: reszta === undefined ? '' : odkodowany(`#${reszta}`) };
}
