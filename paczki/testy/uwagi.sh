#!/usr/bin/env bash
# An archive's licence files: LICENSE holds the project's licence, and the
# notice file names exactly the expected third-party components, each with
# the version of the Debian packages (or npm package) it came from and the
# whole copyright text that package ships.
# Usage: uwagi.sh ARCHIVE LICENCE NOTICES NPM_DIR COMPONENT...
#   LICENCE, NOTICES  their paths inside the archive's folder; a name ending
#                     in .txt must end every line in CRLF
#   NPM_DIR           where npm's packages are installed
#   COMPONENT         a pattern for a component's name, one per component
# shellcheck source=paczki/testy/wspolne.sh
source "$(dirname "$0")/wspolne.sh"
archiwum=$1 licencja=$2 uwagi=$3 npm=$4
shift 4
wymagaj "$archiwum"

(cd "$tmp" && cmake -E tar xf "$archiwum")
folder=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d)
for plik in "$licencja" "$uwagi"; do
  if [[ $plik == *.txt ]]; then
    wymagaj_crlf "$folder/$plik"
  fi
  tr -d '\r' <"$folder/$plik" >"$tmp/$(basename "$plik").lf"
done
licencja=$tmp/$(basename "$licencja").lf uwagi=$tmp/$(basename "$uwagi").lf
cmp "$(dirname "$0")/../../LICENSE" "$licencja"

# Holds when the notices hold the whole of file $1.
zawiera() {
  python3 -c 'import sys; sys.exit(open(sys.argv[1], "rb").read() not in open(sys.argv[2], "rb").read())' \
    "$1" "$uwagi"
}

# The list: "- NAME VERSION, from Debian's PKG[, PKG...]: LICENCE" or
# "- NAME VERSION, from npm's PACKAGE: LICENCE".
mapfile -t wpisy < <(sed -n '/^Components$/,/^$/{/^- /p}' "$uwagi")
nazwy=()
for wpis in "${wpisy[@]}"; do
  if [[ ! $wpis =~ ^-\ ([^ ]+)\ ([^ ,]+),\ from\ (Debian|npm)\'s\ ([^:]+):\ .+$ ]]; then
    echo "not a component line: $wpis" >&2
    exit 1
  fi
  nazwa=${BASH_REMATCH[1]} wersja=${BASH_REMATCH[2]} skad=${BASH_REMATCH[3]} paczki=${BASH_REMATCH[4]}
  nazwy+=("$nazwa")
  if [[ $skad == npm ]]; then
    wlasciwa=$(node -p "require('$npm/$paczki/package.json').version")
    teksty=("$npm/$paczki/LICENSE")
  else
    IFS=', ' read -ra lista <<<"$paczki"
    teksty=()
    for paczka in "${lista[@]}"; do
      wlasciwa=$(dpkg-query --show --showformat='${Version}' "$paczka")
      teksty+=("/usr/share/doc/$paczka/copyright")
    done
  fi
  if [[ $wersja != "$wlasciwa" ]]; then
    echo "$nazwa: version $wersja, but $paczki is $wlasciwa" >&2
    exit 1
  fi
  for tekst in "${teksty[@]}"; do
    if ! zawiera "$tekst"; then
      echo "$nazwa: the notices lack $tekst" >&2
      exit 1
    fi
  done
done

# Each component expected, and no other.
for wzorzec in "$@"; do
  jest=0
  for i in "${!nazwy[@]}"; do
    # shellcheck disable=SC2053
    if [[ ${nazwy[i]} == $wzorzec ]]; then
      unset 'nazwy[i]'
      jest=1
    fi
  done
  if ((jest == 0)); then
    echo "no component matches '$wzorzec'" >&2
    exit 1
  fi
done
if ((${#nazwy[@]} > 0)); then
  echo "components not expected: ${nazwy[*]}" >&2
  exit 1
fi
