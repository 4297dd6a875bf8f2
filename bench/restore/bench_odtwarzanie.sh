#!/usr/bin/env bash
# The restore service against gbak, in one run on the same backup: a .gbk of
# about 100 MB (made once by gbak from a database this script fills) restored
# by OdtworzKopieBazy (verbose, replace, page size 8192 and, for a backup this
# large, a page cache that holds the database with the header set back
# afterwards: the restore sequence's settings) and by
# `gbak -c -rep -v -p 8192 -se localhost:service_mgr`, each
# several times in turns; the ratio of the median times is printed.
# Needs the local server (scripts/firebird.sh) and root, which reads the
# password of SYSKVR.
# Usage: bash bench/restore/bench_odtwarzanie.sh [rows, default 550000: about 100 MB]
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
wierszy="${1:-550000}"
powtorzen="${RAMVEL_BENCH_POWTORZEN:-3}"

source bench/restore/wspolne.sh
bench_haslo

# The project's libraries in a Release build of their own, and the driver on top.
kompilacja="${RAMVEL_BUILD_BENCH:-$repo/build-bench}"
cmake -S . -B "$kompilacja" -DCMAKE_BUILD_TYPE=Release -DRAMVEL_TESTS=ON >/dev/null
cmake --build "$kompilacja" -j 2 --target ramvel_db_uslugi >/dev/null
sterownik="$kompilacja/bench_odtwarzanie"
biblioteki=()
for b in db/libramvel_db_uslugi.a db/libramvel_db.a files/libramvel_files.a ui/libramvel_ui.a platform/libramvel_platform.a; do
  biblioteki+=("$kompilacja/src/$b")
done
g++ -std=c++20 -O2 -Wall -Wextra -I src bench/restore/bench_odtwarzanie.cpp "${biblioteki[@]}" -lfbclient -o "$sterownik"

# The server's user must reach the directory and write its databases there.
robocze="${RAMVEL_BENCH_KATALOG:-/tmp/ramvel-bench-odtwarzanie-$wierszy}"
install -d -m 0755 -o firebird -g firebird "$robocze"
printf '[MAIN]\r\nREMOTE=0\r\nDATABASE_DIR=%s\r\nDATABASE_FILE_EXT=.gdb\r\n' "$robocze" >"$robocze/baza.set"
kopia="$robocze/BENCH.gbk"
bench_kopia "$robocze" "$wierszy"

ramvel=() gbak_czasy=()
for ((i = 1; i <= powtorzen; i++)); do
  t=$(czas "$sterownik" "$robocze" BENCH) || exit 1
  ramvel+=("$t")
  t=$(czas gbak -c -rep -v -p 8192 -se localhost:service_mgr "$kopia" "$robocze/GBAK.gdb") || exit 1
  gbak_czasy+=("$t")
  printf 'bench: runda %d: TkvRestore %.2f s, gbak %.2f s\n' "$i" "${ramvel[-1]}" "${gbak_czasy[-1]}"
done
m_ramvel=$(mediana "${ramvel[@]}")
m_gbak=$(mediana "${gbak_czasy[@]}")
printf 'bench: mediana TkvRestore %.2f s, gbak %.2f s, stosunek %.3f\n' "$m_ramvel" "$m_gbak" \
  "$(echo "$m_ramvel / $m_gbak" | bc -l)"
rm -f "$robocze/BENCH.gdb" "$robocze/GBAK.gdb"
