# shellcheck shell=bash
# 150% display scaling, made in this run's prefix copy only (WINEPREFIX is set
# by run-journey.sh) for the journeys whose machine is "dpi150" in
# tests/e2e/journeys.txt: the user's LogPixels 144 (dword 0x90) in
# HKCU\Control Panel\Desktop. Wine 8 takes the system DPI from there first
# and falls back to HKLM\System\CurrentControlSet\Hardware Profiles\Current\
# Software\Fonts LogPixels (96 in every prefix); the user's value wins.
# Written into user.reg directly: no Wine process runs in the copy yet, and
# this costs no Wine start.
set -euo pipefail
: "${WINEPREFIX:?}"

user_reg="$WINEPREFIX/user.reg"
# The section header in user.reg: [Control Panel\\Desktop] <time>. The value
# goes after the header and its #time line; a section that has one already
# (the warm prefix has none) is a recipe this script does not know.
awk -v header='[Control Panel\\\\Desktop]' '
  index($0, header " ") == 1 { in_section = 1; found = 1; print; next }
  in_section && /^#time=/ { print; print "\"LogPixels\"=dword:00000090"; in_section = 0; next }
  in_section && /^"LogPixels"=/ { clash = 1 }
  /^$/ { in_section = 0 }
  { print }
  END { if (!found || clash) exit 1 }
' "$user_reg" >"$user_reg.dpi150" || {
  echo "dpi150: $user_reg has no Control Panel\\Desktop section, or one with LogPixels already" >&2
  rm -f "$user_reg.dpi150"
  exit 1
}
mv "$user_reg.dpi150" "$user_reg"
grep -q '^"LogPixels"=dword:00000090$' "$user_reg" || { echo "dpi150: LogPixels did not arrive in $user_reg" >&2; exit 1; }
