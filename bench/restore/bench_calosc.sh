#!/usr/bin/env bash
# A whole restore against what a Firebird administrator would type by hand, in
# one run on the same backup. The company HURTOWNIA (the backup bench_kopia
# makes, about 100 MB) is added to a program directory built by
# scripts/demo.sh, as a ZIP archive (Kopia/Arch03, the older backup) and as a
# KVR archive (Kopia/Arch04); each is restored into BAZA by
#   ramvel --konsola --katalog=DIR --zrodlo=automatyczna --firma=HURTOWNIA
#          --kopia=1|2 --cel=firmy --akceptuj
# and by the manual pipeline
#   bsdtar -xf HURTOWNIA.zip  (KVR: ramvel-archiwum rozpakuj HURTOWNIA.KVP)
#   gbak -c -se localhost:service_mgr HURTOWNIA.gbk HURTOWNIA.fdb
#   cp HURTOWNIA.fdb BAZA/
# and, to show whether a larger page cache would pay, by the same pipeline with
# a cache of twice the backup's size (gbak -bu N, then the header's page
# buffers set back with fbsvcmgr to 0, the value this backup carries; Ramvel
# itself restores with the server's default)
# in turns, several times (RAMVEL_BENCH_POWTORZEN, 3). Printed: each side's
# median, the ratio of the medians, and the medians of the phases: unpack,
# restore, copy, rest. Ramvel's phases are read off the file system while it
# runs (polled every 10 ms): the first file in Temp/Baza starts the unpacking,
# the restored database appearing there starts the restore, the database (or
# its temporary copy) appearing in BAZA starts the copy, the database in BAZA
# under its own name ends it; the rest is the start before, the end after, and
# the company's registration.
# Each turn starts without the company's database in BAZA, so neither side
# replaces a file; with RAMVEL_BENCH_ZASTAP=1 each turn starts with it there
# (a database restored from the same backup), so Ramvel replaces it (keeping
# the previous version, as it always does) and the manual pipeline copies over
# it. RAMVEL_BENCH_INNY=<another build's ramvel> adds that program as a fourth
# side, in the same turns, to compare two builds on the same machine.
# Needs root (SYSKVR's password), the local server, bsdtar.
# Usage: bash bench/restore/bench_calosc.sh [rows, default 550000: about 100 MB;
#        a 1 GB backup (5500000) is still refused by the test KVR packer]
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
wierszy="${1:-550000}"
powtorzen="${RAMVEL_BENCH_POWTORZEN:-3}"
source bench/restore/wspolne.sh
bench_haslo
command -v bsdtar >/dev/null || { echo "bench: brak bsdtar (RAMVEL_BENCH_ZALEZNOSCI=1 bash scripts/zaleznosci.sh)" >&2; exit 1; }

kompilacja="${RAMVEL_BUILD_BENCH:-$repo/build-bench}"
cmake -S . -B "$kompilacja" -DCMAKE_BUILD_TYPE=Release -DRAMVEL_TESTS=ON >/dev/null
cmake --build "$kompilacja" -j 2 --target ramvel ramvel-archiwum ramvel-spakuj-kvr >/dev/null
ramvel="$kompilacja/src/app/ramvel"
archiwum="$kompilacja/src/archive/narzedzie/ramvel-archiwum"

# The backup, shared with bench_odtwarzanie.sh.
zrodlo="${RAMVEL_BENCH_KATALOG:-/tmp/ramvel-bench-odtwarzanie-$wierszy}"
install -d -m 0755 -o firebird -g firebird "$zrodlo"
bench_kopia "$zrodlo" "$wierszy"

program="${RAMVEL_BENCH_PROGRAM:-/var/tmp/ramvel-bench-calosc}"
RAMVEL_BUILD="$kompilacja" bash scripts/demo.sh "$program" >/dev/null
klucz=HURTOWNIA
recznie="$program/Temp/Recznie"  # the manual pipeline's working directory
install -d -g firebird -m 2770 "$recznie"
trap 'rm -rf "$recznie"' EXIT

# The backups of HURTOWNIA, each with its description (Windows-1250, CRLF).
opis() {
  local plik=$1 czas=$2 rodzaj=$3
  printf '[Kopia]\nIloscDysk=1\nNazwaSkr=Hurtownia Spożywcza „Bench”\nPodKatalog=%s\nId=1\nCzas=%s\nProgramName=MORVANTA_SQL\nWersja=2008.2\nArchiveExt=%s\n' \
    "$klucz" "$czas" "$rodzaj" | sed 's/$/\r/' | iconv -f UTF-8 -t WINDOWS-1250 >"$plik"
}
zip_kopii="$program/Kopia/Arch03/2009_01/$klucz.zip"
kvr_kopii="$program/Kopia/Arch04/2009_02/$klucz.KVP"
mkdir -p "$(dirname "$zip_kopii")" "$(dirname "$kvr_kopii")"
cp "$zrodlo/BENCH.gbk" "$recznie/$klucz.gbk"
(cd "$recznie" && zip -q -X "$zip_kopii" "$klucz.gbk")
"$kompilacja/tests/narzedzia/ramvel-spakuj-kvr" "$kvr_kopii" "$recznie/$klucz.gbk"
rm -f "$recznie/$klucz.gbk"
opis "${zip_kopii%.*}.ini" "2009-01-15 16:45" zip
opis "${kvr_kopii%.*}.ini" "2009-02-15 16:45" kvp
echo "bench: archiwa ZIP $(($(stat -c %s "$zip_kopii") / 1048576)) MB, KVR $(($(stat -c %s "$kvr_kopii") / 1048576)) MB"

baza="$program/BAZA/$klucz.fdb"
robocze="$program/Temp/Baza"
zastap="${RAMVEL_BENCH_ZASTAP:-}"
inny="${RAMVEL_BENCH_INNY:-}"
wzor="$program/Temp/$klucz-wzor.fdb"  # the database each replace turn starts with
poczatek_tury="$program/Temp/.poczatek-tury"  # older than whatever a turn writes
cat "$zip_kopii" "$kvr_kopii" >/dev/null  # both read from the page cache

# Ramvel's phases: polls the files named above until $1 exists, then prints the
# four moments (seconds since the epoch, as $EPOCHREALTIME gives them).
obserwuj() {
  local stop=$1 a="" b="" c="" d="" teraz
  local czekaj
  czekaj=$(mktemp -u)
  mkfifo "$czekaj"
  exec 9<>"$czekaj"
  rm -f "$czekaj"
  while [[ ! -e "$stop" ]]; do
    teraz=$EPOCHREALTIME
    [[ -z "$a" ]] && compgen -G "$robocze/*" >/dev/null && a=$teraz
    [[ -z "$b" && -e "$robocze/$klucz.fdb" ]] && b=$teraz
    # The copy writes a working name beside the database (a prefix of it),
    # then renames it: the database newer than the turn's start ends it.
    [[ -z "$c" ]] && { compgen -G "$baza.ramvel-kopia*" >/dev/null || [[ "$baza" -nt "$poczatek_tury" ]]; } && c=$teraz
    [[ -z "$d" && "$baza" -nt "$poczatek_tury" ]] && d=$teraz
    read -r -t 0.01 -u 9 || true
  done
  exec 9<&-
  echo "$a $b $c $d"
}

# One restore by Ramvel; prints "total unpack restore copy rest".
przez_ramvel() {
  local numer=$1 program_ramvel=${2:-$ramvel} stop wynik start koniec
  stop=$(mktemp -u)
  wynik=$(mktemp)
  obserwuj "$stop" >"$wynik" &
  local obserwator=$!
  start=$EPOCHREALTIME
  "$program_ramvel" --konsola --katalog="$program" --zrodlo=automatyczna --firma="$klucz" --kopia="$numer" --cel=firmy \
    --akceptuj <<<"t" >"$program/ramvel.log" 2>&1 || { echo "bench: ramvel nie odtworzył kopii $numer:" >&2; tail -n 20 "$program/ramvel.log" >&2; return 1; }
  koniec=$EPOCHREALTIME
  touch "$stop"
  wait "$obserwator"
  local a b c d
  read -r a b c d <"$wynik"
  rm -f "$stop" "$wynik"
  [[ -n "$d" ]] || { echo "bench: nie widać faz przebiegu Ramvela" >&2; return 1; }
  awk -v s="$start" -v k="$koniec" -v a="$a" -v b="$b" -v c="$c" -v d="$d" \
    'BEGIN { printf "%.3f %.3f %.3f %.3f %.3f\n", k - s, b - a, c - b, d - c, (a - s) + (k - d) }'
}

# The same by hand; prints "total unpack restore copy rest". A second
# argument, a number of pages, restores with that cache and then sets the
# header back (its time counts as rest).
recznie_() {
  local rodzaj=$1 bufory=${2:-} t1 t2 t3 t4=0
  if [[ "$rodzaj" == zip ]]; then
    t1=$(czas bsdtar -xf "$zip_kopii" -C "$recznie") || return 1
  else
    t1=$(czas "$archiwum" rozpakuj "$kvr_kopii" "$recznie") || return 1
  fi
  if [[ -n "$bufory" ]]; then
    t2=$(czas gbak -c -bu "$bufory" -se localhost:service_mgr "$recznie/$klucz.gbk" "$recznie/$klucz.fdb") || return 1
    t4=$(czas fbsvcmgr localhost:service_mgr action_properties dbname "$recznie/$klucz.fdb" prp_page_buffers 0) || return 1
  else
    t2=$(czas gbak -c -se localhost:service_mgr "$recznie/$klucz.gbk" "$recznie/$klucz.fdb") || return 1
  fi
  t3=$(czas cp "$recznie/$klucz.fdb" "$baza") || return 1
  rm -rf "${recznie:?}"/*
  awk -v a="$t1" -v b="$t2" -v c="$t3" -v d="$t4" 'BEGIN { printf "%.3f %.3f %.3f %.3f %.3f\n", a + b + c + d, a, b, c, d }'
}

# The cache tried by hand: twice the backup's size
# in 8 KB pages, at most 50,000 pages, 512 MB and an eighth of the memory; below
# 4096 pages it keeps the server's default, and so does this row.
bufory_ramvela=$(( $(stat -c %s "$zrodlo/BENCH.gbk") / 8192 * 2 ))
for limit in 50000 $(( 512 * 1024 * 1024 / 8192 )) $(( $(getconf _PHYS_PAGES) * $(getconf PAGESIZE) / 8 / 8192 )); do
  (( bufory_ramvela > limit )) && bufory_ramvela=$limit
done
(( bufory_ramvela < 4096 )) && bufory_ramvela=""

przed_tura() {
  rm -f "$baza" "$baza".ramvel-kopia* "$baza".przed-odtworzeniem-* "$baza.zachowane-wersje"
  rm -rf "${robocze:?}"/* "${recznie:?}"/*
  if [[ -n "$zastap" ]]; then
    cp --preserve=timestamps "$wzor" "$baza"  # older than the turn, as a real one
    chown firebird:firebird "$baza"
    chmod 0660 "$baza"
  fi
  sync
  touch -d '-2 seconds' "$poczatek_tury"
}

if [[ -n "$zastap" ]]; then
  cp "$zrodlo/BENCH.gbk" "$recznie/$klucz.gbk"
  gbak -c -se localhost:service_mgr "$recznie/$klucz.gbk" "$recznie/$klucz.fdb" >/dev/null
  mv "$recznie/$klucz.fdb" "$wzor"
  rm -f "$recznie/$klucz.gbk"
  trap 'rm -rf "$recznie" "$wzor" "$poczatek_tury"' EXIT
else
  trap 'rm -rf "$recznie" "$poczatek_tury"' EXIT
fi

declare -A wyniki
for ((i = 1; i <= powtorzen; i++)); do
  for rodzaj in zip kvr; do
    numer=1
    [[ "$rodzaj" == kvr ]] && numer=2
    # Every other round the other way round, so that no side always comes first.
    strony=(ramvel reczne ${bufory_ramvela:+buforami} ${inny:+inny})
    ((i % 2 == 0)) && strony=(${inny:+inny} ${bufory_ramvela:+buforami} reczne ramvel)
    for strona in "${strony[@]}"; do
      przed_tura
      case $strona in
        ramvel)
          wyniki[ramvel_$rodzaj]+="$(przez_ramvel "$numer")"$'\n'
          [[ -z "$(ls -A "$robocze")" ]] || echo "bench: w Temp/Baza zostały pliki po przebiegu Ramvela" >&2
          ;;
        inny) wyniki[inny_$rodzaj]+="$(przez_ramvel "$numer" "$inny")"$'\n' ;;
        reczne) wyniki[reczne_$rodzaj]+="$(recznie_ "$rodzaj")"$'\n' ;;
        buforami) wyniki[buforami_$rodzaj]+="$(recznie_ "$rodzaj" "$bufory_ramvela")"$'\n' ;;
      esac
    done
    printf 'bench: runda %d %s: Ramvel %s s, ręcznie %s s\n' "$i" "$rodzaj" \
      "$(tail -n 2 <<<"${wyniki[ramvel_$rodzaj]}" | head -n 1 | cut -d' ' -f1)" \
      "$(tail -n 2 <<<"${wyniki[reczne_$rodzaj]}" | head -n 1 | cut -d' ' -f1)"
  done
done
przed_tura

# The median of column $2 of the lines in $1.
kolumna() { mediana $(awk -v k="$2" 'NF { print $k }' <<<"$1"); }
echo
if [[ -n "$bufory_ramvela" ]]; then echo "(buforami: ręcznie z gbak -bu $bufory_ramvela i fbsvcmgr prp_page_buffers 0)"; fi
if [[ -n "$inny" ]]; then echo "(inny: $inny)"; fi
if [[ -n "$zastap" ]]; then echo "(każda tura zastępuje istniejącą bazę firmy)"; fi
printf '%-4s %-8s %9s %13s %13s %9s %9s\n' "" "" "razem [s]" "rozpakowanie" "odtwarzanie" "kopia" "reszta"
stosunek() {  # the ratio of the medians of the totals of sides $2 and $3 of kind $1
  awk -v r="$(kolumna "${wyniki[${2}_$1]}" 1)" -v m="$(kolumna "${wyniki[${3}_$1]}" 1)" 'BEGIN { printf "%.3f", r / m }'
}
for rodzaj in zip kvr; do
  for strona in ramvel reczne ${bufory_ramvela:+buforami} ${inny:+inny}; do
    w="${wyniki[${strona}_$rodzaj]}"
    printf '%-4s %-8s %9.2f %13.2f %13.2f %9.2f %9.2f\n' "$rodzaj" "$strona" "$(kolumna "$w" 1)" "$(kolumna "$w" 2)" \
      "$(kolumna "$w" 3)" "$(kolumna "$w" 4)" "$(kolumna "$w" 5)"
  done
  printf '%-4s stosunek Ramvel / ręcznie (mediany): %s\n' "$rodzaj" "$(stosunek "$rodzaj" ramvel reczne)"
  if [[ -n "$bufory_ramvela" ]]; then
    printf '%-4s stosunek Ramvel / ręcznie z tymi buforami (mediany): %s\n' "$rodzaj" "$(stosunek "$rodzaj" ramvel buforami)"
  fi
  if [[ -n "$inny" ]]; then
    printf '%-4s stosunek Ramvel / inny (mediany): %s\n' "$rodzaj" "$(stosunek "$rodzaj" ramvel inny)"
  fi
done
