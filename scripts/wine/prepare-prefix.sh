#!/usr/bin/env bash
# Builds the warm Wine prefix of the Windows test world (one for each
# DVR_WINE_ARCH, see env.sh), and hands out fresh copies of it.
#
#   prepare-prefix.sh               build the warm prefix unless it is ready
#   prepare-prefix.sh --copy DEST   the same, then copy it to DEST (a new
#                                   directory) for one run; its shell folders
#                                   (Desktop...) point to $DVR_RUN_DIR/home
#                                   when DVR_RUN_DIR is set, else to DEST.home
#
# A new prefix costs 15-20 s of wineboot; a copy of a ready one about a second.
# The warm prefix lives outside the repository, in
# ${DVR_CACHE:-~/.cache/dvr-suite}/wine-prefix-<wine version>-<recipe hash>[-win32],
# and carries a stamp with the hash of this recipe: change the recipe and the
# next run builds a new one. Concurrent callers wait on a lock instead of building twice.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
copy_dest=""
case "${1:-}" in
  "") ;;
  --copy)
    copy_dest="${2:?--copy needs a destination directory}"
    ;;
  *)
    echo "usage: prepare-prefix.sh [--copy DEST]" >&2
    exit 2
    ;;
esac

# The copy belongs to the caller's run; remember it before env.sh is sourced
# for the warm prefix (its own sandbox home).
caller_run_dir="${DVR_RUN_DIR:-}"
unset DVR_RUN_DIR
# shellcheck source=SCRIPTDIR/env.sh
source "$here/env.sh"
# shellcheck source=SCRIPTDIR/xvfb.sh
source "$here/xvfb.sh"

warm="$DVR_WARM_PREFIX"
build_home="$HOME"
stamp="$warm/.dvr-prefix-stamp"
recipe="$DVR_PREFIX_RECIPE"
log() { echo "prepare-prefix: $*" >&2; }

# Wine's own font files (fonts-wine): this Wine build does not look in
# /usr/share/wine/fonts, so without them Tahoma falls back to DejaVu Sans.
wine_fonts_dir=/usr/share/wine/fonts
cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

# Chinese text. Wine links CJK fonts behind Tahoma and MS Sans Serif through
# the FontLink\SystemLink lists, which every process rewrites for its own code
# page; all of those lists name "MINGLIU.TTC,PMingLiU". A link entry resolves
# only when a face with that file name belongs to a family of that name, so
# WenQuanYi Micro Hei is installed once as mingliu.ttc and the face name
# PMingLiU is replaced by it. One copy only: Wine keeps a single face for
# identical font files, and which file name survives would be chance.
#
# Captions are drawn in bold Tahoma. Wine looks up the link list of a face by
# its full name, and Wine's bold Tahoma is a face of its own ("Tahoma Bold")
# for which Wine writes no list, so under code page 1252 (en-US, pt-PT) the
# caption showed boxes while the dialog body was fine; under the Chinese code
# pages the Microsoft Sans Serif fallback hid the problem. The fix is a
# SystemLink list for "Tahoma Bold"; Wine leaves values it does not manage
# alone when the code page changes, so it holds for every locale.
cjk_font_file=mingliu.ttc
cjk_family="WenQuanYi Micro Hei"
cjk_replaced_faces=("PMingLiU" "MingLiU" "SimSun" "NSimSun" "MS UI Gothic" "Microsoft YaHei" "Microsoft JhengHei")
bold_face_links=("Tahoma Bold")
bold_face_link_list="MINGLIU.TTC,PMingLiU"

# REG_MULTI_SZ data as .reg hex(7): UTF-16LE, each string and the list ended by NUL.
reg_multi_sz_hex() {
  local s out=""
  for s in "$@"; do out+="$s"$'\n'; done
  printf '%s\n' "$out" | tr '\n' '\0' | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v |
    tr -s ' \n' ',' | sed 's/^,//; s/,$//'
}

# wine regedit reads hex(7) data as UTF-16 only from a UTF-16 file (an 8-bit
# file turns every byte into a character), so the file is written as UTF-16LE
# with a byte-order mark and CRLF line ends, like one exported by regedit.
write_registry_file() {
  local f="$1" face
  printf '\xff\xfe' >"$f"
  {
    echo 'Windows Registry Editor Version 5.00'
    echo
    # Without a window manager every hide or destroy of a managed window
    # waits 2 s for a WM state change that never comes; unmanaged windows
    # also get their caption and frame drawn by Wine itself.
    echo '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]'
    echo '"Managed"="N"'
    echo
    # A program that crashes must end at once with its exception code, so a
    # journey reports the crash; Wine's crash dialog would keep it alive in
    # another process until the journey timed out.
    echo '[HKEY_CURRENT_USER\Software\Wine\WineDbg]'
    echo '"ShowCrashDialog"=dword:00000000'
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
    for face in "${cjk_replaced_faces[@]}"; do
      echo "\"$face\"=\"$cjk_family\""
    done
    echo
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]'
    for face in "${bold_face_links[@]}"; do
      echo "\"$face\"=hex(7):$(reg_multi_sz_hex "$bold_face_link_list")"
    done
    echo
  } | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE >>"$f"
}

build_prefix() {
  local tmp="$warm.build.$$"
  rm -rf "$warm" "$warm".build.*
  log "building $warm (wine $DVR_WINE_VERSION)"
  local t0=$SECONDS
  export WINEPREFIX="$tmp"
  dvr_xvfb_start
  trap 'WINEPREFIX="$tmp" wineserver -k 2>/dev/null || true; dvr_xvfb_stop; rm -rf "$tmp"' EXIT

  # The "wine32 is missing" complaint about syswow64\rundll32.exe is harmless.
  LC_ALL=C.UTF-8 wineboot -i >"$DVR_CACHE/wineboot.log" 2>&1 || {
    log "wineboot failed:"; cat "$DVR_CACHE/wineboot.log" >&2; exit 1; }
  wineserver -w
  log "wineboot done after $((SECONDS - t0)) s"

  local fonts="$tmp/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  cp "$wine_fonts_dir"/*.ttf "$wine_fonts_dir"/*.fon "$fonts"/
  cp "$cjk_font" "$fonts/$cjk_font_file"

  write_registry_file "$tmp/drive_c/dvr-prefix.reg"
  LC_ALL=C.UTF-8 wine regedit /S 'C:\dvr-prefix.reg'
  rm -f "$tmp/drive_c/dvr-prefix.reg"
  wineserver -w

  # Check the settings really arrived before calling the prefix ready.
  local user_reg="$tmp/user.reg"
  grep -q '"Managed"="N"' "$user_reg" || { log "Managed=N missing from user.reg"; exit 1; }
  grep -q '"ShowCrashDialog"=dword:00000000' "$user_reg" || { log "ShowCrashDialog=0 missing from user.reg"; exit 1; }
  grep -q '"PMingLiU"="WenQuanYi Micro Hei"' "$user_reg" || { log "font replacements missing from user.reg"; exit 1; }
  grep -q '"Tahoma Bold"=str(7):"MINGLIU.TTC,PMingLiU\\0"' "$tmp/system.reg" ||
    { log "SystemLink for Tahoma Bold missing from system.reg"; exit 1; }

  dvr_xvfb_stop
  trap - EXIT
  printf '%s\n' "$recipe" "wine $DVR_WINE_VERSION" "built $(date -u +%FT%TZ)" "home $build_home" >"$tmp/.dvr-prefix-stamp"
  mv "$tmp" "$warm"
  export WINEPREFIX="$warm"
  log "ready after $((SECONDS - t0)) s ($(du -sh "$warm" | cut -f1))"
}

mkdir -p "$DVR_CACHE"
exec 9>"$DVR_CACHE/wine-prefix.lock"
if ! flock -w 900 9; then
  log "another run held $DVR_CACHE/wine-prefix.lock for 15 minutes; giving up"
  exit 1
fi
if [[ -f "$stamp" ]] && [[ "$(head -n1 "$stamp")" == "$recipe" ]]; then
  :
else
  build_prefix
fi

if [[ -n "$copy_dest" ]]; then
  if [[ -e "$copy_dest" ]]; then
    log "$copy_dest already exists; a run gets a fresh copy"
    exit 1
  fi
  mkdir -p "$(dirname "$copy_dest")"
  cp -a "$warm" "$copy_dest"
  # Still under the lock: nobody rebuilds the warm prefix while we copy.
  flock -u 9
  # The shell folders (Desktop, Documents, ...) are symlinks to the sandbox
  # home of the build; point them at a home of this run's own, so that a run
  # sees only what it wrote itself (a desktop shortcut lands there).
  if [[ -n "$caller_run_dir" ]]; then
    new_home="$caller_run_dir/home"
  else
    new_home="${copy_dest%/}.home"
  fi
  mkdir -p "$new_home"
  while IFS= read -r -d '' link; do
    if [[ "$(readlink "$link")" == "$build_home" ]]; then
      ln -sfn "$new_home" "$link"
    fi
  done < <(find "$copy_dest/drive_c/users" -maxdepth 2 -type l -print0)
fi
