// Linked with the recorder (--js-library): the hooks that instrumentuj.py
// adds to the shown sources, and operator delete's, each handed on to the
// recording that the page gives the module as Module.krok.
mergeInto(LibraryManager.library, {
  krok_wejdz: function (funkcja, ten) { Module['krok']['wejdz'](funkcja, ten); },
  krok_arg_znak: function (nr, bajt) { Module['krok']['znak'](nr, bajt); },
  krok_arg_napis: function (nr, adres) { Module['krok']['napis'](nr, adres); },
  krok_linia: function (plik, linia) { Module['krok']['linia'](plik, linia); },
  krok_powrot: function () { Module['krok']['powrot'](); },
  krok_wyjdz: function (wartosc) { Module['krok']['wyjdz'](wartosc); },
  krok_nowy: function (adres, zmienna) { Module['krok']['nowy'](adres, zmienna); },
  krok_koniec: function (adres) { Module['krok']['koniec'](adres); },
  krok_zwolnij: function (adres) { Module['krok']['zwolnij'](adres); },
});
