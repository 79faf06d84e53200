// The lesson's script, krok.js, is its parts joined in the order that
// krok/czesci.json gives, with what each part gives to the parts after it
// and takes from the parts before it or from the page's other files. This
// reads that list, and finds in a part's code the names it really declares
// and uses, for the lint (eslint.config.js) and the test that holds the list
// to the code (testy/czesci.test.js).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { Linter } = require('eslint');
const globals = require('globals');

const web = path.join(__dirname, '..');
const manifest = JSON.parse(fs.readFileSync(path.join(web, 'krok', 'czesci.json'), 'utf8'));

// The parts in their order, each { plik (from web/), daje, bierze }, and the
// names that the page's other files give (zewnetrzne, name: file).
const czesci = manifest.czesci;
const zewnetrzne = manifest.zewnetrzne;

// The names that a part's code declares at its top level, and those it uses
// but neither declares nor finds in the browser or the language.
function nazwyWKodzie(kod) {
  let wynik;
  const linter = new Linter({ configType: 'flat' });
  const bledy = linter.verify(kod, [{
    languageOptions: { sourceType: 'script', ecmaVersion: 'latest', globals: globals.browser },
    plugins: {
      czesci: {
        rules: {
          nazwy: {
            create: (context) => ({
              'Program:exit': (program) => {
                const zakres = context.sourceCode.getScope(program);
                wynik = {
                  daje: zakres.variables.filter((v) => v.defs.length > 0).map((v) => v.name),
                  bierze: [...new Set(zakres.through.map((r) => r.identifier.name))],
                };
              },
            }),
          },
        },
      },
    },
    rules: { 'czesci/nazwy': 'error' },
  }]);
  if (bledy.length) throw new Error(bledy.map((b) => `${b.line}: ${b.message}`).join('\n'));
  return wynik;
}

// What the parts before the one at index i give, and the other files.
function dostepne(i) {
  return [...Object.keys(zewnetrzne), ...czesci.slice(0, i).flatMap((c) => c.daje)];
}

module.exports = { web, czesci, zewnetrzne, nazwyWKodzie, dostepne };
