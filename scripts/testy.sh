#!/usr/bin/env bash
# The test command: installs what is missing, starts the local Firebird server,
# builds, and runs every test through ctest, then a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
export RAMVEL_FUZZ_ZALEZNOSCI=1
bash scripts/zaleznosci.sh
if [[ -f scripts/firebird.sh ]]; then
  bash scripts/firebird.sh
  # The tests' gbak and fbsvcmgr are the started server's own: where Debian 13
  # has two servers installed, its launchers would otherwise run the newest
  # version's, whose backups an older server cannot read.
  FIREBIRD_VERSION=$(bash scripts/firebird.sh wersja)
  export FIREBIRD_VERSION
fi
bash scripts/zbuduj.sh

# The main window's tests in a real window system need an X server and a
# window manager: Xvfb and openbox on a display of this run, gone at its end.
# Only those tests use it (RAMVEL_EKRAN_TESTOW); the others stay offscreen.
ekran=
for n in $(seq 90 120); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then ekran=$n; break; fi
done
[[ -n "$ekran" ]] || { echo "testy: brak wolnego numeru ekranu dla Xvfb" >&2; exit 1; }
Xvfb ":$ekran" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pid_xvfb=$!
pid_openbox=
zakoncz_ekran() {
  [[ -n "$pid_openbox" ]] && kill "$pid_openbox" 2>/dev/null || true
  kill "$pid_xvfb" 2>/dev/null || true
}
trap zakoncz_ekran EXIT
for _ in $(seq 100); do
  [[ -S /tmp/.X11-unix/X$ekran ]] && break
  sleep 0.1
done
[[ -S /tmp/.X11-unix/X$ekran ]] || { echo "testy: Xvfb nie wystartował" >&2; exit 1; }
DISPLAY=":$ekran" openbox >/dev/null 2>&1 &
pid_openbox=$!
export RAMVEL_EKRAN_TESTOW=":$ekran"

echo "testy: ctest"
(cd "${RAMVEL_BUILD:-build}" && ctest --output-on-failure -j 2 --timeout 600)
if [[ -f scripts/fuzz.sh ]]; then
  bash scripts/fuzz.sh
fi
echo "testy: gotowe"
