#!/usr/bin/env bash
# reproducible.sh SOURCE WORK BUILD_TYPE RARPACK DISTBUILD LIBARCHIVE_ROOT JOBS
#
# Builds the shipped programs twice from copies of the source tree in two
# folders of different names and depths, and fails unless both builds give the
# same bytes: setup.exe, uninstall.exe, their debug files (the programs carry
# their checksum) and the distribution folder's data\data.rar.
#
# SOURCE is a git checkout: the copies hold what git sees in it (committed or
# not, never what it ignores, so no build folder). Both builds use the host's
# packer and distribution builder of the build that runs the test and its
# libarchive, the second one
# from a copy of the prefix in a folder of its own (the cache lies below the
# home folder, which differs between machines), with JOBS compile jobs each,
# side by side. WORK is emptied first and removed again when the bytes agree;
# when they do not, the two builds stay there.
set -euo pipefail

if (($# != 7)); then
  echo "usage: $0 SOURCE WORK BUILD_TYPE RARPACK DISTBUILD LIBARCHIVE_ROOT JOBS" >&2
  exit 2
fi
source_dir=$1 work=$2 build_type=$3 rarpack=$4 distbuild=$5 libarchive=$6 jobs=$7

# Two places that share nothing of their paths but the work folder.
trees=("$work/a/src" "$work/second-copy/one-level-deeper/src")
# What ships, relative to a build folder.
shipped=(setup/setup.exe setup/setup.exe.debug uninstall/uninstall.exe uninstall/uninstall.exe.debug
  dist/setup.exe dist/data/data.rar)

rm -rf "$work"
libarchives=("$libarchive" "$work/second-copy/libarchive")
mkdir -p "${libarchives[1]}"
cp -R "$libarchive/include" "$libarchive/lib" "${libarchives[1]}"
for tree in "${trees[@]}"; do
  mkdir -p "$tree"
  # Tracked files that still exist, and new ones git does not ignore.
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -f $file ]] && printf '%s\0' "$file"; done |
    tar --null --files-from=- -cf -) | tar -xf - -C "$tree"
done

build() {
  local tree=$1 libarchive=$2
  cmake -S "$tree" -B "$tree/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE="$build_type" \
    -DDVR_RARPACK="$rarpack" -DDVR_DISTBUILD="$distbuild" -DDVR_LIBARCHIVE_ROOT="$libarchive" >"$tree.log" 2>&1 &&
    cmake --build "$tree/build" -j "$jobs" --target setup uninstall dist >>"$tree.log" 2>&1
}

pids=()
for i in "${!trees[@]}"; do
  build "${trees[$i]}" "${libarchives[$i]}" &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "building in ${trees[$i]} failed:" >&2
    tail -n 30 "${trees[$i]}.log" >&2
    failed=1
  fi
done
((failed == 0)) || exit 1

status=0
for file in "${shipped[@]}"; do
  first=${trees[0]}/build/$file second=${trees[1]}/build/$file
  if cmp -s "$first" "$second"; then
    echo "same bytes: $file ($(stat -c %s "$first") bytes)"
  else
    echo "DIFFERENT: $file (cmp: $(cmp "$first" "$second" 2>&1 | head -n 1))" >&2
    status=1
  fi
done

if ((status == 0)); then
  rm -rf "$work"
else
  echo "the two builds are kept in $work" >&2
fi
exit $status
