#!/usr/bin/env bash
# Builds what running the Windows programs needs: the dependencies, the native
# build's host tools (the distribution builder, which makes build/windows/dist,
# the payload packer and rarcat), the Windows build and the warm Wine prefix.
#
#   build-dist.sh [WINDOWS-TARGET...]   the Windows build's targets (all when none given)
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
(($# > 0)) && targets=(--target "$@")

scripts/install-deps.sh
scripts/build-libarchive.sh >/dev/null
cmake --preset native >/dev/null
cmake --build --preset native --target distbuild rarpack rarcat
cmake --preset windows >/dev/null
cmake --build --preset windows "${targets[@]}"
scripts/wine/prepare-prefix.sh
