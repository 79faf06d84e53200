// Writes into the assembled page's index.html the Subresource Integrity hash
// of each script that strona.js loads, so that a browser refuses a file that
// is not the one built; and, for a page opened from disk, where no browser
// checks integrity, the SHA-256 of the program's WebAssembly, which its own
// script checks: node skroty.js <folder>.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const folder = process.argv[2];
const skroty = {};
for (const plik of ['tekst_terminala.js', 'xterm.js', 'pokaz_listy.js']) {
  const tresc = fs.readFileSync(path.join(folder, plik));
  skroty[plik] = `sha384-${crypto.createHash('sha384').update(tresc).digest('base64')}`;
}
// The WebAssembly inside the program's script as base64; the benchmark's
// stand-in for the program has none.
const wasm = /base64,([A-Za-z0-9+/=]+)/.exec(fs.readFileSync(path.join(folder, 'pokaz_listy.js'), 'latin1'));
if (wasm) {
  skroty['pokaz_listy.wasm'] = `sha256-${crypto.createHash('sha256').update(Buffer.from(wasm[1], 'base64')).digest('base64')}`;
}
// The lesson's recorder, loaded when a learner records a sentence, checks
// its WebAssembly against the digest in the lesson's page.
const lekcja = path.join(folder, 'krok.html');
const nagrywacz = path.join(folder, 'krok_nagrywacz.js');
if (fs.existsSync(lekcja) && fs.existsSync(nagrywacz)) {
  const [, base64] = /base64,([A-Za-z0-9+/=]+)/.exec(fs.readFileSync(nagrywacz, 'latin1'));
  const jego = { 'krok_nagrywacz.wasm': `sha256-${crypto.createHash('sha256').update(Buffer.from(base64, 'base64')).digest('base64')}` };
  const krok = '<script src="krok.js"></script>';
  const tresc = fs.readFileSync(lekcja, 'utf8').replace(/<script type="application\/json" id="skroty">.*<\/script>\n/, '');
  if (!tresc.includes(krok)) throw new Error(`${lekcja}: no ${krok}`);
  fs.writeFileSync(lekcja, tresc.replace(krok, `<script type="application/json" id="skroty">${JSON.stringify(jego)}</script>\n${krok}`));
}
const strona = path.join(folder, 'index.html');
const skrypt = '<script src="strona.js"></script>';
// Run again (as the page's test does on a changed copy), it replaces its own.
const html = fs.readFileSync(strona, 'utf8').replace(/<script type="application\/json" id="skroty">.*<\/script>\n/, '');
if (!html.includes(skrypt)) throw new Error(`${strona}: no ${skrypt}`);
fs.writeFileSync(strona, html.replace(skrypt,
  `<script type="application/json" id="skroty">${JSON.stringify(skroty)}</script>\n${skrypt}`));
