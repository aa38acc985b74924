#!/usr/bin/env bash
# The main job: builds the distribution folder from the demo payload (checked
# and packed by tools/distbuild, through the Windows build's dist target) and runs
# setup.exe under Wine. With a display (DISPLAY set) the program opens there for
# you to use; without one, the robot walks through it on a private X server and
# keeps a screenshot of every dialog it meets (the recorder installed, then
# removed again with the installed uninstall.exe).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/build-dist.sh
dist=$root/build/windows/dist

if [[ -n "${DISPLAY:-}" ]]; then
  run_dir=$root/build/wine-run
  rm -rf "$run_dir"
  scripts/wine/prepare-prefix.sh --copy "$run_dir/prefix"
  # shellcheck source=wine/env.sh
  WINEPREFIX=$run_dir/prefix source scripts/wine/env.sh
  echo "run-setup: starting $dist/setup.exe on $DISPLAY"
  status=0
  wine "$dist/setup.exe" || status=$?
  WINEPREFIX=$run_dir/prefix wineserver -w || true
  echo "run-setup: setup.exe ended with status $status"
else
  shots=$root/shots/walkthrough
  rm -rf "$shots"
  scripts/run-journey.sh build/windows/tests/e2e/robot.exe "$dist" "$root/build/windows/payload" walkthrough "$shots"
  echo "run-setup: screenshots of every dialog are in $shots"
fi
