#!/usr/bin/env bash
# The Debian package as a new user meets it: installed with apt, started by a
# normal user in group firebird with no --katalog (as the menu entry does), it
# asks for the product's directory, restores from the demo, remembers the
# directory for the next start; then purged, leaving nothing in /usr or /etc.
#
#   bash scripts/sprawdz_pakiet.sh [PAKIET]   (default: build-pakiet/ramvel_*.deb)
#
# Needs root, the local Firebird server (scripts/firebird.sh) and a package
# that is not installed yet. Creates and removes the user ramvel-proba.
set -euo pipefail
cd "$(dirname "$0")/.."
PAKIET=${1:-$(ls build-pakiet/ramvel_*.deb 2>/dev/null | head -n 1)}
UZYTKOWNIK=ramvel-proba
DEMO=/var/tmp/ramvel-proba-demo
ROBOCZY=$(mktemp -d)

mow() { echo "sprawdz_pakiet: $*"; }
umrzyj() { echo "sprawdz_pakiet: BŁĄD: $*" >&2; exit 1; }

[[ $(id -u) -eq 0 ]] || umrzyj "uruchom jako root"
[[ -f "$PAKIET" ]] || umrzyj "brak pakietu; najpierw: bash scripts/pakiet.sh"
! dpkg -s ramvel >/dev/null 2>&1 || umrzyj "pakiet ramvel jest już zainstalowany"
PAKIET=$(realpath "$PAKIET")

# adduser leaves backups of these behind; those it made go again at the end.
KOPIE_ADDUSER=()
for plik in /etc/passwd- /etc/group- /etc/shadow- /etc/gshadow- /etc/subuid- /etc/subgid-; do
  [[ -e "$plik" ]] || KOPIE_ADDUSER+=("$plik")
done

sprzatanie() {
  if dpkg -s ramvel >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ramvel >/dev/null 2>&1 || true
  fi
  if id "$UZYTKOWNIK" >/dev/null 2>&1; then
    deluser --remove-home "$UZYTKOWNIK" >/dev/null 2>&1 || true
  fi
  rm -rf "$DEMO" "$ROBOCZY" "${KOPIE_ADDUSER[@]}"
}
trap sprzatanie EXIT

stan_systemu() { find /usr /etc -xdev 2>/dev/null | LC_ALL=C sort; }

# The user comes and goes outside the two snapshots: adduser leaves backups
# of /etc/subuid and the like, which are not the package's.
mow "użytkownik $UZYTKOWNIK w grupie firebird"
adduser --disabled-password --gecos "" "$UZYTKOWNIK" >/dev/null
adduser "$UZYTKOWNIK" firebird >/dev/null
DOM=$(getent passwd "$UZYTKOWNIK" | cut -d: -f6)

stan_systemu >"$ROBOCZY/przed"
mow "instaluję $PAKIET"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$PAKIET" >/dev/null \
  || umrzyj "apt-get nie zainstalował pakietu"

man -w ramvel >/dev/null && man -w ramvel-archiwum >/dev/null || umrzyj "brak stron podręcznika"
[[ $(man -w ramvel) == *.gz ]] || umrzyj "strona podręcznika nie jest skompresowana"
[[ -z $(desktop-file-validate /usr/share/applications/ramvel.desktop 2>&1) ]] || umrzyj "desktop-file-validate zgłasza uwagi"

mow "instalacja pokazowa $DEMO"
bash scripts/demo.sh "$DEMO" "$UZYTKOWNIK" >/dev/null
jako() { runuser -u "$UZYTKOWNIK" -- env -i HOME="$DOM" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }

# The first start asks for the directory (the first line of input), then the
# restore's question about the system data ("t").
printf '%s\nt\n' "$DEMO" | jako ramvel --konsola --zrodlo=automatyczna --firma=PIEKARNIA --cel=firmy --akceptuj \
  >"$ROBOCZY/pierwsze.txt" 2>&1 || umrzyj "pierwsze uruchomienie nie odtworzyło firmy:
$(tail -n 30 "$ROBOCZY/pierwsze.txt")"
grep -qF "Katalog programu Morvanta PRO" "$ROBOCZY/pierwsze.txt" || umrzyj "program nie zapytał o katalog programu"
grep -qF "Odtworzenie z kopii wykonano poprawnie." "$ROBOCZY/pierwsze.txt" || umrzyj "brak komunikatu o odtworzeniu"
[[ -f "$DEMO/BAZA/PIEKARNIA.fdb" ]] || umrzyj "baza firmy nie trafiła do $DEMO/BAZA"
grep -qx "$DEMO" "$DOM/.config/ramvel/katalog" || umrzyj "katalog programu nie został zapamiętany"
[[ -f "$DOM/.config/ramvel/ramvel.ini" ]] || umrzyj "ustawienia użytkownika nie trafiły do ~/.config/ramvel"

# The next start goes straight to the catalogue.
jako ramvel --konsola --zrodlo=automatyczna </dev/null >"$ROBOCZY/drugie.txt" 2>&1 || true
grep -qF "Znaleziono kopię 2 firm." "$ROBOCZY/drugie.txt" || umrzyj "drugie uruchomienie nie znalazło kopii:
$(cat "$ROBOCZY/drugie.txt")"
! grep -qF "Katalog programu Morvanta PRO ==" "$ROBOCZY/drugie.txt" || umrzyj "drugie uruchomienie znów pyta o katalog"

mow "usuwam pakiet (purge)"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ramvel >/dev/null || umrzyj "apt-get purge zawiódł"
stan_systemu >"$ROBOCZY/po"
if ! diff -u "$ROBOCZY/przed" "$ROBOCZY/po" >"$ROBOCZY/roznice"; then
  umrzyj "po usunięciu zostały zmiany w /usr lub /etc:
$(grep '^[-+]/' "$ROBOCZY/roznice" | head -n 40)"
fi
mow "w porządku"
