// ESLint over the pages' scripts, the build's and the tests' (npx eslint .).
'use strict';

const js = require('@eslint/js');
const globals = require('globals');
const { czesci, dostepne } = require('./budowa/czesci');

// What the main page's scripts name of another loaded beside it, or of the
// page that the tests' evaluate() runs in.
const strony = {
  Terminal: 'readonly', // xterm.js
  tekstTerminala: 'readonly', // strona/tekst_terminala.js
  pismoTerminala: 'readonly', // wspolne/wspolne.js, joined before each page's own
  nowyTerminal: 'readonly',
  znakXterma: 'readonly',
  dopasowujTerminal: 'readonly',
  brakujacyArkusz: 'readonly',
  rozpakujNagranie: 'readonly', // krok/nagranie.js, read by the tests under node too
  odczytajNagranie: 'readonly',
  BladNagrania: 'readonly',
  Module: 'readonly', // strona/strona.js, read by the program's own script
};
const tylkoDoOdczytu = (nazwy) => Object.fromEntries(nazwy.map((n) => [n, 'readonly']));

module.exports = [
  // wypisz_bajty.js is an Emscripten library, with its macros in {{{ }}}.
  { ignores: ['node_modules/', 'program/wypisz_bajty.js'] },
  js.configs.recommended,
  {
    rules: {
      'max-len': ['error', { code: 140, ignoreUrls: true }],
      'no-redeclare': ['error', { builtinGlobals: false }],
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
      'prefer-const': 'error',
      eqeqeq: ['error', 'smart'],
    },
  },
  {
    files: ['strona/**/*.js', 'bench/podloga.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, ...strony } },
  },
  // Each of the lesson's parts sees only what krok/czesci.json says the
  // parts before it give, and the page's other files: a name taken from a
  // later part, or from none, is undefined, and one given again is declared
  // twice. What a part gives is used by the parts after it.
  ...czesci.map(({ plik, daje }, i) => ({
    files: [plik],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, ...tylkoDoOdczytu(dostepne(i)) } },
    rules: {
      'no-redeclare': ['error', { builtinGlobals: true }],
      'no-unused-vars': ['error', { caughtErrors: 'none', varsIgnorePattern: `^(${daje.join('|') || '$^'})$` }],
    },
  })),
  {
    // An Emscripten library of the recorder's module, whose Module it uses.
    files: ['nagrywacz/zaczepy.js'],
    languageOptions: { sourceType: 'script', globals: { mergeInto: 'readonly', LibraryManager: 'readonly', Module: 'readonly' } },
  },
  {
    // Put before the program's own JavaScript, whose names it uses.
    files: ['program/dekoduj_wasm.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, Module: 'writable', wasmBinaryFile: 'readonly', dataURIPrefix: 'readonly',
                 getBinary: 'readonly', abort: 'readonly' },
    },
    rules: { 'no-var': 'off', eqeqeq: 'off' },
  },
  {
    files: ['testy/**/*.js', 'bench/**/*.js', 'budowa/**/*.js', 'eslint.config.js'],
    ignores: ['bench/podloga.js'],
    languageOptions: {
      sourceType: 'commonjs',
      // The tests' evaluate() runs functions in the page, which name its globals.
      globals: { ...globals.node, ...globals.browser, ...strony, terminal: 'readonly', kroki: 'readonly',
                 biezacy: 'readonly', przebieg: 'readonly', pokazKrok: 'readonly', zdanie: 'readonly',
                 pytanieKroku: 'readonly', axe: 'readonly' },
    },
  },
];
