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
// The SHA-256 of the WebAssembly that the script plik carries as base64, or
// undefined where it carries none (the benchmark's stand-in for the
// program).
function skrotWasm(plik) {
  const wasm = /base64,([A-Za-z0-9+/=]+)/.exec(fs.readFileSync(path.join(folder, plik), 'latin1'));
  return wasm ? `sha256-${crypto.createHash('sha256').update(Buffer.from(wasm[1], 'base64')).digest('base64')}` : undefined;
}

// Writes the digests into the page strona as a JSON script before the
// script skrypt, in place of the one written before: run again (as the
// page's test does on a changed copy), it replaces its own.
function wpisz(strona, skrypt, wpisane) {
  const sciezka = path.join(folder, strona);
  const html = fs.readFileSync(sciezka, 'utf8').replace(/<script type="application\/json" id="skroty">.*<\/script>\n/, '');
  if (!html.includes(skrypt)) throw new Error(`${sciezka}: no ${skrypt}`);
  fs.writeFileSync(sciezka, html.replace(skrypt,
    `<script type="application/json" id="skroty">${JSON.stringify(wpisane)}</script>\n${skrypt}`));
}

const wasm = skrotWasm('pokaz_listy.js');
if (wasm) skroty['pokaz_listy.wasm'] = wasm;
wpisz('index.html', '<script src="strona.js"></script>', skroty);
// The lesson's recorder, loaded when a learner records a sentence, checks
// its WebAssembly against the digest in the lesson's page.
if (fs.existsSync(path.join(folder, 'krok.html')) && fs.existsSync(path.join(folder, 'krok_nagrywacz.js'))) {
  wpisz('krok.html', '<script src="krok.js"></script>', { 'krok_nagrywacz.wasm': skrotWasm('krok_nagrywacz.js') });
}
