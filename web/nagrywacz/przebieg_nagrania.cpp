#include <cstdlib>
#include <new>

#include "nagrywanie.h"

// The page's side of the recording (zaczepy.js): a block that operator delete
// takes back.
extern "C" void krok_zwolnij(void* blok);

// Room for the longest sentence the page takes, and its 0.
char krok_zdanie[65];
char krok_litera = 'n';

// What the page calls before each run: where to put the sentence, and the
// letter.
extern "C" char* krok_bufor_zdania() { return krok_zdanie; }
extern "C" void krok_ustaw_litere(char litera) { krok_litera = litera; }

// The recording marks a heap node freed where its memory is taken back.
void operator delete(void* blok) noexcept {
  krok_zwolnij(blok);
  std::free(blok);
}

void operator delete(void* blok, std::size_t) noexcept { operator delete(blok); }
