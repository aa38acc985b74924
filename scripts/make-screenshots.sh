#!/usr/bin/env bash
# Regenerates the screenshots of docs/screenshots/: every dialog of setup.exe
# and uninstall.exe, one set per language, and the 150% sets, each taken by
# the robot's gallery journey (tests/e2e/journeys/GalleryJourney.cpp) on a
# private X server under Wine, as the test command runs it too.
#
#   make-screenshots.sh [JOURNEY...]   the rows of tests/e2e/journeys.txt
#                                      named gallery-* (all when none given)
#
# Row gallery-<language> fills docs/screenshots/<language>/, row
# gallery-150-<language> docs/screenshots/150-percent/<language>/, with
# NN-name.png (the folder is emptied first). Builds what it needs with
# scripts/build-dist.sh, as scripts/run-setup.sh does. The pictures are
# committed: each is stored with a palette of 256 colours (a dialog has few),
# which keeps a set near 150 KB.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/build-dist.sh robot dist

journeys=("$@")
if ((${#journeys[@]} == 0)); then
  while read -r name _; do
    [[ $name == gallery-* ]] && journeys+=("$name")
  done < <(scripts/journey-rows.sh)
fi

shots_folder() {
  local language=${1#gallery-}
  if [[ $language == 150-* ]]; then
    printf '%s/docs/screenshots/150-percent/%s' "$root" "${language#150-}"
  else
    printf '%s/docs/screenshots/%s' "$root" "$language"
  fi
}

failed=()
for journey in "${journeys[@]}"; do
  if [[ $journey != gallery-* ]]; then
    echo "make-screenshots: $journey is not a gallery journey" >&2
    exit 2
  fi
  shots=$(shots_folder "$journey")
  if ! scripts/run-journey.sh build/windows/tests/e2e/robot.exe build/windows/dist build/windows/payload \
    "$journey" "$shots"; then
    failed+=("$journey")
    continue
  fi
  for png in "$shots"/*.png; do
    convert "$png" -strip -define png:compression-level=9 "PNG8:$png"
  done
  echo "make-screenshots: $journey: $(find "$shots" -name '*.png' | wc -l) pictures, $(du -sh "$shots" | cut -f1) in $shots"
done
if ((${#failed[@]} > 0)); then
  echo "make-screenshots: failed: ${failed[*]} (their folders hold what was pictured up to the failure)" >&2
  exit 1
fi
