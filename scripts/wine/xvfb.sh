# shellcheck shell=bash
# A private X server for one test run.
#
# Sourced:  dvr_xvfb_start   -> exports DISPLAY, sets DVR_XVFB_PID
#           dvr_xvfb_stop    -> stops exactly that server (by its pid)
# Run:      xvfb.sh CMD ARGS...  runs one command on a private server.
#
# Every run gets its own server, even when DISPLAY is already set, so that a
# developer's desktop (window manager, other windows, another screen size)
# never changes what the programs under test see. Xvfb picks a free display
# itself (-displayfd), so parallel runs of other people do not collide.

DVR_XVFB_GEOMETRY="${DVR_XVFB_GEOMETRY:-1280x800x24}"

dvr_xvfb_start() {
  local dir display="" deadline
  dir="$(mktemp -d "${TMPDIR:-/tmp}/dvr-xvfb.XXXXXX")"
  # No display number: with -displayfd alone the server takes the first free one.
  Xvfb -displayfd 3 -screen 0 "$DVR_XVFB_GEOMETRY" -nolisten tcp -noreset \
    3>"$dir/display" >"$dir/log" 2>&1 </dev/null &
  DVR_XVFB_PID=$!
  DVR_XVFB_DIR="$dir"
  deadline=$((SECONDS + 15))
  while ((SECONDS < deadline)); do
    # The server writes the number followed by a newline once it accepts clients.
    if [[ -s "$dir/display" ]] && [[ "$(tail -c1 "$dir/display" | od -An -c | tr -d ' ')" == '\n' ]]; then
      display="$(tr -dc '0-9' <"$dir/display")"
      break
    fi
    if ! kill -0 "$DVR_XVFB_PID" 2>/dev/null; then
      break
    fi
    sleep 0.05
  done
  if [[ -z "$display" ]]; then
    echo "xvfb: Xvfb did not report a display within 15 s; its log:" >&2
    cat "$dir/log" >&2
    dvr_xvfb_stop
    return 1
  fi
  export DISPLAY=":$display"
  echo "xvfb: Xvfb pid $DVR_XVFB_PID on $DISPLAY ($DVR_XVFB_GEOMETRY)" >&2
}

dvr_xvfb_stop() {
  if [[ -n "${DVR_XVFB_PID:-}" ]]; then
    kill "$DVR_XVFB_PID" 2>/dev/null || true
    local _
    for _ in $(seq 1 50); do
      kill -0 "$DVR_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$DVR_XVFB_PID" 2>/dev/null; then
      kill -KILL "$DVR_XVFB_PID" 2>/dev/null || true
    fi
    wait "$DVR_XVFB_PID" 2>/dev/null || true
  fi
  [[ -n "${DVR_XVFB_DIR:-}" ]] && rm -rf "$DVR_XVFB_DIR"
  DVR_XVFB_PID=""
  DVR_XVFB_DIR=""
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  if (($# == 0)); then
    echo "usage: xvfb.sh COMMAND [ARGS...]" >&2
    exit 2
  fi
  trap dvr_xvfb_stop EXIT
  dvr_xvfb_start
  rc=0
  "$@" || rc=$?
  exit "$rc"
fi
