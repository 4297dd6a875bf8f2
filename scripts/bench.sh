#!/usr/bin/env bash
# The benchmarks of bench/, each against a peer in the same run:
#  1. LZRW1-KH decoding as a fraction of memcpy of the same output, and its
#     speed against LZ4's decoder on the same data (median of turns);
#  2. ramvel-archiwum extracting an archive of 64 MB and of 256 MB cut into
#     100 volumes, against the same extracted files put in place by cp, by
#     lz4 -d (each file coded by lz4 beforehand), by bsdtar -xf and by unzip
#     (a ZIP archive of the same files): median times of RAMVEL_BENCH_POWTORZEN
#     turns (5), the ratios, and the peak memory of rozpakuj and cp
#     (/usr/bin/time -v).
# Builds in build-bench/ (Release); the data go to $RAMVEL_BENCH_DANE or a
# temporary directory that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
katalog="${RAMVEL_BUILD_BENCH:-build-bench}"
if [[ ! -x /usr/bin/time ]]; then
  echo "bench: brak /usr/bin/time; najpierw: RAMVEL_BENCH_ZALEZNOSCI=1 bash scripts/zaleznosci.sh" >&2
  exit 1
fi

cmake -S . -B "$katalog" -DCMAKE_BUILD_TYPE=Release -DRAMVEL_BENCH=ON -DRAMVEL_TESTS=ON >/dev/null
cmake --build "$katalog" -j "$(nproc)" --target bench_lzrw1kh bench_kvr_zrob ramvel-archiwum >/dev/null
for polecenie in lz4 bsdtar unzip zip; do
  command -v "$polecenie" >/dev/null || { echo "bench: brak $polecenie (RAMVEL_BENCH_ZALEZNOSCI=1 bash scripts/zaleznosci.sh)" >&2; exit 1; }
done
powtorzen="${RAMVEL_BENCH_POWTORZEN:-5}"

echo "== LZRW1-KH: dekodowanie jako ułamek memcpy tych samych danych i wobec dekodera LZ4"
"$katalog/bench/bench_lzrw1kh"

dane="${RAMVEL_BENCH_DANE:-}"
if [[ -z "$dane" ]]; then
  dane=$(mktemp -d /tmp/ramvel-bench-XXXXXX)
  trap 'rm -rf "$dane"' EXIT
fi
narzedzie="$(realpath "$katalog/src/archive/narzedzie/ramvel-archiwum")"

# Runs a command under /usr/bin/time -v; prints "seconds kilobytes".
zmierz() {
  local raport="$dane/time.txt"
  /usr/bin/time -v "$@" >/dev/null 2>"$raport"
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, c, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + c[i] }
              /Maximum resident set size/ { kb = $2 }
              END { printf "%.3f %d\n", s, kb }' "$raport"
}

source bench/restore/wspolne.sh  # mediana
# lz4 -d of every file coded beforehand: what the fastest LZ decoder needs to
# put the same files in place.
lz4_d() {
  local f
  for f in "$1"/*.lz4; do
    lz4 -d -q -f "$f" "$2/$(basename "${f%.lz4}")"
  done
}
export -f lz4_d

echo
echo "== ramvel-archiwum rozpakuj (100 paczek) wobec cp, lz4 -d, bsdtar i unzip tych samych plików (mediany)"
printf "%-8s %12s %8s %8s %8s %8s %8s %8s %8s %8s %12s %10s\n" "archiwum" "rozpakuj [s]" "cp" "/cp" "lz4 -d" "/lz4" \
  "bsdtar" "/bsdtar" "unzip" "/unzip" "pamięć [KB]" "cp [KB]"
for mb in 64 256; do
  zrodlo="$dane/zrodlo$mb"
  "$katalog/bench/bench_kvr_zrob" "$zrodlo" "$dane/KOPIA$mb.KVP" "$mb" 100 >/dev/null
  mkdir -p "$dane/lz4"
  for f in "$zrodlo"/*; do
    lz4 -q -f "$f" "$dane/lz4/$(basename "$f").lz4"
  done
  (cd "$zrodlo" && zip -q -X "$dane/KOPIA$mb.zip" ./*)
  cat "$dane"/KOPIA$mb.* "$zrodlo"/* "$dane"/lz4/* >/dev/null  # all read from the page cache
  t_r=(); t_c=(); t_l=(); t_b=(); t_u=(); pamiec=0; pamiec_cp=0
  for ((proba = 1; proba <= powtorzen; proba++)); do
    rm -rf "$dane/cel"; mkdir -p "$dane/cel"
    read -r t kb < <(zmierz "$narzedzie" rozpakuj -o "+o+y-w" "$dane/KOPIA$mb.KVP" "$dane/cel")
    t_r+=("$t"); (( kb > pamiec )) && pamiec=$kb
    if [[ $proba -eq 1 ]]; then
      for f in "$zrodlo"/*; do
        cmp -s "$f" "$dane/cel/dane/$(basename "$f")" || { echo "bench: $f rozpakowany inaczej" >&2; exit 1; }
      done
    fi
    rm -rf "$dane/cel"; mkdir -p "$dane/cel"
    read -r t kb < <(zmierz cp -r "$zrodlo/." "$dane/cel/")
    t_c+=("$t"); (( kb > pamiec_cp )) && pamiec_cp=$kb
    rm -rf "$dane/cel"; mkdir -p "$dane/cel"
    read -r t kb < <(zmierz bash -c 'lz4_d "$1" "$2"' _ "$dane/lz4" "$dane/cel")
    t_l+=("$t")
    rm -rf "$dane/cel"; mkdir -p "$dane/cel"
    read -r t kb < <(zmierz bsdtar -xf "$dane/KOPIA$mb.zip" -C "$dane/cel")
    t_b+=("$t")
    rm -rf "$dane/cel"; mkdir -p "$dane/cel"
    read -r t kb < <(zmierz unzip -o -qq "$dane/KOPIA$mb.zip" -d "$dane/cel")
    t_u+=("$t")
  done
  r=$(mediana "${t_r[@]}"); c=$(mediana "${t_c[@]}"); l=$(mediana "${t_l[@]}")
  b=$(mediana "${t_b[@]}"); u=$(mediana "${t_u[@]}")
  iloraz() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
  printf "%-8s %12s %8s %8s %8s %8s %8s %8s %8s %8s %12s %10s\n" "${mb} MB" "$r" "$c" "$(iloraz "$r" "$c")" \
    "$l" "$(iloraz "$r" "$l")" "$b" "$(iloraz "$r" "$b")" "$u" "$(iloraz "$r" "$u")" "$pamiec" "$pamiec_cp"
  rm -rf "$zrodlo" "$dane"/KOPIA$mb.* "$dane/cel" "$dane/lz4"
done
