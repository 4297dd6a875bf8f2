#!/usr/bin/env bash
# scripts/demo.sh end to end: run twice into a fresh directory, then the
# catalogue of Ramvel finds both companies with both backups, every archive
# holds what its description promises, and Ramvel restores them: KVR and ZIP,
# into the product's directory with registration and elsewhere with the
# system data, Polish text intact; and a copy of the directory restores into
# its own BAZA and "W inne miejsce" into its own Odtworzone; two members of
# group firebird who are not root restore, check and take back there one after
# the other, and a user outside the group is told the fix and changes nothing.
#
#   demo_test.sh RAMVEL RAMVEL_ARCHIWUM RAMVEL_SPAKUJ_KVR
#
# Needs root and the local Firebird server (scripts/firebird.sh): without them
# the test is skipped (exit 77), and fails under CI.
set -euo pipefail
RAMVEL=$1
ARCHIWUM=$2
export RAMVEL_SPAKUJ_KVR=$3
KORZEN=$(cd "$(dirname "$0")/../.." && pwd)

pomin() {
  if [[ "${CI:-}" == true ]]; then
    echo "demo_test: $* (CI=true: błąd)" >&2
    exit 1
  fi
  echo "demo_test: $*; test pominięty"
  exit 77
}
blad() { echo "demo_test: BŁĄD: $*" >&2; exit 1; }

[[ $(id -u) -eq 0 ]] || pomin "wymaga roota"
(exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null || pomin "serwer Firebird nie działa na 127.0.0.1:3050"
compgen -G '/etc/firebird/*/SYSKVR.password' >/dev/null || pomin "brak hasła SYSKVR (bash scripts/firebird.sh)"

DEMO=$(mktemp -d -p /var/tmp ramvel-demo-test.XXXXXX)
KOPIA=$(mktemp -d -p /var/tmp ramvel-demo-kopia.XXXXXX)
chmod 0755 "$DEMO" "$KOPIA"
trap 'rm -rf "$DEMO" "$KOPIA"' EXIT

bash "$KORZEN/scripts/demo.sh" "$DEMO" >/dev/null
# A company restored into the first build is gone after the second.
touch "$DEMO/BAZA/PIEKARNIA.fdb"
bash "$KORZEN/scripts/demo.sh" "$DEMO" >/dev/null
[[ ! -e "$DEMO/BAZA/PIEKARNIA.fdb" ]] || blad "drugie uruchomienie nie zbudowało katalogu od nowa"

# A directory that is not a demo is never emptied.
OBCY="$DEMO/obcy"
mkdir "$OBCY"
echo dane >"$OBCY/plik"
if bash "$KORZEN/scripts/demo.sh" "$OBCY" >/dev/null 2>&1; then
  blad "demo.sh przyjęło niepusty katalog, który nie jest instalacją pokazową"
fi
[[ -f "$OBCY/plik" ]] || blad "demo.sh usunęło zawartość obcego katalogu"
rm -rf "$OBCY"

# Shared by group firebird: every member reads the password, nobody else.
[[ $(stat -c '%a %G' "$DEMO/haslo_bazy") == "640 firebird" ]] || blad "haslo_bazy nie ma praw 0640 grupy firebird"
[[ $(stat -c '%a %G' "$DEMO") == "3775 firebird" ]] || blad "katalog programu nie ma praw 3775 grupy firebird"
# The files members rewrite in place are the installation owner's, so that no
# member can replace them with one of their own.
for wspolny in ramvel.ini ramvel.log; do
  [[ $(stat -c '%a %U %G' "$DEMO/$wspolny") == "660 root firebird" ]] || blad "$wspolny nie jest plikiem roota 0660 grupy firebird"
done
if grep -qF "$DEMO" "$DEMO/ramvel.ini"; then
  blad "ramvel.ini podaje ścieżkę katalogu pokazowego, więc jego kopia pisałaby do niego"
fi
if grep -qF "$DEMO" "$DEMO/baza.set"; then
  blad "baza.set podaje ścieżkę katalogu pokazowego, więc jego kopia pisałaby do niego"
fi
# The copy is made before anything is restored into the original.
cp -a "$DEMO/." "$KOPIA/"

# The catalogue as the user sees it, from the automatic backups: Enter twice
# takes the first company and its newest backup; the run then ends at the next
# question, which finds no input left.
katalog=$(printf '\n\n' | env -u DISPLAY -u WAYLAND_DISPLAY "$RAMVEL" --konsola --katalog="$DEMO" --zrodlo=automatyczna || true)
for tekst in "Znaleziono kopię 2 firm." "1) PIEKARNIA" "2) STOLARNIA" "  zip" "  kvp" "Morvanta PRO 2008.2" \
  "Piekarnia „Złoty Kłos” s.c."; do
  grep -qF -- "$tekst" <<<"$katalog" || blad "katalog kopii bez \"$tekst\":
$katalog"
done

# Every archive holds the backup of its company (and one the system data).
lista_zip() { python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$1"; }
lista_kvr() { "$ARCHIWUM" lista "$1" | awk '{print $NF}'; }
sprawdz_archiwum() {
  local archiwum=$1 oczekiwane=$2 rodzaj=$3 nazwy
  [[ -f "${archiwum%.*}.ini" ]] || blad "brak opisu kopii obok $archiwum"
  iconv -f WINDOWS-1250 -t UTF-8 "${archiwum%.*}.ini" | tr -d '\r' | grep -qx "ArchiveExt=$rodzaj" \
    || blad "opis $archiwum nie podaje ArchiveExt=$rodzaj"
  if [[ $rodzaj == zip ]]; then nazwy=$(lista_zip "$archiwum"); else nazwy=$(lista_kvr "$archiwum"); fi
  [[ $(sort <<<"$nazwy" | tr '\n' ' ') == "$oczekiwane " ]] || blad "$archiwum zawiera: $nazwy"
}
sprawdz_archiwum "$DEMO/Kopia/Arch01/2008_10/PIEKARNIA.zip" "PIEKARNIA.gbk" zip
sprawdz_archiwum "$DEMO/Kopia/Arch01/2008_10/STOLARNIA.KVP" "STOLARNIA.gbk" kvp
sprawdz_archiwum "$DEMO/Kopia/Arch02/2008_11/PIEKARNIA.KVP" "PIEKARNIA.gbk systemkv.gbk" kvp
sprawdz_archiwum "$DEMO/Kopia/Arch02/2008_11/STOLARNIA.zip" "STOLARNIA.gbk" zip

export ISC_USER=SYSKVR
ISC_PASSWORD=$(tr -d '[:space:]' <"$DEMO/haslo_bazy")
export ISC_PASSWORD
zapytanie() { LC_ALL=C.UTF-8 isql-fb -q -ch UTF8 "localhost:$1" <<<"SET HEADING OFF; $2" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
SYSTEM="$DEMO/BAZA/systemkv.fdb"

# The installation's own system database: two users, no company yet.
[[ $(zapytanie "$SYSTEM" "SELECT COUNT(*) FROM UZYTKOWNIK; SELECT COUNT(*) FROM FIRMA; SELECT COUNT(*) FROM PRAWODOFIRMY;") == "2 0 0" ]] \
  || blad "baza systemowa instalacji nie ma dwóch użytkowników bez firm"

# Ramvel restores the newest backup of the first company into the product's
# directory ("t" does not confirm the system data) and registers it.
odtworz() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$RAMVEL" --konsola --katalog="${PROGRAM:-$DEMO}" --zrodlo=automatyczna --akceptuj "$@" \
    >"$DEMO/przebieg.txt" 2>&1 <<<t || blad "odtworzenie $* zakończone kodem $?:
$(tail -n 20 "$DEMO/przebieg.txt")"
}
odtworz --firma=PIEKARNIA --cel=firmy
FIRMA="$DEMO/BAZA/PIEKARNIA.fdb"
[[ $(zapytanie "$FIRMA" "SELECT COUNT(*) FROM DOKUMENT;") == 5000 ]] || blad "kopia z listopada bez 5000 dokumentów"
[[ $(zapytanie "$FIRMA" "SELECT NAZWA FROM KONTRAHENT WHERE ID_KONTRAHENT = 2;") == "Spółdzielnia Mleczarska Łęczyca" ]] \
  || blad "polski tekst nie przetrwał kopii"
[[ $(zapytanie "$FIRMA" "SELECT COUNT(*) FROM BLOKADA;") == 1 ]] || blad "baza firmy bez tabeli BLOKADA"
[[ $(zapytanie "$SYSTEM" "SELECT IDENTYFIKATOR, OPIS FROM FIRMA; SELECT COUNT(*) FROM PRAWODOFIRMY;") == "PIEKARNIA Piekarnia „Złoty Kłos” s.c. 2" ]] \
  || blad "firma nie została zarejestrowana z prawami obu użytkowników"

# Elsewhere, the KVR backup's system data come along ("t") and hold both companies.
odtworz --firma=PIEKARNIA --cel="$DEMO/Odtworzone"
[[ $(zapytanie "$DEMO/Odtworzone/systemkv.fdb" "SELECT COUNT(*) FROM FIRMA; SELECT COUNT(*) FROM PRAWODOFIRMY;") == "2 4" ]] \
  || blad "dane systemowe kopii bez obu firm i ich praw"
# And the November backup of the other company, a ZIP one.
odtworz --firma=STOLARNIA --kopia=2 --cel="$DEMO/Odtworzone"
[[ $(zapytanie "$DEMO/Odtworzone/STOLARNIA.fdb" "SELECT COUNT(*) FROM DOKUMENT;") == 3000 ]] \
  || blad "kopia ZIP firmy STOLARNIA bez 3000 dokumentów"

# The copy: the company goes into the copy's BAZA and its system database,
# and the original's stay as they were.
PROGRAM=$KOPIA odtworz --firma=STOLARNIA --cel=firmy
[[ $(zapytanie "$KOPIA/BAZA/STOLARNIA.fdb" "SELECT COUNT(*) FROM DOKUMENT;") == 3000 ]] \
  || blad "kopia katalogu pokazowego nie odtworzyła firmy STOLARNIA do własnego BAZA"
[[ $(zapytanie "$KOPIA/BAZA/systemkv.fdb" "SELECT IDENTYFIKATOR FROM FIRMA;") == STOLARNIA ]] \
  || blad "firma nie została zarejestrowana w bazie systemowej kopii"
[[ ! -e "$DEMO/BAZA/STOLARNIA.fdb" ]] || blad "kopia katalogu pokazowego odtworzyła firmę do oryginału"
[[ $(zapytanie "$SYSTEM" "SELECT IDENTYFIKATOR FROM FIRMA;") == PIEKARNIA ]] \
  || blad "kopia katalogu pokazowego zmieniła bazę systemową oryginału"
# "W inne miejsce" as the copy's settings give it (the second place, the
# directory offered): the copy's own Odtworzone, never the original's.
rm -f "$DEMO/Odtworzone/STOLARNIA.fdb"
env -u DISPLAY -u WAYLAND_DISPLAY "$RAMVEL" --konsola --katalog="$KOPIA" --zrodlo=automatyczna --firma=STOLARNIA \
  --akceptuj >"$KOPIA/przebieg.txt" 2>&1 <<<$'2\n' || blad "odtworzenie w inne miejsce w kopii:
$(tail -n 20 "$KOPIA/przebieg.txt")"
[[ -f "$KOPIA/Odtworzone/STOLARNIA.fdb" ]] || blad "kopia nie odtworzyła w inne miejsce do swojego Odtworzone"
[[ ! -e "$DEMO/Odtworzone/STOLARNIA.fdb" ]] || blad "kopia odtworzyła w inne miejsce do Odtworzone oryginału"

# The installation is the group's: two members who are not root, one after
# the other, each restore a company (the second time over the database the
# other left), check a backup and take the restore back; one outside the group
# is told the fix and changes nothing. Users the system does not list, so that
# nothing in /etc changes; the program is run from a copy they may reach.
GRUPA=$(getent group firebird | cut -d: -f3)
wolny_uid() {
  local u
  for u in $(seq "$1" $(($1 + 500))); do
    getent passwd "$u" >/dev/null || { echo "$u"; return; }
  done
  blad "brak wolnego numeru użytkownika"
}
CZLONEK_A=$(wolny_uid 61000)
CZLONEK_B=$(wolny_uid $((CZLONEK_A + 1)))
OBCY=$(wolny_uid $((CZLONEK_B + 1)))
PROGRAMY=$(mktemp -d -p /var/tmp ramvel-demo-uzytkownicy.XXXXXX)
trap 'rm -rf "$DEMO" "$KOPIA" "$PROGRAMY"' EXIT
chmod 0755 "$PROGRAMY"
install -m 0755 "$RAMVEL" "$PROGRAMY/ramvel"
for u in "$CZLONEK_A" "$CZLONEK_B" "$OBCY"; do
  install -d -o "$u" -g "$u" -m 0700 "$PROGRAMY/dom-$u"
done
bash "$KORZEN/scripts/demo.sh" "$DEMO" >/dev/null
jako() {
  local u=$1 grupy=(--clear-groups)
  [[ -z "$2" ]] || grupy=(--groups="$2")
  shift 2
  setpriv --reuid="$u" --regid="$u" "${grupy[@]}" -- \
    env -i HOME="$PROGRAMY/dom-$u" PATH=/usr/bin:/bin LANG=C.UTF-8 "$PROGRAMY/ramvel" --konsola --katalog="$DEMO" "$@"
}
jako_czlonek() {
  local u=$1 opis=$2 wejscie=$3 werdykt=$4
  shift 4
  jako "$u" "$GRUPA" "$@" >"$PROGRAMY/przebieg.txt" 2>&1 <<<"$wejscie" || blad "członek $u: $opis (kod $?):
$(tail -n 20 "$PROGRAMY/przebieg.txt")"
  grep -qF "$werdykt" "$PROGRAMY/przebieg.txt" || blad "członek $u: $opis bez \"$werdykt\":
$(tail -n 20 "$PROGRAMY/przebieg.txt")"
}
for u in "$CZLONEK_A" "$CZLONEK_B"; do
  jako_czlonek "$u" "odtworzenie" t "Odtworzenie z kopii wykonano poprawnie." --zrodlo=automatyczna \
    --firma=STOLARNIA --kopia=1 --cel=firmy --akceptuj
  jako_czlonek "$u" "drugie odtworzenie" t "zachowano jako" --zrodlo=automatyczna --firma=STOLARNIA --kopia=1 \
    --cel=firmy --akceptuj
  jako_czlonek "$u" "sprawdzenie kopii" "" "Kopia jest poprawna." --zrodlo=automatyczna --firma=STOLARNIA --sprawdz
  jako_czlonek "$u" "cofnięcie" "" "Przywrócono wersję pliku STOLARNIA.fdb" --cofnij --firma=STOLARNIA
  # What the member left is the group's, and nobody else's.
  szerzej=$(find "$DEMO" -user "$u" \( -perm /o=rwx -o ! -group firebird \) -printf '%m %g %p\n')
  [[ -z "$szerzej" ]] || blad "członek $u zostawił pliki poza grupą albo otwarte dla innych:
$szerzej"
done
[[ -z $(find "$DEMO" -name '.ramvel-odtwarzanie.blokada' -o -name '.sprawdzenie-*') ]] \
  || blad "zostały pliki blokady albo katalogi sprawdzenia"
stan() { find "$DEMO" -printf '%p %m %u %g %s %T@\n' | LC_ALL=C sort; }
przed=$(stan)
for czynnosc in "--zrodlo=automatyczna --firma=STOLARNIA --kopia=1 --cel=firmy --akceptuj" \
                "--zrodlo=automatyczna --firma=STOLARNIA --sprawdz" "--cofnij --firma=STOLARNIA"; do
  # shellcheck disable=SC2086
  if jako "$OBCY" "" $czynnosc </dev/null >"$PROGRAMY/obcy.txt" 2>&1; then
    blad "użytkownik spoza grupy: $czynnosc się powiodło"
  fi
  grep -qF "usermod -aG firebird $OBCY" "$PROGRAMY/obcy.txt" || blad "użytkownik spoza grupy: $czynnosc bez polecenia:
$(tail -n 20 "$PROGRAMY/obcy.txt")"
done
[[ "$(stan)" == "$przed" ]] || blad "użytkownik spoza grupy zmienił instalację"
echo "demo_test: w porządku"
