#ifndef NAGRYWANIE_H
#define NAGRYWANIE_H

// What the recorder's copy of main.cpp reads in place of the sentence and the
// letter it was written with: the page sets both before each run. Included by
// the compiler (-include), so that the copy keeps main.cpp's lines.
extern char krok_zdanie[];
extern char krok_litera;

#endif  // NAGRYWANIE_H
