#!/usr/bin/env bash
# The compressed payload: sizes of rarpack --compress beside 7z -mx=9 and
# tar + xz -9, and unpacking speeds (setup's extraction path, extract_bench,
# natively, beside the stored RAR 5 and a plain copy, and beside 7z and xz
# unpacking theirs), on the demo payload and on a vendor-like tree of real
# binaries and help files made from what Debian installed on this machine.
# Every unpacked tree is compared with its source. Called by run.sh
# (bench/run.sh compress); see bench/README.md.
#
# Usage: bench/compression.sh RAR_BUILD_DIR
# Environment: BENCH_DIR (scratch), BENCH_RUNS (runs per case, default 3),
#   BENCH_VENDOR_MIB (size of the shared libraries taken, default 230),
#   BENCH_UNAR_SECONDS (time limit of unar's unpacking, default 60).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
work=${BENCH_DIR:-$repo/build/bench}/compression
runs=${BENCH_RUNS:-3}
vendor_mib=${BENCH_VENDOR_MIB:-230}
die() { echo "bench: $*" >&2; exit 1; }
for tool in 7z xz; do
  command -v "$tool" >/dev/null || die "$tool missing: run scripts/install-deps.sh"
done

rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# The vendor-like tree: regular shared libraries of up to 16 MiB (a vendor's
# DLLs; the compiler libraries beyond, two builds of LLVM among them, are no
# product's) in name order up to the size asked, and every regular file of
# /usr/share/doc (text, HTML, gzip'd changelogs). Links are left out, as the
# packer refuses them.
make_vendor() {
  local tree=$1 limit=$((vendor_mib * 1024 * 1024)) total=0 size file
  mkdir -p "$tree/lib" "$tree/doc"
  while IFS= read -r file; do
    size=$(stat -c %s "$file")
    ((total + size <= limit)) || break
    cp "$file" "$tree/lib/"
    total=$((total + size))
  done < <(find /usr/lib/x86_64-linux-gnu -maxdepth 1 -type f -name '*.so*' -size -16M | LC_ALL=C sort)
  (cd /usr/share/doc && find . -type f -print0 | tar --null -T - -cf -) | tar -xf - -C "$tree/doc"
}

seconds() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.3f", (e - s) / 1e9 }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# time_runs CMD...: median wall time of `runs` runs, each into an empty out/.
time_runs() {
  local run start end times=()
  for ((run = 0; run < runs; run++)); do
    rm -rf "$work/out"
    mkdir -p "$work/out"
    sync
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=("$(seconds "$start" "$end")")
  done
  printf '%s\n' "${times[@]}" | median
}

mkdir -p "$work/demo"
cp -r "$repo/demo/payload" "$work/demo/data"
make_vendor "$work/vendor/data"

printf '\nCompressed payload: sizes in bytes, unpacking in seconds (median of %s) and MB/s of unpacked data\n' "$runs"
printf '%-7s %11s | %11s %11s %11s %6s %6s | %8s %8s %8s %8s %8s | %8s\n' payload bytes stored rar7 7z-mx9 \
  rar/7z rar/xz "ours" stored copy 7z xz "ours MB/s"
for name in demo vendor; do
  tree=$work/$name/data
  bytes=$(find "$tree" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
  "$build/tools/rarpack" -5 "$work/$name-stored.rar" "$tree" >/dev/null
  start=$(date +%s%N)
  "$build/tools/rarpack" --compress "$work/$name.rar" "$tree" >/dev/null
  pack=$(seconds "$start" "$(date +%s%N)")
  (cd "$work/$name" && 7z a -mx=9 -bd "$work/$name.7z" data >/dev/null)
  tar -C "$work/$name" -cf - data | xz -9 -T1 >"$work/$name.tar.xz"
  # unar is very slow on a large solid archive (well below 1 MB/s on the
  # vendor tree), so it gets a time limit.
  if timeout "${BENCH_UNAR_SECONDS:-60}" unar -q -o "$work/unar-$name" "$work/$name.rar" >/dev/null 2>&1; then
    diff -r "$tree" "$work/unar-$name/data" >/dev/null && unar_check=same || unar_check=differs
  else
    (($? == 124)) && unar_check="not done in ${BENCH_UNAR_SECONDS:-60} s" || unar_check=fails
  fi
  rm -rf "$work/unar-$name"

  ours=$(time_runs "$build/bench/extract_bench" "$work/$name.rar" "$work/out")
  diff -r "$tree" "$work/out/data" >/dev/null || die "$name: unpacked differently"
  stored=$(time_runs "$build/bench/extract_bench" "$work/$name-stored.rar" "$work/out")
  copy=$(time_runs cp -r "$tree" "$work/out/data")
  sevenz=$(time_runs 7z x -bd -o"$work/out" "$work/$name.7z")
  diff -r "$tree" "$work/out/data" >/dev/null || die "$name: 7z unpacked differently"
  xzs=$(time_runs tar -C "$work/out" -xJf "$work/$name.tar.xz")
  rar=$(stat -c %s "$work/$name.rar")
  awk -v n="$name" -v b="$bytes" -v s="$(stat -c %s "$work/$name-stored.rar")" -v r="$rar" \
    -v z="$(stat -c %s "$work/$name.7z")" -v x="$(stat -c %s "$work/$name.tar.xz")" \
    -v o="$ours" -v st="$stored" -v c="$copy" -v sz="$sevenz" -v xs="$xzs" \
    'BEGIN { printf "%-7s %11d | %11d %11d %11d %6.3f %6.3f | %8.3f %8.3f %8.3f %8.3f %8.3f | %8.1f\n",
             n, b, s, r, z, r / z, r / x, o, st, c, sz, xs, b / 1e6 / o }'
  echo "  $name: packing took $pack s; xz: $(stat -c %s "$work/$name.tar.xz") bytes; unar extracts it: $unar_check"
done
echo "rar7: rarpack --compress (solid RAR 5); stored: rarpack -5; ours: setup's extraction path"
echo "(extract_bench, Release) of the compressed archive; goals: rar/7z at most 1.3, ours at least 100 MB/s."
