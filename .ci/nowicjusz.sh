#!/usr/bin/env bash
# A newcomer's first hour on a fresh Debian: in a minimal root (debootstrap's
# minbase of bookworm, whose Node.js is 18), a user without root runs the
# README's commands in the order it gives them, then the install page's
# install from source and its removal. Nothing is installed in the root but
# what the README's apt-get lines name, which root runs there for the user as
# written, without sudo. The first cmake command runs in a pseudo-terminal and
# must clear it before the five lines. Any command that fails fails the run;
# so does a CMake warning. Prints what each step took.
# Run as root, from the project's folder or anywhere: bash .ci/nowicjusz.sh
# The single quotes below keep $ for apt's formats and for the user's shell.
# shellcheck disable=SC2016
set -euo pipefail
cd "$(dirname "$0")/.."
zrodla=$PWD
folder=$zrodla/build/nowicjusz
root=$folder/root
logi=$folder/logi
wydanie=bookworm
kto=nowicjusz
dom=/home/$kto
# Where the README says "the project's repository address": a clone of this
# checkout's committed HEAD, inside the root.
repozytorium=/srv/pokaz_listy.git
terminal=xterm-256color

montowania=(proc dev dev/pts)
odmontuj() {
  local i
  for ((i = ${#montowania[@]} - 1; i >= 0; i--)); do
    if mountpoint -q "$root/${montowania[i]}"; then
      umount "$root/${montowania[i]}" || umount -l "$root/${montowania[i]}"
    fi
  done
}
# Removes the folder $1, in which the root is or was; never through a mount.
usun() {
  odmontuj
  if findmnt -rn -o TARGET | grep -q -F "$root/"; then
    echo "nowicjusz: $root still has mounts" >&2
    exit 1
  fi
  rm -rf --one-file-system "$1"
}
usun "$folder"
trap odmontuj EXIT
mkdir -p "$logi"

# krok NAME COMMAND...: runs the command with its output in a log of its own,
# fails with the log's end if it fails or if CMake warned, and keeps its time.
# The command runs under ||, where set -e does not hold: the functions below
# return each failure themselves.
czasy=()
poczatek_calosci=${EPOCHREALTIME/./}
krok() {
  local nazwa=$1 poczatek=${EPOCHREALTIME/./} log status=0
  shift
  log=$logi/$(printf '%02d' "${#czasy[@]}").log
  printf '== %s\n' "$nazwa"
  "$@" >"$log" 2>&1 </dev/null || status=$?
  if ((status == 0)) && grep -q '^CMake Warning' "$log"; then
    echo "nowicjusz: CMake warned" >>"$log"
    status=1
  fi
  if ((status != 0)); then
    tail -n 60 "$log" >&2
    echo "nowicjusz: failed with status $status: $nazwa" >&2
    exit 1
  fi
  local mikro=$((${EPOCHREALTIME/./} - poczatek))
  czasy+=("$(printf '%4d.%d s  %s' $((mikro / 1000000)) $((mikro / 100000 % 10)) "$nazwa")")
}

# The root, from the mirror that apt here uses, with apt's sources for the
# same release; services are not started in it.
adres=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' "Codename: $wydanie" | sed -n 1p)
krok "debootstrap --variant=minbase $wydanie" debootstrap --variant=minbase "$wydanie" "$root" "$adres"
apt-get indextargets --format 'deb $(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
  awk -v w="$wydanie" '$3 == w || index($3, w "-") == 1' | sort -u >"$root/etc/apt/sources.list"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# The certificate authorities that this machine adds to its own, for a network
# that inspects TLS: ca-certificates takes them in when a README line installs
# it, as on a newcomer's machine on the same network.
shopt -s nullglob
for ca in /usr/local/share/ca-certificates/*.crt; do
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp "$ca" "$root/usr/local/share/ca-certificates/"
done
shopt -u nullglob
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
krok "apt-get update, in the root" chroot "$root" apt-get update
chroot "$root" useradd --create-home --shell /bin/bash "$kto"
uid=$(chroot "$root" id -u "$kto") gid=$(chroot "$root" id -g "$kto")
git clone --quiet --bare "$zrodla" "$root$repozytorium"
chown -R "$uid:$gid" "$root$repozytorium"

# The user's shell: a fresh environment, PATH as Debian's /etc/profile sets it
# for a user (~/.local/bin only from a login after it exists, which is not
# this one), in the folder the last command left.
katalog=$dom
jako_uzytkownik() {
  chroot --userspec="$uid:$gid" "$root" env -i HOME="$dom" USER="$kto" LOGNAME="$kto" \
    SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin:/usr/games TERM="$terminal" \
    bash -euc 'cd "$1"; eval "$2"; pwd >/tmp/katalog' bash "$katalog" "$1"
}
jako_root() {
  chroot "$root" env DEBIAN_FRONTEND=noninteractive bash -euc "$1"
}

# The first command in a pseudo-terminal: what it writes there must hold the
# terminal's clear (and its scrollback's, E3) followed by the five lines.
w_terminalu() {
  chroot --userspec="$uid:$gid" "$root" env -i HOME="$dom" USER="$kto" LOGNAME="$kto" \
    SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin:/usr/games TERM="$terminal" \
    bash -euc 'cd "$1"; script -qec "$2" /tmp/terminal' bash "$katalog" "$1" || return
  local czysc e3 oczekiwane zapis
  # tput -x: the clear capability alone; tput's clear adds E3 of its own.
  czysc=$(chroot "$root" tput -x -T "$terminal" clear)
  e3=$(chroot "$root" tput -T "$terminal" E3)
  if [[ -z $czysc || -z $e3 ]]; then
    echo "terminfo gives $terminal no clear or no E3" >&2
    return 1
  fi
  oczekiwane=$czysc$e3$(sed 's/$/\r/' "$zrodla/tests/piec_linii.txt")
  zapis=$(<"$root/tmp/terminal")
  if [[ $zapis != *"$oczekiwane"* ]]; then
    echo "the terminal was not cleared before the five lines:" >&2
    od -c "$root/tmp/terminal" | tail -n 20 >&2
    return 1
  fi
}

# The installed program, run as the page gives it: exactly the five lines.
piec_linii() {
  jako_uzytkownik "$1" >"$folder/program.txt" || return
  cmp "$zrodla/tests/piec_linii.txt" "$folder/program.txt"
}

# Runs a page's line: apt-get as root, the rest as the user.
wiersz() {
  local linia=$1
  linia=${linia//"<the project's repository address>"/$repozytorium}
  if [[ $linia == 'sudo apt-get install '* ]]; then
    krok "$linia" jako_root "apt-get install -y ${linia#sudo apt-get install }"
  elif [[ $linia == 'sudo '* ]]; then
    echo "nowicjusz: a line needs root, not only for apt-get: $linia" >&2
    exit 1
  elif [[ $linia == 'cmake --workflow --preset uruchom' && ! -e $folder/terminal ]]; then
    touch "$folder/terminal"
    krok "$linia (in a terminal)" w_terminalu "$linia"
  elif [[ $linia == *'/bin/pokaz_listy' ]]; then
    krok "$linia" piec_linii "$linia"
  else
    krok "$linia" jako_uzytkownik "$linia"
  fi
  if [[ -e $root/tmp/katalog ]]; then
    katalog=$(<"$root/tmp/katalog")
    rm "$root/tmp/katalog"
  fi
}

# Prints the lines of the sh blocks of the file $1, as a reader would copy
# them; with $2, of the first block after the line that holds it.
bloki() {
  awk -v po="${2-}" 'po == "" || index($0, po) { szukaj = 1 }
                     szukaj && /^ *```sh/ { w = 1; next }
                     w && /^ *```/ { w = 0; if (po != "") exit; next }
                     w && !/^ *(#|$)/ { sub(/^ +/, ""); print }' "$1"
}

mapfile -t readme < <(bloki README.md)
for linia in "${readme[@]}"; do
  wiersz "$linia"
done
if [[ ! -e $folder/terminal ]]; then
  echo "nowicjusz: the README runs no 'cmake --workflow --preset uruchom'" >&2
  exit 1
fi
projekt=$root$dom/pokaz_listy
for strona in index.html krok.html; do
  if [[ ! -s $projekt/build/przegladarka/strona/$strona ]]; then
    echo "nowicjusz: the page's build left no build/przegladarka/strona/$strona" >&2
    exit 1
  fi
done

# The install from source, from the project's folder, and its removal: no
# file is left, and no folder of the program's own.
katalog=$dom/pokaz_listy
mapfile -t instalacja < <(bloki docs/instalacja.md '**From source**')
for linia in "${instalacja[@]}"; do
  wiersz "$linia"
done
pozostale=$(cd "$root$dom/.local" && find . -type f -o -name '*pokaz*')
if [[ -n $pozostale ]]; then
  printf 'nowicjusz: the removal left:\n%s\n' "$pozostale" >&2
  exit 1
fi

# The root takes some 4 GB; the logs stay.
usun "$root"
calosc=$((${EPOCHREALTIME/./} - poczatek_calosci))
echo "nowicjusz: every command passed; what each took:"
printf '%s\n' "${czasy[@]}"
printf '%4d.%d s  in all\n' $((calosc / 1000000)) $((calosc / 100000 % 10))
