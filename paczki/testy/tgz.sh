#!/usr/bin/env bash
# The Linux archive: one folder, listed first, holding what cmake --install
# puts in a prefix; its program asks for no shared library and no loader, and
# writes the five lines.
# Usage: tgz.sh ARCHIVE BUILD_DIR
# shellcheck source=paczki/testy/wspolne.sh
source "$(dirname "$0")/wspolne.sh"
archiwum=$1 budowa=$2
wymagaj "$archiwum"

tar -xzf "$archiwum" -C "$tmp"
folder=$tmp/$(basename "$archiwum" .tar.gz)
pierwszy=$(tar -tzf "$archiwum" | sed -n 1p)
if [[ $pierwszy != "$(basename "$folder")/" ]]; then
  echo "the archive's first entry is $pierwszy, not its folder" >&2
  exit 1
fi
cmake --install "$budowa" --prefix "$tmp/instalacja" >/dev/null
diff -u <(pliki "$tmp/instalacja") <(pliki "$folder")

naglowki=$(readelf --program-headers --dynamic "$folder/bin/pokaz_listy")
if grep -E '\(NEEDED\)|program interpreter' <<<"$naglowki"; then
  echo "the archive's program needs the libraries above" >&2
  exit 1
fi
sprawdz_program "$folder/bin/pokaz_listy"
