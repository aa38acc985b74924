#!/usr/bin/env bash
# Runs every test of both worlds on this machine, installing first whatever a
# fresh Debian 12 machine lacks:
#   native world  - the behaviour against the headless UI and the simulated
#                   machine, under AddressSanitizer and UBSan, a bounded
#                   libFuzzer run of every reader (scripts/fuzz.sh), and the
#                   unpacking worker's journeys again under ThreadSanitizer;
#   Windows world - the real setup.exe under Wine on a private X server, driven
#                   by the robot; screenshots land in build/windows/e2e-shots/;
#                   then the 32-bit distribution (build/windows32): its size
#                   and header checks and the journeys of
#                   tests/e2e/journeys-x86.txt under 32-bit Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

# The native suites run side by side, one per core of this machine.
jobs=$(nproc)

scripts/build-preset.sh native
ctest --preset native --parallel "$jobs"

# Every reader under libFuzzer for a fixed time each, from the derived seeds.
scripts/fuzz.sh

scripts/build-preset.sh native-tsan
ctest --preset native-tsan --parallel "$jobs"

scripts/build-preset.sh windows
ctest --preset windows

scripts/build-preset.sh windows32
ctest --preset windows32
