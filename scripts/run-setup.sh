#!/usr/bin/env bash
# The main job: builds the distribution folder from the demo payload (checked
# and packed by tools/distbuild, through the Windows build's dist target) and runs
# setup.exe under Wine. With a display (DISPLAY set) the program opens there for
# you to use; without one, the robot walks through it on a private X server and
# keeps a screenshot of every dialog it meets (the recorder installed, then
# removed again with the installed uninstall.exe).
#
#   run-setup.sh              the demo's distribution, built first
#   run-setup.sh --dist DIR   any distribution folder (a vendor's, made by
#                             distbuild) in the same way; the robot checks the
#                             install against DIR's own data\data.rar, unpacked
#                             beside the run by rarcat
set -euo pipefail

usage() {
  echo "usage: run-setup.sh [--dist DIR]" >&2
  exit 2
}

dist=""
case $# in
  0) ;;
  2) [[ $1 == --dist ]] || usage; dist=$(realpath -e "$2") ;;
  *) usage ;;
esac
cd "$(dirname "$0")/.."
root=$PWD

if [[ -z $dist ]]; then
  scripts/build-dist.sh
  dist=$root/build/windows/dist
  stage=$root/build/windows/payload
else
  for part in setup.exe version data/data.rar; do
    [[ -f $dist/$part ]] || { echo "run-setup: $dist is no distribution folder (no $part)" >&2; exit 2; }
  done
  # The robot comes from the Windows build, rarcat from the native one.
  scripts/build-dist.sh robot
  stage_root=$root/build/wine-run-stage
  rm -rf "$stage_root"
  build/native/tools/rarcat -x "$dist/data/data.rar" "$stage_root"
  stage=$stage_root/data
fi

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
  scripts/run-journey.sh build/windows/tests/e2e/robot.exe "$dist" "$stage" walkthrough "$shots"
  echo "run-setup: screenshots of every dialog are in $shots"
fi
