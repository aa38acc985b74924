#!/usr/bin/env bash
# Draws the setup program's pictures into setup/res/ (or the folder given):
#   setup.ico     icon 128: a camera lens on a blue rounded square with a red
#                 record dot; 16, 20, 24, 32, 40, 48, 64 and 256 pixels
#   menu.bmp      bitmap 140, the main menu's side banner, 144 x 282
#   language.bmp  bitmap 133, the language dialog's side banner, 112 x 273
# and the uninstaller's into uninstall/res/ (or the second folder given), with
# a red "remove" mark where the setup pictures have the record dot:
#   uninstall.ico icon 128, the same sizes as setup.ico
#   side.bmp      bitmap 129, the main and finish dialogs' side banner, 140 x 271
# The generated files are committed; this script is how they were made. It
# uses only ImageMagick's own drawing (no fonts: the "DVR" lettering is drawn
# as strokes), so the same ImageMagick gives the same bytes on every run.
#
# Usage: scripts/make-artwork.sh [setup output folder [uninstaller output folder]]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/setup/res}
uninstall_out=${2:-$root/uninstall/res}
mkdir -p "$out" "$uninstall_out"

# A convert on PATH may be a stand-in; take the first that says it is
# ImageMagick.
im=
for c in /usr/bin/convert "$(command -v convert || true)"; do
  if [[ -n $c && -x $c ]] && "$c" -version 2>/dev/null | grep -q '^Version: ImageMagick'; then
    im=$c
    break
  fi
done
[[ -n $im ]] || { echo "make-artwork: ImageMagick's convert is missing (apt-get install imagemagick)" >&2; exit 1; }

# One thread: resampling sums in a fixed order, so the bytes never vary.
export MAGICK_THREAD_LIMIT=1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Everything is drawn four times too large and scaled down, which smooths the
# edges better than the drawing's own anti-aliasing alone.
readonly X=4
# PNGs (the icon's 256-pixel image is one) without time stamps or comments.
readonly STRIP=(-strip -define "png:exclude-chunks=date,time,tEXt,zTXt,iTXt")

# Colours shared by icon and banners.
readonly BLUE_TOP='#3d95f5' BLUE_BOTTOM='#1559c9'
readonly LENS_DARK='#0d2750' LENS_IRIS='#1f5fae' LENS_PUPIL='#081b38'
readonly REC_RED='#ea3a3f'

# MVG below is in picture units; each drawing starts with "scale X,X" once
# (scales compound, so the pieces themselves never set one).

# lens CX CY R [detail]: the lens.
# detail=full adds the iris ring and a second glint (for 40 pixels and up).
lens() {
  local cx=$1 cy=$2 r=$3 detail=${4:-full}
  awk -v cx="$cx" -v cy="$cy" -v r="$r" -v d="$detail" \
    -v dark="$LENS_DARK" -v iris="$LENS_IRIS" -v pupil="$LENS_PUPIL" 'BEGIN {
    print "stroke none"
    printf "fill white circle %g,%g %g,%g\n", cx, cy, cx, cy - r
    if (d == "full") {
      printf "fill %s circle %g,%g %g,%g\n", dark, cx, cy, cx, cy - r * 0.80
      printf "fill %s circle %g,%g %g,%g\n", iris, cx, cy, cx, cy - r * 0.55
      printf "fill %s circle %g,%g %g,%g\n", pupil, cx, cy, cx, cy - r * 0.33
      printf "fill #ffffffd9 ellipse %g,%g %g,%g 0,360\n", cx - r * 0.25, cy - r * 0.275, r * 0.16, r * 0.10
      printf "fill #ffffff66 circle %g,%g %g,%g\n", cx + r * 0.30, cy + r * 0.275, cx + r * 0.30, cy + r * 0.275 - r * 0.06
    } else {
      # Small sizes: a thicker ring, a lighter centre and one big glint, so
      # that 16 pixels still read as a lens and not as a dark blot.
      printf "fill %s circle %g,%g %g,%g\n", dark, cx, cy, cx, cy - r * 0.69
      printf "fill #2a6cc0 circle %g,%g %g,%g\n", cx, cy, cx, cy - r * 0.31
      printf "fill #ffffffe6 circle %g,%g %g,%g\n", cx - r * 0.21, cy - r * 0.23, cx - r * 0.21, cy - r * 0.23 - r * 0.17
    }
  }'
}

# record_dot CX CY R RING: the red dot with a white ring that keeps it apart
# from the blue behind it.
record_dot() {
  printf 'fill %s stroke white stroke-width %s circle %s,%s %s,%s\n' \
    "$REC_RED" "$4" "$1" "$2" "$1" "$(awk -v y="$2" -v r="$3" 'BEGIN { print y - r }')"
}

# remove_mark CX CY R RING: the uninstaller's mark in place of the record
# dot: the same red dot and ring, crossed by a white bar.
remove_mark() {
  record_dot "$@"
  awk -v cx="$1" -v cy="$2" -v r="$3" 'BEGIN {
    printf "stroke none fill white rectangle %g,%g %g,%g\n", cx - r * 0.58, cy - r * 0.15, cx + r * 0.58, cy + r * 0.15
  }'
}

# icon_master DETAIL FILE [MARK]: the icon drawn on a 256-unit square, with
# the record dot (MARK record_dot, the default) or remove_mark.
icon_master() {
  local detail=$1 file=$2 mark=${3:-record_dot} s=$((256 * X))
  if [[ $detail == full ]]; then
    local box="12,12 244,244 48,48" lensv="124 138 80 full" dot="200 56 22 7"
  else
    local box="6,6 250,250 44,44" lensv="112 146 84 small" dot="204 52 36 10"
  fi
  {
    echo "scale $X,$X"
    # shellcheck disable=SC2086  # the values are lists of numbers on purpose
    lens $lensv
    # shellcheck disable=SC2086
    $mark $dot
  } >"$tmp/icon-$detail.mvg"
  "$im" -size ${s}x${s} xc:none -fill white -draw "scale $X,$X roundrectangle $box" "$tmp/mask.png"
  "$im" -size ${s}x${s} "gradient:$BLUE_TOP-$BLUE_BOTTOM" -alpha set \
    "$tmp/mask.png" -compose DstIn -composite -compose Over \
    -draw "$(<"$tmp/icon-$detail.mvg")" "${STRIP[@]}" "$file"
}

# The lettering "DVR" as strokes (the V filled, for a flat point): 14 units
# high, starting at the given point.
lettering() {
  local x0=$1 y0=$2
  cat <<MVG
scale $X,$X
translate $x0,$y0
fill none stroke white stroke-width 2.8 stroke-linejoin miter stroke-linecap butt
path 'M 1.4,1.4 L 5.6,1.4 A 5.6,5.6 0 0 1 11.2,7 A 5.6,5.6 0 0 1 5.6,12.6 L 1.4,12.6 Z'
path 'M 34.4,14 L 34.4,1.4 L 40,1.4 A 3.5,3.5 0 0 1 40,8.4 L 34.4,8.4 M 39.4,8.4 L 44.6,14'
fill white stroke none
polygon 15.6,0 18.6,0 22.6,9.82 26.6,0 29.6,0 23.9,14 21.3,14
MVG
}

# banner WIDTH HEIGHT FILE [MARK]: the side picture. It is drawn 124 units
# wide and scaled evenly to its pixel size, which is its place in dialog units
# at 96 DPI with Tahoma 9 (about 1.75 pixels per unit). MARK as for the icon.
# Stored with a palette of 256 colours, a third of the bytes of true colour:
# the octree at full depth keeps enough blues for the gradients, and the
# error diffusion hides the steps between them. Uncompressed, because
# diffused pixels leave run-length coding nothing to gain.
banner() {
  local out_w=$1 out_h=$2 file=$3 mark=${4:-record_dot}
  local w=124 h=$((out_h * 124 / out_w))
  local w4=$((w * X)) h4=$((h * X))
  # Watermark rings, centred near the lower right corner; the lens and the
  # lettering sit in the upper half, clear of the rings' busiest area.
  local wx=104 wy=$((h - 44))
  {
    echo "scale $X,$X fill none stroke #ffffff22 stroke-width 1"
    for r in 18 34 50 66 82 98; do
      echo "circle $wx,$wy $wx,$((wy - r))"
    done
  } >"$tmp/rings.mvg"
  {
    echo "scale $X,$X"
    lens 60 80 34 full
    $mark 89 51 7 2.5
  } >"$tmp/emblem.mvg"
  # 45.6 units of lettering centred on 60.
  lettering 37.2 127 >"$tmp/lettering.mvg"
  "$im" -size ${w4}x${h4} "gradient:#2f86e8-#0b3b80" \
    \( -size $((w4 * 2))x$((w4 * 2)) 'radial-gradient:#ffffff24-#ffffff00' \) \
    -geometry -$((w4 * 3 / 4))-$((w4 * 3 / 4)) -compose Over -composite \
    -draw "$(<"$tmp/rings.mvg")" -draw "$(<"$tmp/emblem.mvg")" -draw "$(<"$tmp/lettering.mvg")" \
    -draw "scale $X,$X stroke none fill #ffffff80 rectangle 44,153 76,153.75" \
    -filter Lanczos -resize "${out_w}x${out_h}!" -alpha off \
    -dither FloydSteinberg -treedepth 8 -colors 256 -type Palette -compress None \
    -strip "BMP3:$file"
}

# le16 N, le32 N: N as little-endian bytes, as the icon's directory has them.
# shellcheck disable=SC2059  # the format is the bytes, as octal escapes
le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

# icon FILE [MARK]: the simpler drawing up to 32 pixels, the detailed one above.
# Up to 32 pixels each image is a 32-bit bitmap; from 40 up a PNG, a third of
# the bytes (the icon loader of Windows Vista and later, and Wine's, read PNG
# images of any size). ImageMagick writes PNG only for 256 pixels, so the
# directory is put together here: the bitmaps' entries taken from icons of
# one image each that ImageMagick wrote, the PNGs' entries made here.
icon() {
  local file=$1 mark=${2:-record_dot} s src offset
  local sizes=(16 20 24 32 40 48 64 256)
  icon_master small "$tmp/small.png" "$mark"
  icon_master full "$tmp/full.png" "$mark"
  offset=$((6 + 16 * ${#sizes[@]}))
  : >"$tmp/entries" && : >"$tmp/images"
  for s in "${sizes[@]}"; do
    src=$tmp/full.png
    ((s <= 32)) && src=$tmp/small.png
    # Quality 95: the strongest zlib level with adaptive filtering.
    "$im" "$src" -filter Lanczos -resize ${s}x${s} "${STRIP[@]}" -quality 95 "PNG32:$tmp/icon-$s.png"
    if ((s <= 32)); then
      "$im" "$tmp/icon-$s.png" "ICO:$tmp/icon-$s.ico"
      # Its one entry without the offset, then the bitmap behind it.
      tail -c +7 "$tmp/icon-$s.ico" | head -c 12 >>"$tmp/entries"
      tail -c +23 "$tmp/icon-$s.ico" >"$tmp/image"
    else
      # Width and height (0 stands for 256), no palette, one plane, 32 bits.
      { le16 $((s & 255 | (s & 255) << 8)); le16 0; le16 1; le16 32; } >>"$tmp/entries"
      le32 "$(stat -c %s "$tmp/icon-$s.png")" >>"$tmp/entries"
      cp "$tmp/icon-$s.png" "$tmp/image"
    fi
    le32 $offset >>"$tmp/entries"
    offset=$((offset + $(stat -c %s "$tmp/image")))
    cat "$tmp/image" >>"$tmp/images"
  done
  { le16 0; le16 1; le16 ${#sizes[@]}; cat "$tmp/entries" "$tmp/images"; } >"$file"
}

icon "$out/setup.ico"
banner 144 282 "$out/menu.bmp"
banner 112 273 "$out/language.bmp"
echo "make-artwork: wrote setup.ico, menu.bmp, language.bmp to $out"

icon "$uninstall_out/uninstall.ico" remove_mark
banner 140 271 "$uninstall_out/side.bmp" remove_mark
echo "make-artwork: wrote uninstall.ico, side.bmp to $uninstall_out"
