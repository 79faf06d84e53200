#!/usr/bin/env bash
# cmake --install into a scratch prefix: exactly the program, its manual page,
# the README, the changelog and the licence files land there, the program
# writes the five lines and the manual page renders without a warning.
# Usage: instalacja.sh BUILD_DIR LICENCE_FILE...
#   the licence files, in share/doc/pokaz-listy/: Debian's copyright for a
#   dynamic build, LICENSE and the third-party notices for the static one
# shellcheck source=paczki/testy/wspolne.sh
source "$(dirname "$0")/wspolne.sh"
budowa=$1
shift

cmake --install "$budowa" --prefix "$tmp/usr" >/dev/null
diff -u <(printf '%s\n' bin/pokaz_listy share/man/man1/pokaz_listy.1.gz \
                        "${@/#/share/doc/pokaz-listy/}" share/doc/pokaz-listy/README.md.gz \
                        share/doc/pokaz-listy/changelog.gz | LC_ALL=C sort) \
        <(pliki "$tmp/usr")
sprawdz_program "$tmp/usr/bin/pokaz_listy"

# man-db's --warnings passes groff's own warnings on to standard error.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tmp/usr/share/man/man1/pokaz_listy.1.gz" \
  >"$tmp/man.txt" 2>"$tmp/man.err"
if [[ -s $tmp/man.err ]]; then
  cat "$tmp/man.err" >&2
  exit 1
fi
grep -q 'Lista zawiera nastepujace znaki: Bardzo dobry dzien\.' "$tmp/man.txt"
