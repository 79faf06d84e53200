// ESLint over the pages' scripts, the build's and the tests' (npx eslint .).
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

// What one page script names of another loaded beside it, or of the page
// that the tests' evaluate() runs in.
const strony = {
  Terminal: 'readonly', // xterm.js
  tekstTerminala: 'readonly', // strona/tekst_terminala.js
  pismoTerminala: 'readonly', // wspolne/wspolne.js, joined before each page's own
  nowyTerminal: 'readonly',
  brakujacyArkusz: 'readonly',
  rozpakujNagranie: 'readonly', // krok/nagranie.js, joined before krok.js
  odczytajNagranie: 'readonly',
  BladNagrania: 'readonly',
  Module: 'readonly', // strona/strona.js, read by the program's own script
};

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
    files: ['wspolne/**/*.js', 'strona/**/*.js', 'krok/**/*.js', 'bench/podloga.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, ...strony, module: 'readonly' } },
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
                 biezacy: 'readonly', idz: 'readonly', zdanie: 'readonly', axe: 'readonly' },
    },
  },
];
