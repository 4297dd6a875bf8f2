#!/usr/bin/env bash
# Installs the Debian packages Ramvel needs to build, run and test. Idempotent:
# packages already present are not touched. The one list of what the project
# installs: the other scripts only say what is missing and send the user here.
# Every name exists on Debian 12 and Debian 13 alike (no compiler version).
#
#   RAMVEL_FIREBIRD=4.0   the Firebird 4.0 server in place of 3.0 (Debian 13)
set -euo pipefail

WERSJA_SERWERA=${RAMVEL_FIREBIRD:-3.0}
[[ "$WERSJA_SERWERA" =~ ^[0-9]+\.[0-9]+$ ]] || { echo "zaleznosci: RAMVEL_FIREBIRD=$WERSJA_SERWERA nie jest wersją (3.0, 4.0)" >&2; exit 1; }
SERWER=firebird$WERSJA_SERWERA-server

PAKIETY=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-translations-l10n fonts-dejavu-core
  zlib1g-dev
  firebird-dev libfbclient2 "$SERWER" "firebird$WERSJA_SERWERA-utils"
  libgtest-dev libgmock-dev
  # The window tests' screen; xwininfo (x11-utils) tells when a window is up,
  # xdotool types keys into whatever window the window manager has focused.
  xvfb xauth openbox x11-utils xdotool
  man-db desktop-file-utils lintian
  # The demo's ZIP archives, and the tests that read them back.
  zip python3
  # The tests' sticks: ext2 images (mke2fs -d) mounted in a namespace of
  # their own (unshare, util-linux).
  e2fsprogs util-linux
)
if [[ "${RAMVEL_FUZZ_ZALEZNOSCI:-0}" == 1 ]]; then
  # The sanitizer and fuzzer runtime of the distribution's own clang.
  PAKIETY+=(clang libclang-rt-dev)
fi
# The benchmarks of bench/ compare with LZ4's decoder and with the tools an
# administrator would use by hand.
if [[ "${RAMVEL_BENCH_ZALEZNOSCI:-0}" == 1 ]]; then
  PAKIETY+=(liblz4-dev lz4 libarchive-tools unzip zip time bc)
fi

brakujace=()
for p in "${PAKIETY[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    brakujace+=("$p")
  fi
done

if [[ ${#brakujace[@]} -eq 0 ]]; then
  echo "zaleznosci: wszystkie pakiety są już zainstalowane"
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "zaleznosci: brakuje pakietów: ${brakujace[*]}; uruchom jako root" >&2
  exit 1
fi

echo "zaleznosci: instaluję ${brakujace[*]}"
export DEBIAN_FRONTEND=noninteractive
# The SYSDBA password is preseeded so that the server's package installs unattended.
if printf '%s\n' "${brakujace[@]}" | grep -qx "$SERWER"; then
  haslo=$(head -c 64 /dev/urandom | od -An -tx1 | tr -d ' \n' | head -c 16)
  echo "$SERWER shared/firebird/sysdba_password/first_install password $haslo" | debconf-set-selections
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${brakujace[@]}"
echo "zaleznosci: gotowe"
