// The floor's stand-in for the program, loaded by the page's own index.html
// and strona.js in its place: the same bytes, clearing included, handed one
// by one to the page's Module, from plain JavaScript with nothing to compile.
'use strict';

Module.monitorRunDependencies(0);
const wyjscie = '\x1b[H\x1b[2J\x1b[3JStart programu!\n\nLista zawiera nastepujace znaki: Bardzo dobry dzien.\n' +
                'Szukam znaku n w liscie...Znaleziono n.\n\n';
for (const bajt of new TextEncoder().encode(wyjscie)) Module.stdout(bajt);
Module.onExit(0);
