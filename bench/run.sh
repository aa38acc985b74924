#!/usr/bin/env bash
# The extraction benchmark: the setup program's extraction path (ExtractArchive
# over the libarchive facility, bench/extract_bench) against bsdtar built from the
# same libarchive source with the same options, on stored RAR 4 and RAR 5
# archives of the same payload folder made by rarpack, and against a plain copy
# of that folder (cp -r natively, bench/copy_tree with CopyFileW under Wine), the
# limit for a program that reads the archive once and writes every byte once.
# Natively and under Wine. Prints wall time (median of the runs), the ratios
# ours / copy and ours / bsdtar and the peak memory of each, at several payload
# sizes, so that a peak that grows with the payload shows. See bench/README.md.
#
# Usage: bench/run.sh [native] [wine] [compress]  (default: native and wine)
#   compress: the compressed payload instead (bench/compression.sh): sizes
#   beside 7z and xz, unpacking speeds beside the stored format and the copy
# Environment:
#   BENCH_RUNS   runs per case (default 5)
#   BENCH_SIZES  payload sizes in MiB (default "50 200 1024"; the payloads and
#                one output take about 4.5 times the largest size on disk)
#   BENCH_CPUS   the processors the measured programs (and the wineserver) run
#                on, for taskset (default 12-14; empty: no pinning)
#   BENCH_DIR    scratch folder (default <repo>/build/bench)
#   BENCH_DATA   the payload folders and archives (default BENCH_DIR/data)
#   BENCH_KEEP   1 keeps the payload trees and archives for the next run
#                (default: deleted at the end, about 1 GB)
#
# Needs what scripts/install-deps.sh installs and the libarchive of
# scripts/build-libarchive.sh (its source tree too: when the scratch folder of
# that script was cleaned, the script is run again against a private cache to
# fetch the source, a few minutes, leaving the shared cache alone).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${BENCH_DIR:-$repo/build/bench}
runs=${BENCH_RUNS:-5}
read -r -a sizes <<<"${BENCH_SIZES:-50 200 1024}"
cpus=${BENCH_CPUS-12-14}
pin=()
[[ -z $cpus ]] || pin=(taskset -c "$cpus")
worlds=("$@")
((${#worlds[@]})) || worlds=(native wine)
compress=0
for w in "${worlds[@]}"; do
  [[ $w != compress ]] || compress=1
done
if ((compress)); then
  worlds=("${worlds[@]/compress/}")
  read -r -a worlds <<<"${worlds[*]}"
fi
for w in "${worlds[@]}"; do
  [[ $w == native || $w == wine ]] || { echo "run.sh: unknown world '$w' (native, wine or compress)" >&2; exit 2; }
done

log() { echo "bench: $*" >&2; }
die() { echo "bench: $*" >&2; exit 1; }

mkdir -p "$work"
results=$work/results.txt

# Our programs in Release builds of their own: the native preset is a Debug
# build under the sanitizers, no basis for a timing.
build_ours() {
  local t=$1 bdir=$work/$1 opts=(-G Ninja -DCMAKE_BUILD_TYPE=Release) targets=(extract_bench bench_measure)
  case $t in
    native) targets+=(bench_tree rarpack) ;;
    windows) opts+=(-DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake") targets+=(copy_tree) ;;
  esac
  log "building our programs ($t)"
  cmake -S "$repo" -B "$bdir" "${opts[@]}" >"$work/$t.log" 2>&1 ||
    { tail -n 30 "$work/$t.log" >&2; die "configuring $t failed"; }
  cmake --build "$bdir" -j4 --target "${targets[@]}" >>"$work/$t.log" 2>&1 ||
    { tail -n 30 "$work/$t.log" >&2; die "building $t failed"; }
}

if ((compress)); then
  build_ours native
  "$repo/bench/compression.sh" "$work/native"
  ((${#worlds[@]})) || exit 0
fi

# ---------------------------------------------------------------------------
# libarchive: the source of the cached library, checked to be the same Debian
# revision, and bsdtar built from it with the library's own options.
# ---------------------------------------------------------------------------
cache=${DVR_CACHE:-$HOME/.cache/dvr-suite}
deps=${DVR_DEPS_BUILD_DIR:-$repo/build/deps}
# The script prints the prefix of each world's library; its name ends in the
# patch set (patches/libarchive), and its stamp names the Debian revision and
# the patches.
prefix=$("$repo/scripts/build-libarchive.sh" | awk '$1 == "native:" { print $2 }')
stamp=$prefix/.complete
[[ -f $stamp ]] || die "no native libarchive from scripts/build-libarchive.sh"
revision=$(awk 'NR == 1 { print $2 }' "$stamp")
patch_set=${prefix%/native}
patch_set=${patch_set##*-}
src=$deps/src/libarchive-3.7.4
# The source must carry every patch of the library too (the CRC code lives in
# one of them): a source unpacked for another patch set is unpacked again.
source_matches() {
  local name
  [[ -f $deps/src/libarchive_$revision.dsc && -d $src ]] || return 1
  for name in $(awk '$1 == "patch" { print $3 }' "$stamp"); do
    patch -d "$src" -p1 -R --force --dry-run -s <"$repo/patches/libarchive/$name" >/dev/null 2>&1 || return 1
  done
}
if ! source_matches; then
  log "unpacking the libarchive $revision source with patch set $patch_set (private cache, the shared one stays as it is)"
  DVR_CACHE=$work/libarchive-cache "$repo/scripts/build-libarchive.sh" native >/dev/null
  rm -rf "$work/libarchive-cache"
fi
source_matches ||
  die "the source in $deps/src is not libarchive $revision with patch set $patch_set, that of the cached library"

# The options come from the library's build script itself, so bsdtar cannot
# drift from the library the product links; only the command-line tool is added.
eval "$(sed -n '/^common_opts=(/,/^)/p' "$repo/scripts/build-libarchive.sh")"
[[ " ${common_opts[*]} " == *" -DENABLE_TAR=OFF "* ]] ||
  die "scripts/build-libarchive.sh no longer has the options this script expects"
bsdtar_opts=("${common_opts[@]/-DENABLE_TAR=OFF/-DENABLE_TAR=ON}")

build_bsdtar() {
  local t=$1 bdir=$work/bsdtar-$1 opts=("${bsdtar_opts[@]}")
  case $t in
    # As scripts/build-libarchive.sh builds each world.
    native) opts+=(-DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_C_FLAGS=-fPIC -DENABLE_ICONV=ON) ;;
    mingw) opts+=(-DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DWINDOWS_VERSION=WIN7
                  -DENABLE_ICONV=OFF) ;;
  esac
  if [[ ! -f $bdir/.built-$revision-$patch_set ]]; then
    log "building bsdtar ($t) from libarchive $revision with patch set $patch_set"
    rm -rf "$bdir"
    cmake -S "$src" -B "$bdir" "${opts[@]}" >"$work/bsdtar-$t.log" 2>&1 ||
      { tail -n 30 "$work/bsdtar-$t.log" >&2; die "configuring bsdtar ($t) failed"; }
    cmake --build "$bdir" -j4 --target bsdtar >>"$work/bsdtar-$t.log" 2>&1 ||
      { tail -n 30 "$work/bsdtar-$t.log" >&2; die "building bsdtar ($t) failed"; }
    touch "$bdir/.built-$revision-$patch_set"
  fi
}

# The native programs make the payloads for both worlds.
build_ours native
for w in "${worlds[@]}"; do
  if [[ $w == native ]]; then
    build_bsdtar native
  else
    build_ours windows
    build_bsdtar mingw
  fi
done

# ---------------------------------------------------------------------------
# Payloads: one folder per size, packed as RAR 4 and as RAR 5.
# ---------------------------------------------------------------------------
data=${BENCH_DATA:-$work/data}
mkdir -p "$data"
for size in "${sizes[@]}"; do
  tree=$data/tree-$size
  if [[ ! -d $tree ]]; then
    log "making the $size MiB payload folder"
    rm -rf "$tree.partial"
    "$work/native/bench/bench_tree" "$tree.partial" "$size"
    mv "$tree.partial" "$tree"
  fi
  for format in rar4 rar5; do
    archive=$data/$format-$size.rar
    flag=()
    [[ $format == rar5 ]] && flag=(-5)
    [[ -f $archive ]] || "$work/native/tools/rarpack" "${flag[@]}" "$archive" "$tree" >/dev/null
  done
done

bench_prefix=""
cleanup() {
  local status=$?
  # Only the server of our own prefix copy.
  if [[ -n $bench_prefix ]]; then
    WINEPREFIX=$bench_prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$bench_prefix wineserver -w 2>/dev/null || true
  fi
  rm -rf "$work/out" "$work/wine"
  if [[ ${BENCH_KEEP:-0} != 1 ]]; then
    rm -rf "$data"
  fi
  exit "$status"
}
trap cleanup EXIT

# ---------------------------------------------------------------------------
# Measuring. Every run starts with an empty output folder and no dirty pages
# left by the run before; the three contenders take turns, each run in another
# order, so that a change of load on the machine falls on all of them. Every
# run's output is compared with the payload.
# ---------------------------------------------------------------------------
out=$work/out
: >"$results"

# A Windows path of a host path, through Wine's Z: drive.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# measure WORLD FORMAT SIZE TOOL RUN: one extraction, one line in the results.
# bsdtar runs as for a user who is not root: as root it would also restore
# owners and modes, which the setup program has no counterpart for.
measure() {
  local world=$1 format=$2 size=$3 tool=$4 run=$5
  local archive=$data/$format-$size.rar cmd=() report line extract=-
  rm -rf "$out"
  mkdir -p "$out"
  sync
  if [[ $world == native ]]; then
    case $tool in
      ours) cmd=("$work/native/bench/extract_bench" "$archive" "$out") ;;
      bsdtar) cmd=("$work/bsdtar-native/bin/bsdtar" -x --no-same-owner --no-same-permissions -f "$archive" -C "$out") ;;
      copy) cmd=(cp -r "$data/tree-$size" "$out/data") ;;
    esac
    report=$("${pin[@]}" "$work/native/bench/bench_measure" "${cmd[@]}" 2>&1) ||
      { echo "$report" >&2; die "$world $tool failed"; }
  else
    case $tool in
      ours) cmd=("$(winpath "$work/windows/bench/extract_bench.exe")" "$(winpath "$archive")" "$(winpath "$out")") ;;
      bsdtar) cmd=("$(winpath "$work/bsdtar-mingw/bin/bsdtar.exe")" -x --no-same-owner --no-same-permissions
                   -f "$(winpath "$archive")" -C "$(winpath "$out")") ;;
      copy) cmd=("$(winpath "$work/windows/bench/copy_tree.exe")" "$(winpath "$data/tree-$size")"
                 "$(winpath "$out/data")") ;;
    esac
    report=$(timeout 900 "${pin[@]}" wine "$work/windows/bench/bench_measure.exe" "${cmd[@]}" 2>&1) ||
      { echo "$report" >&2; die "$world $tool failed"; }
  fi
  diff -r "$data/tree-$size" "$out/data" >/dev/null || die "$world $tool: $format-$size extracted differently"
  line=$(grep '^measure:' <<<"$report") || { echo "$report" >&2; die "no measurement from $world $tool"; }
  if [[ $tool == ours ]]; then
    extract=$(sed -n 's/^ours: extract_ms=\([0-9.]*\).*/\1/p' <<<"$report")
  fi
  # world format size tool run wall_ms cpu_ms peak_kib extract_ms
  echo "$world $format $size $tool $run $(sed -E 's/.*wall_ms=([0-9.]+) cpu_ms=(-?[0-9.]+) peak_kib=([0-9]+).*/\1 \2 \3/' <<<"$line") $extract" >>"$results"
}

loads=()
for world in "${worlds[@]}"; do
  if [[ $world == wine ]]; then
    export DVR_RUN_DIR=$work/wine
    rm -rf "$DVR_RUN_DIR"
    # shellcheck source=../scripts/wine/env.sh
    source "$repo/scripts/wine/env.sh"
    "$repo/scripts/wine/prepare-prefix.sh" --copy "$WINEPREFIX" >/dev/null
    bench_prefix=$WINEPREFIX
    # A server that stays up between runs: every run starts as warm as the first.
    "${pin[@]}" wineserver -p
    "${pin[@]}" wine cmd /c exit >/dev/null 2>&1 || true
  fi
  loads+=("$world start: $(uptime)")
  log "$world: ${#sizes[@]} sizes x 2 formats x 3 contenders x $runs runs"
  tools=(ours bsdtar copy)
  for size in "${sizes[@]}"; do
    loads+=("$world $size MiB: $(uptime)")
    for format in rar4 rar5; do
      for ((run = 1; run <= runs; run++)); do
        for ((i = 0; i < 3; i++)); do
          measure "$world" "$format" "$size" "${tools[(run + i) % 3]}" "$run"
        done
      done
    done
  done
  loads+=("$world end:   $(uptime)")
done

# ---------------------------------------------------------------------------
# The table: medians over the runs.
# ---------------------------------------------------------------------------
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fastest() { sort -g | head -n1; }
# field WORLD FORMAT SIZE TOOL COLUMN: that column of every run of one case
field() {
  awk -v w="$1" -v f="$2" -v s="$3" -v t="$4" -v c="$5" '$1 == w && $2 == f && $3 == s && $4 == t { print $c }' "$results"
}

echo
echo "Extraction benchmark: medians of $runs runs; times in seconds, peak memory in MiB"
printf '%-6s %-5s %4s | %7s %7s %7s | %6s %6s %5s | %8s %8s %8s | %8s %8s\n' \
  world format MiB ours bsdtar copy "o/copy" "o/bsd" goal "ours MiB" "bsd MiB" "copy MiB" "ours ext" "ours cpu"
for world in "${worlds[@]}"; do
  for format in rar4 rar5; do
    for size in "${sizes[@]}"; do
      awk -v w="$world" -v f="$format" -v s="$size" \
        -v o="$(field "$world" "$format" "$size" ours 6 | median)" \
        -v b="$(field "$world" "$format" "$size" bsdtar 6 | median)" \
        -v c="$(field "$world" "$format" "$size" copy 6 | median)" \
        -v op="$(field "$world" "$format" "$size" ours 8 | median)" \
        -v bp="$(field "$world" "$format" "$size" bsdtar 8 | median)" \
        -v cp="$(field "$world" "$format" "$size" copy 8 | median)" \
        -v ox="$(field "$world" "$format" "$size" ours 9 | median)" \
        -v oc="$(field "$world" "$format" "$size" ours 7 | median)" \
        'function cpu(ms) { return ms < 0 ? "-" : sprintf("%.3f", ms / 1000) }
         BEGIN {
           # Within 1.25 of the copy from 200 MiB on (at 50 MiB start-up weighs
           # in), and under Wine at least 1.4 times as fast as bsdtar.
           goal = "-"
           if (s >= 200) {
             goal = o / c <= 1.25 && (w != "wine" || b / o >= 1.4) ? "ok" : "MISS"
           }
           printf "%-6s %-5s %4s | %7.3f %7.3f %7.3f | %6.2f %6.2f %5s | %8.1f %8.1f %8.1f | %8.3f %8s\n",
             w, f, s, o / 1000, b / 1000, c / 1000, o / c, o / b, goal, op / 1024, bp / 1024, cp / 1024,
             ox / 1000, cpu(oc)
         }'
    done
  done
done
echo
echo "ours, bsdtar, copy: wall time of the whole process (copy: cp -r natively, copy_tree with"
echo "CopyFileW under Wine); o/copy, o/bsd: ours / copy, ours / bsdtar. Goal from 200 MiB on:"
echo "o/copy at most 1.25, and under Wine o/bsd at most 1/1.4 = 0.71. ours ext: the ExtractArchive"
echo "call alone, inside the process; cpu: user + system time of the process (not under Wine, where"
echo "the server's share is missing). Wine's peak working set is polled and approximate."
echo "Measured programs pinned to processors: ${cpus:-none}"
echo "Load while measuring:"
printf '  %s\n' "${loads[@]}"
echo "Every run: $results"
