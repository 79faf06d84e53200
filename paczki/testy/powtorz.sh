#!/usr/bin/env bash
# Builds every package a second time, from a second clone of the commit at a
# longer path, in another time zone and under another umask, with
# SOURCE_DATE_EPOCH unset, and compares the two SHA256SUMS of each package
# preset with those of the first build, in build/<preset>/ here. On a
# difference, diffoscope says what differs, kept short.
# Usage: paczki/testy/powtorz.sh PRESET...   from the repository's root, after
# the presets' workflows have made their packages once
set -euo pipefail

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
klon=$tmp/druga/dluzsza/sciezka/do/klonu/pokaz_listy
git clone --quiet --no-hardlinks "$PWD" "$klon"
(cd "$klon/web" && npm ci --no-audit --no-fund --prefer-offline >/dev/null)

(
  cd "$klon"
  unset SOURCE_DATE_EPOCH
  export TZ=Pacific/Kiritimati
  umask 0002
  for preset in "$@"; do
    # The packages alone: their tests ran on the first build.
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" >/dev/null
    cpack --preset "$preset" >/dev/null
  done
)

status=0
for preset in "$@"; do
  sed 's/$/   (first build)/' "build/$preset/SHA256SUMS"
  sed 's/$/   (second build)/' "$klon/build/$preset/SHA256SUMS"
  if ! cmp -s "build/$preset/SHA256SUMS" "$klon/build/$preset/SHA256SUMS"; then
    status=1
    while read -r _ paczka; do
      echo "$preset: $paczka differs between the two builds:" >&2
      diffoscope --text - "build/$preset/$paczka" "$klon/build/$preset/$paczka" | head -n 60 >&2 || true
    done <"build/$preset/SHA256SUMS"
  fi
done
exit $status
