#!/usr/bin/env bash
# Builds what running the Windows programs needs: the dependencies, the native
# build's host tools (the distribution builder, which makes build/windows/dist,
# the payload packer and rarcat), the Windows build and the warm Wine prefix.
#
#   build-dist.sh [WINDOWS-TARGET...]   the Windows build's targets (all when none given)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-preset.sh native distbuild rarpack rarcat
scripts/build-preset.sh windows "$@"
