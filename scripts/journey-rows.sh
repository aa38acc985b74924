#!/usr/bin/env bash
# Reads tests/e2e/journeys.txt for everything that runs journeys
# (tests/e2e/CMakeLists.txt, run-journey.sh, make-screenshots.sh): one line a
# row, its columns separated by one blank, comments and blank lines left out,
# and the windows column filled in where a row leaves it out (7).
#
#   journey-rows.sh [JOURNEY]   only the row of JOURNEY when given
set -euo pipefail

table="$(dirname "$0")/../tests/e2e/journeys.txt"
wanted=${1:-}
while read -r -a fields; do
  ((${#fields[@]} > 0)) || continue
  [[ ${fields[0]} == \#* ]] && continue
  [[ -n $wanted && ${fields[0]} != "$wanted" ]] && continue
  ((${#fields[@]} == 6)) && fields+=(7)
  echo "${fields[*]}"
done <"$table"
