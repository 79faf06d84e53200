#!/bin/sh
# Counts the instructions of one whole run of pokaz_listy, output piped, and of
# the C floors beside it. callgrind counts instructions, not time, so the same
# binaries give the same figures on a busy machine.
# Usage: koszt_procesu.sh VALGRIND POKAZ_LISTY PODLOGA PODLOGA_JAK_POKAZ
set -eu
valgrind=$1 pokaz=$2 podloga=$3 podloga_jak_pokaz=$4
katalog=$(mktemp -d)
trap 'rm -rf "$katalog"' EXIT

# The floor must write what the program writes, or the comparison says nothing.
"$pokaz" >"$katalog/pokaz"
"$podloga" >"$katalog/podloga"
cmp "$katalog/pokaz" "$katalog/podloga"

instrukcje() {
  "$valgrind" --tool=callgrind --callgrind-out-file=/dev/null --log-file="$katalog/dziennik" \
    "$1" | cat >/dev/null
  sed -n 's/.*Collected : \([0-9]*\)$/\1/p' "$katalog/dziennik"
}

program=$(instrukcje "$pokaz")
domyslna=$(instrukcje "$podloga")
jak_pokaz=$(instrukcje "$podloga_jak_pokaz")
echo "Instructions of one run, output piped (valgrind --tool=callgrind):"
awk -v p="$program" -v d="$domyslna" -v j="$jak_pokaz" 'BEGIN {
  printf "  %-42s %9d\n", "pokaz_listy", p
  printf "  %-42s %9d   pokaz_listy: %.2fx\n", "C floor, linked as cc links by default", d, p / d
  printf "  %-42s %9d   pokaz_listy: %.2fx\n", "C floor, linked as pokaz_listy is", j, p / j
}'
