# Writes the notice file of an archive: every third-party component linked
# into its program or shipped beside it, with its version, its licence and the
# licence texts as the toolchain that built the program keeps them (Debian's
# copyright files, npm's LICENSE), never copies kept in this repository.
#
# cmake -DWYJSCIE=FILE -DWERSJA=VERSION [-DMAPA=LINKER_MAP] [-DPLIKI=FILE;...]
#       [-DNPM=PACKAGE_DIR;...] [-DCRLF=ON] -P uwagi.cmake
#   MAPA   a GNU ld map: every archive a member was taken from, and every
#          object file loaded by absolute path, is a file of the toolchain
#   PLIKI  further toolchain files (the compiler whose runtime is linked in)
#   NPM    npm packages shipped beside the program
cmake_minimum_required(VERSION 3.25)

# The licence of each component, by Debian source package or npm name (without
# its scope), as its
# copyright file states it; a component missing here fails the build, so that
# none ships unnamed.
set(licencja_glibc "LGPL-2.1-or-later, with parts under other free licences")
set(licencja_gcc-12 "GPL-3.0-or-later WITH GCC-exception-3.1 (libstdc++, libgcc)")
set(licencja_gcc-mingw-w64 "GPL-3.0-or-later WITH GCC-exception-3.1 (libstdc++, libgcc)")
set(licencja_ncurses "MIT/X11")
set(licencja_mingw-w64 "ZPL-2.1 and public domain, with parts under other free licences")
set(licencja_emscripten
    "MIT or NCSA (Emscripten); its runtime: musl (MIT), libc++, libc++abi and compiler-rt (Apache-2.0 WITH LLVM-exception, or MIT or NCSA)")
set(licencja_xterm "MIT")

set(pliki ${PLIKI})
if(MAPA)
  file(STRINGS ${MAPA} wiersze REGEX "^/[^ (]+\\.a\\(|^LOAD /[^ ]+\\.o$")
  foreach(wiersz IN LISTS wiersze)
    string(REGEX REPLACE "^LOAD |\\(.*$" "" plik "${wiersz}")
    list(APPEND pliki ${plik})
  endforeach()
endif()
list(REMOVE_DUPLICATES pliki)

# Debian's packages of the files, by source package.
set(zrodla)
foreach(plik IN LISTS pliki)
  file(REAL_PATH ${plik} plik)
  # dpkg knows a file by the path its package gave it; /lib and /usr/lib are
  # one folder on a merged /usr.
  string(REGEX REPLACE "^/usr/" "/" bez_usr ${plik})
  execute_process(COMMAND dpkg-query --search ${plik} ${bez_usr}
                  OUTPUT_VARIABLE wlasciciel ERROR_QUIET)
  string(REGEX MATCH "^[^:,]+" paczka "${wlasciciel}")
  if(NOT paczka)
    message(FATAL_ERROR "no Debian package owns ${plik}: its licence cannot be named")
  endif()
  execute_process(COMMAND dpkg-query --show "--showformat=\${source:Package} \${Version}" ${paczka}
                  OUTPUT_VARIABLE opis COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE " " ";" opis ${opis})
  list(GET opis 0 zrodlo)
  list(GET opis 1 wersja_${zrodlo})
  list(APPEND zrodla ${zrodlo})
  list(APPEND paczki_${zrodlo} ${paczka})
  set(tekst_${zrodlo} /usr/share/doc/${paczka}/copyright)
  set(tytul_${zrodlo} ${tekst_${zrodlo}})
endforeach()
list(REMOVE_DUPLICATES zrodla)

set(skladniki ${zrodla})
foreach(folder IN LISTS NPM)
  file(READ ${folder}/package.json pakiet)
  string(JSON pelna_nazwa GET ${pakiet} name)
  string(REGEX REPLACE "^@[^/]*/" "" nazwa ${pelna_nazwa})
  string(JSON wersja_${nazwa} GET ${pakiet} version)
  set(skad_${nazwa} "npm's ${pelna_nazwa}")
  set(tekst_${nazwa} ${folder}/LICENSE)
  # Named without the build's own path, which differs from clone to clone.
  set(tytul_${nazwa} "${pelna_nazwa}/LICENSE")
  list(APPEND skladniki ${nazwa})
endforeach()

set(tytul "pokaz_listy ${WERSJA}: third-party notices")
string(LENGTH "${tytul}" dlugosc)
string(REPEAT "=" ${dlugosc} podkreslenie)
set(tresc "${tytul}
${podkreslenie}

pokaz_listy itself is under the MIT licence, in LICENSE beside this file. The
program also holds, or is shipped with, the code of the components below, each
under its own licence. Their copyright notices and licence texts follow in
full.

Components
----------
")
set(teksty)
foreach(skladnik IN LISTS skladniki)
  if(NOT DEFINED licencja_${skladnik})
    message(FATAL_ERROR "${skladnik}: no licence named for it in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  if(DEFINED paczki_${skladnik})
    list(REMOVE_DUPLICATES paczki_${skladnik})
    list(JOIN paczki_${skladnik} ", " z_paczek)
    set(skad_${skladnik} "Debian's ${z_paczek}")
  endif()
  string(APPEND tresc
         "- ${skladnik} ${wersja_${skladnik}}, from ${skad_${skladnik}}: ${licencja_${skladnik}}\n")
  file(READ ${tekst_${skladnik}} tekst)
  string(APPEND teksty "\n\n${skladnik}: ${tytul_${skladnik}}\n"
                       "================================================================\n\n${tekst}")
  # Debian's copyright files name the common licences by their path alone.
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" wspolne "${tekst}")
  list(APPEND licencje_wspolne ${wspolne})
endforeach()

if("glibc" IN_LIST zrodla)
  string(APPEND tresc "
Relinking with another GNU C Library
------------------------------------
The program is linked statically with the GNU C Library. To relink it with a
modified version of that library, as the LGPL allows: take the source of
pokaz_listy ${WERSJA} (free under the MIT licence, from the repository this
archive was built from), build your library
(Debian's source: apt-get source glibc=${wersja_glibc}), and link the program
against it:

    cmake --preset wydanie \"-DCMAKE_EXE_LINKER_FLAGS=-B/your/glibc/lib -L/your/glibc/lib\"
    cmake --build build/wydanie --target pokaz_listy
")
endif()

string(APPEND tresc "${teksty}")
list(TRANSFORM licencje_wspolne REPLACE "[.]$" "")
list(REMOVE_DUPLICATES licencje_wspolne)
set(przeczytane)
foreach(licencja IN LISTS licencje_wspolne)
  if(NOT EXISTS ${licencja})
    continue()
  endif()
  # GPL and LGPL are links to the latest versions: one text each.
  file(REAL_PATH ${licencja} plik)
  if(plik IN_LIST przeczytane)
    continue()
  endif()
  list(APPEND przeczytane ${plik})
  file(READ ${plik} tekst)
  string(APPEND tresc "\n\n${plik}\n"
                      "================================================================\n\n${tekst}")
endforeach()

if(CRLF)
  string(REPLACE "\r\n" "\n" tresc "${tresc}")
  string(REPLACE "\n" "\r\n" tresc "${tresc}")
endif()
file(WRITE ${WYJSCIE} "${tresc}")
