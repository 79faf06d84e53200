# shellcheck shell=bash
# Sourced by the package tests: a scratch folder removed on exit, and the check
# of a program's run.
set -euo pipefail

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Fails unless what a packaging step left is there.
wymagaj() {
  if [[ ! -e $1 ]]; then
    echo "$1 is missing: run cpack first (the paczka-* workflows do)" >&2
    exit 1
  fi
}

# Runs the command with its output in a file; fails unless it exits with 0 and
# writes exactly the five lines. With POKAZ_CRLF=1 the lines end in CRLF.
sprawdz_program() {
  local oczekiwane=$tmp/oczekiwane.txt wynik=$tmp/wynik.txt
  if [[ ${POKAZ_CRLF:-0} == 1 ]]; then
    sed 's/$/\r/' "$(dirname "${BASH_SOURCE[0]}")/../../tests/piec_linii.txt" >"$oczekiwane"
  else
    cp "$(dirname "${BASH_SOURCE[0]}")/../../tests/piec_linii.txt" "$oczekiwane"
  fi
  local status=0
  "$@" </dev/null >"$wynik" || status=$?
  if ((status != 0)); then
    echo "$*: exit status $status" >&2
    exit 1
  fi
  cmp "$oczekiwane" "$wynik"
}

# Fails unless every line of the file ends in CRLF, as Windows writes them.
wymagaj_crlf() {
  if grep -q $'[^\r]$\|^$' "$1"; then
    echo "$(basename "$1") has a line that does not end in CRLF" >&2
    exit 1
  fi
}

# Prints the files and symbolic links under a folder, one relative path a line,
# sorted.
pliki() {
  (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
}
