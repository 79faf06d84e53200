#!/usr/bin/env bash
# The Debian package, one check a call.
# Usage: deb.sh CHECK PACKAGE BUILD_DIR VERSION
#   pola       name, version, architecture, and a Depends that dpkg-shlibdeps
#              computed: every library the program needs, by its package, with
#              a lowest version
#   zawartosc  exactly the files that cmake --install puts under /usr, and
#              none over 4 KB left uncompressed in its documentation folder
#              but the copyright file, as Debian's policy asks
#   program    the program, extracted, writes the five lines
#   lintian    Debian's checker finds no error and no warning
# shellcheck source=paczki/testy/wspolne.sh
source "$(dirname "$0")/wspolne.sh"
sprawdzenie=$1 deb=$2 budowa=$3 wersja=$4
wymagaj "$deb"

# Asserts that field $1 of the package is $2.
pole() {
  local wartosc
  wartosc=$(dpkg-deb --field "$deb" "$1")
  if [[ $wartosc != "$2" ]]; then
    echo "$1: '$wartosc', expected '$2'" >&2
    exit 1
  fi
}

case $sprawdzenie in
  pola)
    pole Package pokaz-listy
    pole Version "$wersja"
    pole Architecture "$(dpkg --print-architecture)"
    zalezne=$(dpkg-deb --field "$deb" Depends)
    echo "Depends: $zalezne"
    dpkg-deb -x "$deb" "$tmp"
    for biblioteka in $(ldd "$tmp/usr/bin/pokaz_listy" | awk '/=>/ {print $3}'); do
      # dpkg knows a library by the path its package gave it; /lib and
      # /usr/lib are one folder on a merged /usr.
      wlasciciel=$(dpkg -S "$biblioteka" 2>/dev/null || dpkg -S "/usr$biblioteka")
      nazwa=${wlasciciel%%:*}
      jest=0
      IFS=, read -ra wpisy <<<"$zalezne"
      for wpis in "${wpisy[@]}"; do
        [[ ${wpis# } == "$nazwa (>= "*")" ]] && jest=1
      done
      if ((jest == 0)); then
        echo "Depends lacks '$nazwa (>= ...)', the package of $biblioteka" >&2
        exit 1
      fi
    done
    ;;
  zawartosc)
    DESTDIR=$tmp/instalacja cmake --install "$budowa" --prefix /usr >/dev/null
    diff -u <(pliki "$tmp/instalacja") \
            <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./||; /[^/]$/p' | LC_ALL=C sort)
    dpkg-deb -x "$deb" "$tmp/paczka"
    duze=$(find "$tmp/paczka/usr/share/doc/pokaz-listy" -type f -size +4k ! -name '*.gz' ! -name copyright)
    if [[ -n $duze ]]; then
      echo "uncompressed documentation over 4 KB: $duze" >&2
      exit 1
    fi
    ;;
  program)
    dpkg-deb -x "$deb" "$tmp"
    sprawdz_program "$tmp/usr/bin/pokaz_listy"
    ;;
  lintian)
    lintian --fail-on error,warning --display-info "$deb"
    ;;
  *)
    echo "unknown check: $sprawdzenie" >&2
    exit 2
    ;;
esac
