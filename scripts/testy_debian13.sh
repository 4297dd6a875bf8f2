#!/usr/bin/env bash
# The README's two commands on Debian 13 (trixie), as a new user meets them:
# a fresh Debian 13 root, the project's own dependency script, then
# `bash scripts/uruchom.sh </dev/null` (the demo must be restored) and
# `bash scripts/testy.sh`, first with the Firebird 3.0 server and then, in a
# second run, with the 4.0 server in its place; in each run the package
# `bash scripts/pakiet.sh` builds is installed there (scripts/sprawdz_pakiet.sh).
#
#   bash scripts/testy_debian13.sh [KATALOG]
#
# KATALOG (default: a new directory under /var/tmp) gets the root in KATALOG/fs
# and a log of each step in KATALOG/*.log. Given a KATALOG this script made
# earlier, its root is used again (debootstrap is skipped; what is installed
# stays); an empty or new KATALOG gets a fresh root. Needs root, network
# access to the Debian mirror this machine's apt uses, and about 6 GB.
#
# Not part of CI: it builds the whole project three times over (the program
# and its tests, the fuzzing build with clang, the package) in the new root
# and runs every test twice, which took about 45 minutes on two cores, and
# .ci/run must stay under 20 minutes.
#
# Packages are installed with the network (debootstrap, then only
# scripts/zaleznosci.sh); everything after that runs in a network namespace
# of its own with loopback only, so the root's server never meets this
# machine's on 127.0.0.1:3050, and in a PID namespace of its own, so every
# process a step started (the server, Xvfb) ends with it. The mounts the root
# needs (/proc, /dev, /sys, /run) live in a mount namespace of the step and
# vanish with it. Everything runs under nice: the machine is shared.
set -euo pipefail
cd "$(dirname "$0")/.."
PROJEKT=$PWD
WYDANIE=trixie

mow() { echo "testy_debian13: $*"; }
umrzyj() { echo "testy_debian13: BŁĄD: $*" >&2; exit 1; }

[[ $(id -u) -eq 0 ]] || umrzyj "uruchom jako root (debootstrap, chroot, przestrzenie nazw)"
for polecenie in debootstrap unshare chroot ip git; do
  command -v "$polecenie" >/dev/null || umrzyj "brak $polecenie (apt-get install debootstrap iproute2 util-linux git)"
done
renice -n 10 -p $$ >/dev/null

KATALOG=${1:-}
if [[ -z "$KATALOG" ]]; then
  KATALOG=$(mktemp -d -p /var/tmp ramvel-debian13.XXXXXX)
fi
mkdir -p "$KATALOG"
KATALOG=$(realpath "$KATALOG")
KORZEN="$KATALOG/fs"
ZNACZNIK="$KATALOG/.ramvel-debian13"
if [[ -e "$KORZEN" && ! -e "$ZNACZNIK" ]]; then
  umrzyj "$KORZEN istnieje, ale nie zbudował go ten skrypt (brak $ZNACZNIK)"
fi

# The Debian mirror of this machine's apt sources (deb822 or one-line), else Debian's own.
serwer_lustra() {
  local adres
  adres=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null \
    | grep -v '^[[:space:]]*#' | grep -oE 'https?://[^[:space:]]+/debian/?([[:space:]]|$)' | head -n 1 | tr -d '[:space:]' || true)
  echo "${adres:-http://deb.debian.org/debian}"
}

# A command in the root, in mount and PID namespaces of its own; with
# "bez-sieci" also in a network namespace with loopback only.
w_korzeniu() {
  local tryb=$1
  shift
  local flagi=(-m -p --fork --kill-child --propagation private)
  [[ $tryb == bez-sieci ]] && flagi+=(-n)
  KORZEN="$KORZEN" TRYB="$tryb" unshare "${flagi[@]}" bash -c '
    set -e
    mount -t proc proc "$KORZEN/proc"
    mount --rbind /dev "$KORZEN/dev"
    mount --rbind /sys "$KORZEN/sys"
    mount -t tmpfs tmpfs "$KORZEN/run"
    if [[ $TRYB == bez-sieci ]]; then ip link set lo up; fi
    exec chroot "$KORZEN" /usr/bin/env -i HOME=/root TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
  ' w_korzeniu "$@"
}

# A step of the run with its log; on failure the log's end and the step's name.
krok() {
  local nazwa=$1
  shift
  local dziennik="$KATALOG/$nazwa.log"
  mow "$nazwa (dziennik: $dziennik)"
  if ! "$@" >"$dziennik" 2>&1; then
    tail -n 60 "$dziennik" >&2
    umrzyj "krok $nazwa nie powiódł się; zobacz $dziennik"
  fi
}

zbuduj_korzen() {
  if [[ -x "$KORZEN/usr/bin/apt-get" ]]; then
    mow "korzeń $KORZEN już jest; używam go ponownie"
    return
  fi
  touch "$ZNACZNIK"
  krok debootstrap debootstrap --variant=minbase "$WYDANIE" "$KORZEN" "$(serwer_lustra)"
  # The packages' own service starts are refused, as on the machines the
  # project's scripts are written for: scripts/firebird.sh starts the server.
  printf '#!/bin/sh\nexit 101\n' >"$KORZEN/usr/sbin/policy-rc.d"
  chmod 0755 "$KORZEN/usr/sbin/policy-rc.d"
}

# The files git knows, uncommitted changes included; build directories stay.
# Into a root used before, only files whose content differs are copied, and
# they get the time of the copy: the build there then remakes what they feed.
skopiuj_projekt() {
  local cel="$KORZEN/root/ramvel" plik
  mkdir -p "$cel"
  while IFS= read -r -d '' plik; do
    [[ -f "$PROJEKT/$plik" ]] || continue
    if [[ ! -e "$cel/$plik" ]] || ! cmp -s "$PROJEKT/$plik" "$cel/$plik"; then
      mkdir -p "$(dirname "$cel/$plik")"
      cp "$PROJEKT/$plik" "$cel/$plik"
    fi
  done < <(cd "$PROJEKT" && git ls-files -z --cached --others --exclude-standard)
}

# What the two commands install, with the network: testy.sh adds the fuzzing
# tools to the dependency script's list.
zainstaluj() {
  local wersja=$1
  cp -L /etc/resolv.conf "$KORZEN/etc/resolv.conf"
  w_korzeniu z-siecia bash -c "cd /root/ramvel && apt-get update -qq &&
    RAMVEL_FIREBIRD=$wersja RAMVEL_FUZZ_ZALEZNOSCI=1 bash scripts/zaleznosci.sh"
}

# The 3.0 server's packages out, so that the 4.0 run has only 4.0's server.
usun_serwer_3() {
  w_korzeniu z-siecia bash -c 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq \
    firebird3.0-server firebird3.0-server-core firebird3.0-utils && apt-get autoremove -y -qq'
}

uruchom_demo() {
  local wersja=$1 wynik
  w_korzeniu bez-sieci bash -c "cd /root/ramvel && export RAMVEL_FIREBIRD=$wersja && bash scripts/uruchom.sh </dev/null;
    kod=\$?; bash scripts/firebird.sh stop; exit \$kod"
  wynik=$?
  return $wynik
}

sprawdz_demo() {
  local wersja=$1 dziennik="$KATALOG/uruchom-$1.log"
  mow "uruchom.sh z serwerem $wersja (dziennik: $dziennik)"
  local kod=0
  uruchom_demo "$wersja" >"$dziennik" 2>&1 || kod=$?
  if [[ $kod -ne 0 ]] || ! grep -qF "Odtworzenie z kopii wykonano poprawnie." "$dziennik"; then
    tail -n 60 "$dziennik" >&2
    umrzyj "uruchom.sh </dev/null z serwerem $wersja nie odtworzył kopii pokazowej (kod $kod)"
  fi
  grep -q "Firebird $wersja" "$dziennik" || umrzyj "uruchom.sh nie uruchomił serwera $wersja; zobacz $dziennik"
}

testy() {
  local wersja=$1
  w_korzeniu bez-sieci bash -c "cd /root/ramvel && export RAMVEL_FIREBIRD=$wersja && bash scripts/testy.sh &&
    bash scripts/pakiet.sh && bash scripts/sprawdz_pakiet.sh; kod=\$?; bash scripts/firebird.sh stop; exit \$kod"
}

przebieg() {
  local wersja=$1
  krok "zaleznosci-$wersja" zainstaluj "$wersja"
  sprawdz_demo "$wersja"
  krok "testy-$wersja" testy "$wersja"
  mow "serwer $wersja: odtworzenie pokazowe, testy i pakiet w porządku"
}

zbuduj_korzen
skopiuj_projekt
przebieg 3.0
krok usun-serwer-3.0 usun_serwer_3
przebieg 4.0
mow "gotowe: Debian 13 z serwerem 3.0 i 4.0 w porządku ($KATALOG)"
