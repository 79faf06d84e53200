#!/usr/bin/env bash
# A .zip: one folder holding exactly what cmake --install puts in a prefix,
# byte for byte but for the program, which cpack strips.
# Usage: zip.sh ARCHIVE BUILD_DIR [PROGRAM_IN_ARCHIVE [RUNNER...]]
#   with a program, it must write the five lines, run by RUNNER (wine for the
#   .exe), with CRLF line ends, as every line of README.txt ends.
# shellcheck source=paczki/testy/wspolne.sh
source "$(dirname "$0")/wspolne.sh"
archiwum=$1 budowa=$2
shift 2
wymagaj "$archiwum"

(cd "$tmp" && cmake -E tar xf "$archiwum")
folder=$tmp/$(basename "$archiwum" .zip)
cmake --install "$budowa" --prefix "$tmp/instalacja" >/dev/null
diff -u <(pliki "$tmp/instalacja") <(pliki "$folder")
if (($# == 0)); then
  diff -r "$tmp/instalacja" "$folder"
else
  program=$1
  shift
  diff -r --exclude="$program" "$tmp/instalacja" "$folder"
  wymagaj_crlf "$folder/README.txt"
  POKAZ_CRLF=1 sprawdz_program "$@" "$folder/$program"
fi
