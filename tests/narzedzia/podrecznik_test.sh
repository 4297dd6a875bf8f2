#!/usr/bin/env bash
# The manual pages and the desktop entry against the programs they describe:
# every option of `--help` and every command of ramvel-archiwum has its entry
# in the page, the environment variables and exit statuses are there, man
# renders both pages without a warning (with and without a UTF-8 locale), and
# desktop-file-validate is silent.
#
#   podrecznik_test.sh RAMVEL RAMVEL_ARCHIWUM KATALOG_DIST
#
# Without man or desktop-file-validate the test is skipped (exit 77), and
# fails under CI.
set -euo pipefail
RAMVEL=$1
ARCHIWUM=$2
DIST=$3

pomin() {
  if [[ "${CI:-}" == true ]]; then
    echo "podrecznik_test: $* (CI=true: błąd)" >&2
    exit 1
  fi
  echo "podrecznik_test: $*; test pominięty"
  exit 77
}
bledy=0
blad() { echo "podrecznik_test: BŁĄD: $*" >&2; bledy=1; }

command -v man >/dev/null || pomin "brak man (pakiet man-db)"
command -v desktop-file-validate >/dev/null || pomin "brak desktop-file-validate (pakiet desktop-file-utils)"

# A name as the page's source spells it: groff wants "\-" for a minus.
w_zrodle() { sed 's/-/\\-/g' <<<"$1"; }
opisana() {
  local strona=$1 nazwa=$2
  grep -qF -- "$(w_zrodle "$nazwa")" "$strona" || blad "$(basename "$strona"): brak $nazwa"
}

STRONA="$DIST/man/ramvel.1"
pomoc=$("$RAMVEL" --help)
opcje=$(grep -oE -- '--[a-z]+' <<<"$pomoc" | sort -u)
[[ $(wc -l <<<"$opcje") -ge 10 ]] || blad "ramvel --help podaje za mało opcji: $opcje"
for opcja in $opcje /S: RAMVEL_KATALOG RAMVEL_HASLO_BAZY XDG_CONFIG_HOME baza.set haslo_bazy ramvel.ini \
  /etc/ramvel/katalog ".SH KOD WYJŚCIA" ".SH PLIKI" ".SH ŚRODOWISKO"; do
  opisana "$STRONA" "$opcja"
done
for zmienna in $(grep -oE 'RAMVEL_[A-Z_]+' <<<"$pomoc" | sort -u); do
  opisana "$STRONA" "$zmienna"
done

STRONA="$DIST/man/ramvel-archiwum.1"
pomoc=$("$ARCHIWUM" --help)
for polecenie in $(grep -oE '^  ramvel-archiwum [a-z]+' <<<"$pomoc" | awk '{print $2}') -o --help ".SH KOD WYJŚCIA"; do
  opisana "$STRONA" "$polecenie"
done

# In a UTF-8 locale, and in none at all, where the Polish letters lose their
# marks instead of vanishing.
for strona in "$DIST"/man/*.1; do
  for jezyk in C.UTF-8 C; do
    uwagi=$(env -i PATH="$PATH" LC_ALL=$jezyk MANWIDTH=80 man --warnings -l "$strona" 2>&1 >/dev/null || true)
    [[ -z "$uwagi" ]] || blad "man (LC_ALL=$jezyk) zgłasza uwagi do $(basename "$strona"): $uwagi"
  done
done
uwagi=$(desktop-file-validate "$DIST/ramvel.desktop" 2>&1 || true)
[[ -z "$uwagi" ]] || blad "desktop-file-validate: $uwagi"

[[ $bledy -eq 0 ]] || exit 1
echo "podrecznik_test: w porządku"
