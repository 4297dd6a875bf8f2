#!/usr/bin/env bash
# The Debian package as the people who use it meet it: installed with apt, the
# demo installation shared by group firebird (scripts/demo.sh), and then, one
# after the other, two normal members of the group, each starting ramvel
# without --katalog the first time (as the menu entry does: it asks for the
# product's directory and remembers it), restoring a company for the first and
# the second time, into "Firmy" and "W inne miejsce", checking a backup and
# taking the restore back; then root does the same. A user outside the group
# gets the message naming the fix and changes nothing; a copy of the demo
# restores "W inne miejsce" into the copy alone. Finally purged, leaving
# nothing in /usr or /etc, and root-only files untouched.
#
#   bash scripts/sprawdz_pakiet.sh [PAKIET]   (default: build-pakiet/ramvel_*.deb)
#
# Needs root, the local Firebird server (scripts/firebird.sh) and a package
# that is not installed yet. Creates and removes the users
# $RAMVEL_PROBA-a, -b (members of firebird) and -obcy (not a member);
# RAMVEL_PROBA defaults to ramvel-proba.
set -euo pipefail
cd "$(dirname "$0")/.."
PAKIET=${1:-$(ls build-pakiet/ramvel_*.deb 2>/dev/null | head -n 1)}
PRZEDROSTEK=${RAMVEL_PROBA:-ramvel-proba}
CZLONKOWIE=("$PRZEDROSTEK-a" "$PRZEDROSTEK-b")
OBCY="$PRZEDROSTEK-obcy"
ROBOCZY=$(mktemp -d)
# Under /var/tmp, reachable by the server and the users (mktemp gives 0700).
MIEJSCE=$(mktemp -d /var/tmp/ramvel-proba.XXXXXX)
chmod 0755 "$MIEJSCE"
DEMO=$MIEJSCE/demo
KOPIA=$MIEJSCE/kopia-demo

mow() { echo "sprawdz_pakiet: $*"; }
umrzyj() { echo "sprawdz_pakiet: BŁĄD: $*" >&2; exit 1; }

[[ $(id -u) -eq 0 ]] || umrzyj "uruchom jako root"
[[ -f "$PAKIET" ]] || umrzyj "brak pakietu; najpierw: bash scripts/pakiet.sh"
! dpkg -s ramvel >/dev/null 2>&1 || umrzyj "pakiet ramvel jest już zainstalowany"
PAKIET=$(realpath "$PAKIET")

# useradd leaves backups of these behind; those it made go again at the end.
KOPIE_KONT=()
for plik in /etc/passwd- /etc/group- /etc/shadow- /etc/gshadow- /etc/subuid- /etc/subgid-; do
  [[ -e "$plik" ]] || KOPIE_KONT+=("$plik")
done

sprzatanie() {
  if dpkg -s ramvel >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ramvel >/dev/null 2>&1 || true
  fi
  local kto
  for kto in "${CZLONKOWIE[@]}" "$OBCY"; do
    if id "$kto" >/dev/null 2>&1; then
      userdel --remove "$kto" >/dev/null 2>&1 || true
    fi
  done
  rm -rf "$MIEJSCE" "$ROBOCZY" "${KOPIE_KONT[@]}"
}
trap sprzatanie EXIT

stan_systemu() { find /usr /etc -xdev 2>/dev/null | LC_ALL=C sort; }
# Every entry of a directory with its rights, owners, size and time: what
# "nothing changed" means.
stan_katalogu() { find "$1" -printf '%p %m %u %g %s %T@\n' | LC_ALL=C sort; }

mow "użytkownicy ${CZLONKOWIE[*]} w grupie firebird, $OBCY poza nią"
for kto in "${CZLONKOWIE[@]}"; do
  useradd --create-home --shell /bin/bash --groups firebird "$kto"
done
useradd --create-home --shell /bin/bash "$OBCY"

# A root-only file outside the installation: no run may read or change it.
install -d -m 0700 "$ROBOCZY/tylko-root"
echo "tajne" >"$ROBOCZY/tylko-root/plik"
chmod 0600 "$ROBOCZY/tylko-root/plik"
stan_katalogu "$ROBOCZY/tylko-root" >"$ROBOCZY/root-przed"

stan_systemu >"$ROBOCZY/przed"
mow "instaluję $PAKIET"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$PAKIET" >/dev/null \
  || umrzyj "apt-get nie zainstalował pakietu"

man -w ramvel >/dev/null && man -w ramvel-archiwum >/dev/null || umrzyj "brak stron podręcznika"
[[ $(man -w ramvel) == *.gz ]] || umrzyj "strona podręcznika nie jest skompresowana"
[[ -z $(desktop-file-validate /usr/share/applications/ramvel.desktop 2>&1) ]] || umrzyj "desktop-file-validate zgłasza uwagi"

mow "instalacja pokazowa $DEMO"
bash scripts/demo.sh "$DEMO" "${CZLONKOWIE[0]}" >/dev/null

# As the user logs in: their own HOME, nothing of root's environment.
jako() {
  local kto=$1
  shift
  local dom
  dom=$(getent passwd "$kto" | cut -d: -f6)
  runuser -u "$kto" -- env -i HOME="$dom" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

# Runs ramvel as `kto` with `wejscie` on its input; the run must end with
# status 0 and print `werdykt`.
udane() {
  local opis=$1 kto=$2 wejscie=$3 werdykt=$4
  shift 4
  local wyjscie="$ROBOCZY/$kto-$(date +%s%N).txt"
  if ! printf '%s' "$wejscie" | jako "$kto" ramvel --konsola "$@" >"$wyjscie" 2>&1; then
    umrzyj "$kto: $opis nie powiodło się:
$(tail -n 30 "$wyjscie")"
  fi
  grep -qF "$werdykt" "$wyjscie" || umrzyj "$kto: $opis: brak \"$werdykt\":
$(tail -n 30 "$wyjscie")"
  ! grep -qiF "odmowa dostępu" "$wyjscie" || umrzyj "$kto: $opis: odmowa dostępu:
$(tail -n 30 "$wyjscie")"
  OSTATNIE=$wyjscie
}

UDANE="Odtworzenie z kopii wykonano poprawnie."
POPRAWNA="Kopia jest poprawna."
COFNIETO="Przywrócono wersję pliku"

# One member's round. The first start has no --katalog: it asks for the
# directory (the first line of input) and remembers it.
runda() {
  local kto=$1 firma=$2
  mow "$kto: odtworzenie $firma (pierwsze i drugie), sprawdzenie, cofnięcie"
  udane "pierwsze odtworzenie" "$kto" "$DEMO"$'\n' "$UDANE" \
    --zrodlo=automatyczna --firma="$firma" --kopia=1 --cel=firmy --akceptuj
  grep -qF "Katalog programu Morvanta PRO" "$OSTATNIE" || umrzyj "$kto: program nie zapytał o katalog programu"
  local dom
  dom=$(getent passwd "$kto" | cut -d: -f6)
  grep -qx "$DEMO" "$dom/.config/ramvel/katalog" || umrzyj "$kto: katalog programu nie został zapamiętany"
  # The database is there now: the overwrite question is answered yes.
  udane "drugie odtworzenie" "$kto" $'t\n' "$UDANE" \
    --zrodlo=automatyczna --firma="$firma" --kopia=1 --cel=firmy --akceptuj
  grep -qF "zachowano jako" "$OSTATNIE" || umrzyj "$kto: drugie odtworzenie nie zachowało poprzedniej wersji"
  udane "odtworzenie w inne miejsce" "$kto" "" "$UDANE" \
    --zrodlo=automatyczna --firma="$firma" --kopia=1 --cel="$DEMO/Odtworzone" --akceptuj
  udane "sprawdzenie kopii" "$kto" "" "$POPRAWNA" --zrodlo=automatyczna --firma="$firma" --sprawdz
  udane "cofnięcie odtworzenia" "$kto" "" "$COFNIETO" --cofnij --firma="$firma"
  # Ramvel's own files are the group's and nobody else's.
  local szerzej
  szerzej=$(find "$DEMO" -user "$kto" \( -perm /o=rwx -o ! -group firebird \) -printf '%m %g %p\n')
  [[ -z "$szerzej" ]] || umrzyj "$kto: pliki z prawami szerszymi niż grupa albo bez grupy firebird:
$szerzej"
}

# The database the first member restored and left is replaced by the second,
# its kept version made by the second: what one member leaves, the next uses.
runda "${CZLONKOWIE[0]}" STOLARNIA
runda "${CZLONKOWIE[1]}" PIEKARNIA
mow "${CZLONKOWIE[1]}: odtworzenie STOLARNIA, którą odtworzył ${CZLONKOWIE[0]}"
udane "odtworzenie firmy drugiego członka" "${CZLONKOWIE[1]}" $'t\n' "$UDANE" \
  --zrodlo=automatyczna --firma=STOLARNIA --kopia=1 --cel=firmy --akceptuj
udane "cofnięcie po drugim członku" "${CZLONKOWIE[0]}" "" "$COFNIETO" --cofnij --firma=STOLARNIA

mow "root na tej samej instalacji"
udane "odtworzenie jako root" root $'t\n' "$UDANE" \
  --katalog="$DEMO" --zrodlo=automatyczna --firma=PIEKARNIA --kopia=1 --cel=firmy --akceptuj
udane "sprawdzenie jako root" root "" "$POPRAWNA" --katalog="$DEMO" --zrodlo=automatyczna --firma=PIEKARNIA --sprawdz
udane "cofnięcie jako root" root "" "$COFNIETO" --katalog="$DEMO" --cofnij --firma=PIEKARNIA
# And a member after root.
udane "odtworzenie po roocie" "${CZLONKOWIE[0]}" $'t\n' "$UDANE" \
  --zrodlo=automatyczna --firma=PIEKARNIA --kopia=1 --cel=firmy --akceptuj

mow "$OBCY (poza grupą): komunikat z poleceniem, nic się nie zmienia"
stan_katalogu "$DEMO" >"$ROBOCZY/demo-przed"
for czynnosc in "--zrodlo=automatyczna --firma=STOLARNIA --kopia=1 --cel=firmy --akceptuj" \
                "--zrodlo=automatyczna --firma=STOLARNIA --sprawdz" "--cofnij --firma=STOLARNIA"; do
  # shellcheck disable=SC2086
  if jako "$OBCY" ramvel --konsola --katalog="$DEMO" $czynnosc </dev/null >"$ROBOCZY/obcy.txt" 2>&1; then
    umrzyj "$OBCY: ramvel $czynnosc się powiodło"
  fi
  grep -qF "usermod -aG firebird $OBCY" "$ROBOCZY/obcy.txt" || umrzyj "$OBCY: ramvel $czynnosc nie podało polecenia:
$(tail -n 20 "$ROBOCZY/obcy.txt")"
done
stan_katalogu "$DEMO" >"$ROBOCZY/demo-po"
diff -u "$ROBOCZY/demo-przed" "$ROBOCZY/demo-po" >"$ROBOCZY/demo-roznice" \
  || umrzyj "$OBCY zmienił instalację:
$(head -n 20 "$ROBOCZY/demo-roznice")"

mow "kopia instalacji (cp -a) odtwarza \"W inne miejsce\" u siebie"
cp -a "$DEMO" "$KOPIA"
rm -f "$KOPIA/Odtworzone/"*
stan_katalogu "$DEMO/Odtworzone" >"$ROBOCZY/odtworzone-przed"
# "W inne miejsce" with the directory the copy's settings give (an empty answer).
udane "odtworzenie w kopii" "${CZLONKOWIE[1]}" $'2\n\n' "$UDANE" \
  --katalog="$KOPIA" --zrodlo=automatyczna --firma=STOLARNIA --kopia=1 --akceptuj
[[ -f "$KOPIA/Odtworzone/STOLARNIA.fdb" ]] || umrzyj "kopia nie odtworzyła do swojego katalogu Odtworzone"
stan_katalogu "$DEMO/Odtworzone" >"$ROBOCZY/odtworzone-po"
diff -q "$ROBOCZY/odtworzone-przed" "$ROBOCZY/odtworzone-po" >/dev/null \
  || umrzyj "odtworzenie w kopii zmieniło katalog Odtworzone oryginału"
! grep -qF "$DEMO" "$KOPIA/ramvel.ini" || umrzyj "ramvel.ini kopii wskazuje katalog oryginału"

stan_katalogu "$ROBOCZY/tylko-root" >"$ROBOCZY/root-po"
diff -q "$ROBOCZY/root-przed" "$ROBOCZY/root-po" >/dev/null || umrzyj "zmieniono plik dostępny tylko dla roota"

mow "usuwam pakiet (purge)"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ramvel >/dev/null || umrzyj "apt-get purge zawiódł"
stan_systemu >"$ROBOCZY/po"
if ! diff -u "$ROBOCZY/przed" "$ROBOCZY/po" >"$ROBOCZY/roznice"; then
  umrzyj "po usunięciu zostały zmiany w /usr lub /etc:
$(grep '^[-+]/' "$ROBOCZY/roznice" | head -n 40)"
fi
mow "w porządku"
