// The lesson's own recorder in headless Chromium, with the CPU as it is and
// slowed 4 times: how long from "Nagraj" to the new run's step 1 drawn, for
// sentences of 19, 40 and 64 bytes (the first, which loads the recorder's
// file, apart); and the recorder file's size.
// Usage: node nagrywanie_bench.js STRONA [TIMES]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { adresStrony, kartaPomiaru, zmierz } = require('../testy/przegladarka');

const strona = path.resolve(process.argv[2]);
const razy = Number(process.argv[3] || 15);

const mediana = (liczby) => [...liczby].sort((a, b) => a - b)[Math.floor(liczby.length / 2)];

// Milliseconds from "Nagraj" to step 1 of the sentence drawn, in tab k.
async function nagraj(k, zdanie) {
  await k.evaluate((z) => {
    performance.clearMeasures('krok:nagrany');
    document.getElementById('zdanie').value = z;
    document.getElementById('nagraj').click();
  }, zdanie);
  await k.waitForFunction(() => performance.getEntriesByName('krok:nagrany').length > 0, { timeout: 60000 });
  return k.evaluate(() => performance.getEntriesByName('krok:nagrany')[0].duration);
}

zmierz(path.dirname(strona), async (przegladarka, serwer) => {
  const adres = adresStrony(serwer, strona, 'krok.html');
  for (const spowolnienie of [1, 4]) {
    console.log(`CPU slowed ${spowolnienie}x:`);
    const k = await kartaPomiaru(przegladarka, spowolnienie);
    await k.goto(adres);
    await k.waitForFunction(() => performance.getEntriesByName('krok:pierwszy').length > 0, { timeout: 30000 });
    console.log(`  the first, with the recorder's file loaded:  ${(await nagraj(k, 'Bardzo dobry dzien!')).toFixed(1)} ms`);
    for (const dlugosc of [19, 40, 64]) {
      const czasy = [];
      for (let i = 0; i < razy; ++i) {
        // A sentence of its own each time: a run recorded once is kept.
        const zdanie = `${'Bardzo dobry dzien. '.repeat(4)}`.slice(0, dlugosc - 2) + String(i).padStart(2, '0');
        czasy.push(await nagraj(k, zdanie));
      }
      console.log(`  ${dlugosc} bytes, median of ${razy}:`.padEnd(46) + `${mediana(czasy).toFixed(1)} ms`);
    }
    await k.close();
  }
  const plik = fs.readFileSync(path.join(strona, 'krok_nagrywacz.js'));
  console.log(`krok_nagrywacz.js: ${plik.length} bytes, gzip -9 ${zlib.gzipSync(plik, { level: 9 }).length}`);
});
