#!/usr/bin/env bash
# Builds one preset of CMakePresets.json, installing first whatever a fresh
# Debian 12 machine lacks (the Debian packages, and libarchive built once and
# cached); after a Windows preset the warm Wine prefix its programs run in is
# made ready too. The test command and the distribution build both start
# their builds here.
#
#   build-preset.sh PRESET [TARGET...]   the preset's targets (all when none given)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=$1
shift
targets=()
(($# > 0)) && targets=(--target "$@")

scripts/install-deps.sh
scripts/build-libarchive.sh >/dev/null
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" "${targets[@]}"
case $preset in
  windows) scripts/wine/prepare-prefix.sh ;;
  windows32) DVR_WINE_ARCH=win32 scripts/wine/prepare-prefix.sh ;;
esac
