#!/usr/bin/env bash
# Builds the Debian package of Ramvel into build-pakiet/ (or $RAMVEL_BUILD_PAKIET):
# a Release build without tests, with Debian's hardening flags, then
# cpack -G DEB. Prints the package's path; lintian checks it where installed.
set -euo pipefail
cd "$(dirname "$0")/.."
katalog="${RAMVEL_BUILD_PAKIET:-build-pakiet}"
echo "pakiet: cmake w $katalog"
# CMake reads no CPPFLAGS, so the preprocessor's flags (_FORTIFY_SOURCE) go with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flagi_cxx="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
flagi_c="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
flagi_ld=$(dpkg-buildflags --get LDFLAGS)
przyspieszenie=()
if command -v ccache >/dev/null; then
  przyspieszenie=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$katalog" -DCMAKE_BUILD_TYPE=Release -DRAMVEL_TESTS=OFF -DRAMVEL_FUZZ=OFF "${przyspieszenie[@]}" \
  -DCMAKE_CXX_FLAGS="$flagi_cxx" -DCMAKE_C_FLAGS="$flagi_c" -DCMAKE_EXE_LINKER_FLAGS="$flagi_ld" >/dev/null
cmake --build "$katalog" -j "$(nproc)"
rm -f "$katalog"/ramvel_*.deb
(cd "$katalog" && cpack -G DEB >/dev/null)
plik=$(ls "$katalog"/ramvel_*.deb)
echo "pakiet: $plik"
dpkg-deb --field "$plik" Package Version Architecture Depends Recommends
if command -v lintian >/dev/null; then
  echo "pakiet: lintian"
  lintian --info --fail-on error "$plik"
fi
