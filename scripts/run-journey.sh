#!/usr/bin/env bash
# Runs one robot journey against a distribution folder under Wine.
#
#   run-journey.sh [--windows VERSION] ROBOT_EXE DIST_DIR STAGE_DIR JOURNEY SHOTS_DIR
#
# STAGE_DIR is the folder the build packed into DIST_DIR's payload archive;
# the robot reads what it expects from there. The journey's row in
# tests/e2e/journeys.txt gives its locale, its machine and its time limit.
#
# Every run is sealed off: a fresh copy of the warm Wine prefix, its own
# sandbox home, its own Xvfb (even when DISPLAY is set, so results never depend
# on a developer's desktop), and LC_ALL=<the row's locale> on the `wine`
# command, which sets the system default language of that Wine session (C.UTF-8
# en-US, pt_PT.UTF-8, zh_CN.UTF-8, zh_TW.UTF-8). The robot's screenshots (BMP) are
# turned into PNG in SHOTS_DIR, which is emptied first. Everything started here
# is stopped here, by pid or by this run's own WINEPREFIX. The exit code is the
# robot's: 0 pass, 1 a check failed (or a program of the run crashed), 2 usage;
# 124 when it ran out of time.
#
# The row's seconds bound the robot run; DVR_JOURNEY_TIMEOUT (seconds)
# overrides them. A machine other than "-" is made in the prefix copy first by
# scripts/wine/machines/MACHINE.sh.
#
# --windows VERSION: the Windows version the prefix copy reports, 7 (the
# default) or 10 (scripts/wine/windows-version.sh), one of those the row's
# windows column names. The robot is told it (DVR_WINDOWS), checks that the
# prefix reports it, and expects what setup.exe does differently on it; it
# reads the shell requests of the programs it starts from Wine's stderr of the
# run (DVR_WINE_STDERR).
# DVR_KEEP_RUN_DIR=1 keeps the run folder (prefix copy, logs) for a post-mortem.
set -euo pipefail

usage() {
  echo "usage: run-journey.sh [--windows VERSION] ROBOT_EXE DIST_DIR STAGE_DIR JOURNEY SHOTS_DIR" >&2
  exit 2
}
windows=7
while (($# > 0)) && [[ $1 == --* ]]; do
  case "$1" in
    --windows)
      (($# >= 2)) || usage
      windows="$2"
      shift 2
      ;;
    *) usage ;;
  esac
done
(($# == 5)) || usage
robot_exe="$(realpath -e "$1")"
dist_dir="$(realpath -e "$2")"
stage_dir="$(realpath -e "$3")"
journey="$4"
shots_dir="$(realpath -m "$5")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

log() { echo "run-journey: $*" >&2; }

# The journey's row: journey function locale machine seconds folder windows.
locale="" machine="" seconds="" versions=""
read -r _ _ locale machine seconds _ versions _ < <(bash "$here/journey-rows.sh" "$journey") || true
if [[ -z $locale || -z $machine || ! $seconds =~ ^[0-9]+$ ]]; then
  log "no journey '$journey' in tests/e2e/journeys.txt"
  exit 2
fi
if [[ ,$versions, != *,"$windows",* ]]; then
  log "journey '$journey' runs on Windows $versions, not $windows"
  exit 2
fi
timeout_s="${DVR_JOURNEY_TIMEOUT:-$seconds}"

# Windows path of a Linux path through drive Z:, which every prefix maps to /.
# (winepath would cost a Wine start of its own.)
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

run_dir="$(mktemp -d "${TMPDIR:-/tmp}/dvr-journey.XXXXXX")"
export DVR_RUN_DIR="$run_dir"
# shellcheck source=SCRIPTDIR/wine/xvfb.sh
source "$here/wine/xvfb.sh"

# shellcheck disable=SC2317  # called through the EXIT trap
cleanup() {
  local rc=$?
  set +e
  if [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]]; then
    # Ends every Wine process of this run's prefix, and only those.
    WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null
    WINEPREFIX="$WINEPREFIX" timeout 20 wineserver -w 2>/dev/null
  fi
  dvr_xvfb_stop
  if [[ "${DVR_KEEP_RUN_DIR:-0}" == 1 ]]; then
    log "kept $run_dir"
  else
    rm -rf "$run_dir"
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

t0_us=${EPOCHREALTIME/./}
elapsed() {
  local us=$((${EPOCHREALTIME/./} - t0_us))
  printf '%d.%01d' $((us / 1000000)) $((us / 100000 % 10))
}

bash "$here/wine/prepare-prefix.sh" --copy "$run_dir/prefix"
# shellcheck source=SCRIPTDIR/wine/env.sh
source "$here/wine/env.sh"
log "prefix copy ready after $(elapsed) s: $WINEPREFIX"

bash "$here/wine/windows-version.sh" "$windows"
log "the prefix copy reports Windows $windows"

# A journey that needs a machine of a certain shape (drives, devices) has it
# made in this run's prefix copy by scripts/wine/machines/MACHINE.sh.
if [[ $machine != - ]]; then
  prepare="$here/wine/machines/$machine.sh"
  log "shaping the machine with $prepare"
  bash "$prepare"
fi

dvr_xvfb_start

rm -rf "$shots_dir"
mkdir -p "$shots_dir"

log "LC_ALL=$locale wine robot.exe $journey on Windows $windows (timeout ${timeout_s} s)"
robot_rc=0
# The robot reads the shell requests its programs trace (robot/ShellTrace.h)
# from Wine's stderr of the run while the run goes on.
robot_trace="$(windows_path "$run_dir/wine-stderr.log")"
DVR_WINDOWS="$windows" DVR_WINE_STDERR="$robot_trace" \
  LC_ALL="$locale" timeout --kill-after=10 "$timeout_s" \
  wine "$robot_exe" "$journey" "$(windows_path "$dist_dir")" "$(windows_path "$stage_dir")" \
  "$(windows_path "$shots_dir")" \
  2>"$run_dir/wine-stderr.log" | tee "$run_dir/robot.log" || robot_rc=${PIPESTATUS[0]}
if ((robot_rc == 124 || robot_rc == 137)); then
  log "the robot did not finish within ${timeout_s} s"
  robot_rc=124
fi
if [[ -s "$run_dir/wine-stderr.log" ]]; then
  log "Wine's stderr:"
  sed 's/^/  /' "$run_dir/wine-stderr.log" >&2
  # With the crash dialog off, Wine notes each crash here before its debugger
  # prints the backtrace to the console; name it, so it is not lost.
  if grep -q '^wine: Unhandled' "$run_dir/wine-stderr.log"; then
    log "a program crashed: $(grep -m1 '^wine: Unhandled' "$run_dir/wine-stderr.log")"
    if ((robot_rc == 0)); then robot_rc=1; fi
  fi
fi

shopt -s nullglob
converted=0
for bmp in "$shots_dir"/*.bmp; do
  if convert "$bmp" "${bmp%.bmp}.png"; then
    rm -f "$bmp"
    converted=$((converted + 1))
  else
    log "could not convert $bmp"
    if ((robot_rc == 0)); then robot_rc=1; fi
  fi
done
log "$converted screenshot(s) in $shots_dir"
log "robot exit code $robot_rc after $(elapsed) s"
exit "$robot_rc"
