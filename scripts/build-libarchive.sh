#!/usr/bin/env bash
# Builds libarchive 3.7.4 from Debian trixie's source package as a static
# library for every world (native g++, mingw-w64 x86-64 and i686) and caches the result
# outside the repository, so later runs and fresh clones cost nothing.
#
# Usage: scripts/build-libarchive.sh [native] [mingw] [mingw32]   (default: all)
# Environment:
#   DVR_CACHE           cache root                 (default ~/.cache/dvr-suite)
#   DVR_DEPS_BUILD_DIR  scratch folder for sources, builds and logs
#                                                  (default <repo>/build/deps)
#   DVR_APT_DIR         private apt configuration  (default <scratch>/apt)
#
# Result: $DVR_CACHE/libarchive-3.7.4-<debian revision>-p<patch set>/{native,mingw,mingw32}/
#         include/{archive.h,archive_entry.h} and lib/libarchive.a
#
# Our own patches (patches/libarchive/*.patch, applied in name order with
# patch -p1 on top of Debian's) are part of the cache key: <patch set> is the
# start of the SHA-256 of their contents, so a build made with other patches,
# or none, is never used. cmake/LibArchive.cmake computes the same key.
set -euo pipefail

# Trixie carries the security fixes and the RAR4 window fix that bookworm's
# 3.6.2 lacks; a different upstream version must be looked at by a person.
readonly UPSTREAM=3.7.4 SUITE=trixie SRCPKG=libarchive

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${DVR_DEPS_BUILD_DIR:-$repo/build/deps}
apt_dir=${DVR_APT_DIR:-$build_dir/apt}
cache=${DVR_CACHE:-${HOME:?set HOME or DVR_CACHE}/.cache/dvr-suite}
log_dir=$build_dir/logs
patch_dir=$repo/patches/libarchive

die() { echo "build-libarchive: $*" >&2; exit 1; }

targets=("$@")
((${#targets[@]})) || targets=(native mingw mingw32)
for t in "${targets[@]}"; do
  [[ $t == native || $t == mingw || $t == mingw32 ]] || die "unknown target '$t' (native, mingw or mingw32)"
done

# In byte order of their names, whatever the locale: the key is that of the
# patches' bytes in this order.
patches=()
while IFS= read -r -d '' p; do
  patches+=("$p")
done < <(find "$patch_dir" -maxdepth 1 -type f -name '*.patch' -print0 2>/dev/null | LC_ALL=C sort -z)
patch_set=p$(cat /dev/null "${patches[@]}" | sha256sum | cut -c1-12)

mkdir -p "$cache" "$build_dir"
# One run at a time per cache (clones share it) and per scratch folder.
# Always in this order, so two runs can't hold one lock each.
exec 8>"$cache/.libarchive.lock"
exec 9>"$build_dir/.libarchive.lock"
if ! flock -n 8 || ! flock -n 9; then
  echo "build-libarchive: waiting for another run to finish" >&2
  flock 8
  flock 9
fi

# The newest completed prefix of a target with this patch set, over all Debian
# revisions in the cache. A stamp is written only after the files are in place.
stamped_prefix() {
  local t=$1 stamp dir best='' best_ver='' ver
  for stamp in "$cache/libarchive-$UPSTREAM"-*-"$patch_set/$t/.complete"; do
    [[ -e $stamp ]] || continue
    dir=${stamp%/.complete}
    ver=${dir%/"$t"}
    ver=${ver##*/libarchive-}
    ver=${ver%-"$patch_set"}
    if [[ -z $best ]] || dpkg --compare-versions "$ver" gt "$best_ver"; then
      best=$dir best_ver=$ver
    fi
  done
  [[ -n $best ]] && printf '%s\n' "$best"
}

report() {
  local t
  for t in "${targets[@]}"; do
    printf '%-8s %s\n' "$t:" "$(stamped_prefix "$t")"
  done
}

pending=()
for t in "${targets[@]}"; do
  stamped_prefix "$t" >/dev/null || pending+=("$t")
done
if ((${#pending[@]} == 0)); then
  report
  exit 0
fi

for tool in apt-get dpkg-source patch cmake ninja flock; do
  command -v "$tool" >/dev/null || die "$tool not found: run scripts/install-deps.sh"
done
for t in "${pending[@]}"; do
  case $t in
    native) cc=gcc ;;
    mingw) cc=x86_64-w64-mingw32-gcc-posix ;;
    mingw32) cc=i686-w64-mingw32-gcc-posix ;;
  esac
  command -v "$cc" >/dev/null || die "$cc not found: run scripts/install-deps.sh"
done

rm -rf "$log_dir"
mkdir -p "$log_dir"

fail_with_log() {
  local what=$1 file=$2
  echo "build-libarchive: $what failed; last lines of $file:" >&2
  tail -n 40 "$file" >&2 || true
  exit 1
}

# ---------------------------------------------------------------------------
# Fetch: a private apt configuration with only a deb-src line for trixie, so
# /etc/apt stays untouched. The mirror is whatever this machine already uses.
# ---------------------------------------------------------------------------
src_list=$apt_dir/$SUITE-src.sources
apt_generated=("$src_list" "$apt_dir/lists" "$apt_dir/cache" "$apt_dir/parts")

# The generated list and apt's downloaded indexes name the mirror host; they
# must not outlive the fetch.
cleanup_apt() {
  rm -rf "${apt_generated[@]}"
  rmdir "$apt_dir" 2>/dev/null || true
}
trap cleanup_apt EXIT

# Logs are kept, so anything that looks like an address is masked in them.
mirror_hosts=()
scrub() {
  local args=(-E -e 's#[A-Za-z][A-Za-z0-9+.-]*://[^ ]*#<mirror>#g') h
  for h in "${mirror_hosts[@]}"; do
    args+=(-e "s#${h//./\\.}#<mirror>#g")
  done
  sed "${args[@]}"
}

fetch_log=$log_dir/fetch.log
system_list=/etc/apt/sources.list.d/debian.sources
[[ -r $system_list ]] || die "$system_list not found: cannot tell which Debian mirror to use"
# shellcheck source=/dev/null
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[[ -n $codename ]] || die "cannot tell this machine's Debian release from /etc/os-release"

cleanup_apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
# Keep the main-archive stanza only (its Suites name the release itself, the
# security stanza names <release>-security), then ask it for trixie's sources.
awk -v rel="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
  {
    main = 0
    n = split($0, lines, "\n")
    for (i = 1; i <= n; i++)
      if (lines[i] ~ /^Suites:/) {
        k = split(lines[i], w, /[ \t]+/)
        for (j = 2; j <= k; j++) if (w[j] == rel) main = 1
      }
    if (main) { print; exit }
  }' "$system_list" |
  sed -e 's/^Types:.*/Types: deb-src/' -e "s/^Suites:.*/Suites: $SUITE/" >"$src_list"
grep -q '^URIs:' "$src_list" || die "no main-archive stanza for '$codename' in $system_list"
mapfile -t mirror_hosts < <(sed -nE 's#^URIs:[[:space:]]*##p' "$src_list" | tr ' ' '\n' |
  sed -nE 's#^[a-z+]+://([^/:]+).*#\1#p')

apt_opts=(
  -o Dir::Etc::SourceList="$src_list"
  -o Dir::Etc::SourceParts="$apt_dir/parts"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
)
# apt drops to its _apt user for downloads, which can't write into a root-owned
# build folder; we already are the user who owns it.
((EUID != 0)) || apt_opts+=(-o APT::Sandbox::User=root)

{ apt-get "${apt_opts[@]}" -q update 2>&1 | scrub >>"$fetch_log"; } ||
  fail_with_log "apt-get update (private $SUITE source list)" "$fetch_log"

version=$(apt-cache "${apt_opts[@]}" showsrc "$SRCPKG" 2>>"$fetch_log" |
  awk '/^Package:/ { p = $2 } /^Version:/ && p == "'"$SRCPKG"'" { print $2; exit }')
[[ -n $version ]] || fail_with_log "looking up $SRCPKG in $SUITE" "$fetch_log"
version_noepoch=${version#*:}
upstream=${version_noepoch%-*}
revision=${version_noepoch##*-}
[[ $version_noepoch == *-* ]] || die "$SRCPKG $version in $SUITE has no Debian revision"
if [[ $upstream != "$UPSTREAM" ]]; then
  die "Debian $SUITE now has $SRCPKG $version, not $UPSTREAM. Check its changes against the RAR notes, then update UPSTREAM in this script and cmake/LibArchive.cmake."
fi

src_root=$build_dir/src
mkdir -p "$src_root"
# apt-get source skips files already downloaded with matching hashes.
{ (cd "$src_root" && apt-get "${apt_opts[@]}" -q source --download-only "$SRCPKG=$version") 2>&1 |
  scrub >>"$fetch_log"; } || fail_with_log "apt-get source $SRCPKG=$version" "$fetch_log"
cleanup_apt

dsc=$src_root/${SRCPKG}_${version_noepoch}.dsc
src_dir=$src_root/$SRCPKG-$UPSTREAM
[[ -f $dsc ]] || fail_with_log "download of $dsc" "$fetch_log"
rm -rf "$src_dir"
# dpkg-source -x applies Debian's patches (the security fixes live there).
(cd "$src_root" && dpkg-source -x "$dsc" "$src_dir") >>"$fetch_log" 2>&1 ||
  fail_with_log "dpkg-source -x $dsc" "$fetch_log"
# Then ours. A patch that no longer applies stops the build: a new Debian
# revision must be looked at by a person, never built without it.
for p in "${patches[@]}"; do
  echo "applying ${p#"$repo"/}" >>"$fetch_log"
  patch -d "$src_dir" -p1 --forward --batch --no-backup-if-mismatch <"$p" >>"$fetch_log" 2>&1 ||
    fail_with_log "applying ${p#"$repo"/}" "$fetch_log"
done

base=$cache/$SRCPKG-$UPSTREAM-$revision-$patch_set

# ---------------------------------------------------------------------------
# Build. Only what reading RAR4/RAR5 and writing to disk need: no compression
# libraries, crypto, XML, regex, ACL/xattr, and none of the command-line tools.
# ---------------------------------------------------------------------------
common_opts=(
  -G Ninja -Wno-dev
  -DCMAKE_BUILD_TYPE=Release
  -DENABLE_ZLIB=OFF -DENABLE_BZip2=OFF -DENABLE_LZMA=OFF -DENABLE_LZ4=OFF
  -DENABLE_LZO=OFF -DENABLE_ZSTD=OFF
  -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_CNG=OFF
  -DENABLE_LIBB2=OFF
  # libmd (pulled in by libbsd-dev) would be linked silently when present;
  # the built-in hash code is enough, and consumers must need nothing extra.
  -DLIBMD_FOUND=OFF
  -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF
  -DENABLE_PCREPOSIX=OFF -DENABLE_PCRE2POSIX=OFF -DENABLE_LIBGCC=OFF
  # With no regex library left, configure would stop with "libgcc not found";
  # regex only serves bsdtar's -s.
  -DPOSIX_REGEX_LIB=NONE
  -DENABLE_ACL=OFF -DENABLE_XATTR=OFF
  -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_UNZIP=OFF
  -DENABLE_TEST=OFF -DENABLE_INSTALL=OFF -DENABLE_WERROR=OFF
)

build_target() {
  local t=$1 start=$SECONDS
  local bdir=$build_dir/$SRCPKG-$t tlog=$log_dir/$t.log prefix=$base/$t
  local opts=("${common_opts[@]}")
  case $t in
    native)
      # Linked into test executables and maybe shared objects later; glibc's
      # iconv lets RAR4 UTF-16 names and RAR5 UTF-8 names meet the locale.
      opts+=(-DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_C_FLAGS=-fPIC -DENABLE_ICONV=ON) ;;
    mingw | mingw32)
      # Windows converts names itself (WideChar APIs); WinCrypt comes from advapi32.
      local toolchain=$repo/cmake/mingw-w64-x86_64.cmake
      [[ $t == mingw32 ]] && toolchain=$repo/cmake/mingw-w64-i686.cmake
      opts+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DWINDOWS_VERSION=WIN7 -DENABLE_ICONV=OFF) ;;
  esac

  rm -rf "$bdir"
  cmake -S "$src_dir" -B "$bdir" "${opts[@]}" >"$tlog" 2>&1
  # Only the static library: the shared target would need a DLL import setup.
  cmake --build "$bdir" --target archive_static >>"$tlog" 2>&1

  local lib
  for lib in "$bdir/libarchive/libarchive.a" "$bdir/libarchive/libarchive_static.a"; do
    [[ -f $lib ]] && break
  done
  [[ -f $lib ]] || { echo "no static library in $bdir/libarchive" >>"$tlog"; return 1; }
  if [[ $t == native ]] && ! grep -q '^#define HAVE_ICONV 1' "$bdir/config.h"; then
    echo "warning: glibc iconv not found; RAR names are not converted" >>"$tlog"
  fi
  # cmake/LibArchive.cmake links nothing beyond the C library (and advapi32 on
  # Windows); stop here if this configure found a library it would also need.
  local extra
  extra=$(sed -n 's/^Libs.private:[[:space:]]*//p' "$bdir/build/pkgconfig/libarchive.pc")
  if [[ -n ${extra//[[:space:]]/} ]]; then
    echo "libarchive wants extra libraries ($extra): turn them off above or link them in cmake/LibArchive.cmake" >>"$tlog"
    return 1
  fi

  # Assemble beside the final place, then move: a half-copied prefix never
  # looks complete, and the stamp comes last.
  local stage=$prefix.tmp.$$
  rm -rf "$stage" "$prefix"
  mkdir -p "$stage/include" "$stage/lib"
  cp "$src_dir/libarchive/archive.h" "$src_dir/libarchive/archive_entry.h" "$stage/include/"
  cp "$lib" "$stage/lib/libarchive.a"
  grep -E '^#define (HAVE_ICONV|HAVE_WINCRYPT_H|HAVE_BCRYPT_H|HAVE_ZLIB_H|_WIN32_WINNT) ' \
    "$bdir/config.h" >"$stage/config-summary.txt" || true
  mv "$stage" "$prefix"
  {
    printf '%s %s %s\n' "$SRCPKG" "$version" "$(date -u +%Y-%m-%dT%H:%M:%SZ)"
    for p in "${patches[@]}"; do
      printf 'patch %s %s\n' "$(sha256sum <"$p" | cut -c1-64)" "${p##*/}"
    done
  } >"$prefix/.complete"
  echo "build-libarchive: $t done in $((SECONDS - start)) s" >&2
}

# Targets whose prefix for this very revision is missing. When trixie moved to
# a new revision since the last build, all are rebuilt, so the worlds keep
# reading RAR with the same library.
to_build=()
for t in "${targets[@]}"; do
  [[ -e $base/$t/.complete ]] || to_build+=("$t")
done
rm -rf "$base"/*.tmp.*

echo "build-libarchive: building $SRCPKG $version for ${to_build[*]} (logs in $log_dir)" >&2
# Configure is mostly single-threaded compiler probes, so the targets are
# built side by side.
declare -A pids=()
for t in "${to_build[@]}"; do
  build_target "$t" &
  pids[$t]=$!
done
failed=()
for t in "${to_build[@]}"; do
  wait "${pids[$t]}" || failed+=("$t")
done
for t in "${failed[@]}"; do
  echo "build-libarchive: $t build failed; last lines of $log_dir/$t.log:" >&2
  tail -n 40 "$log_dir/$t.log" >&2 || true
done
((${#failed[@]} == 0)) || exit 1

report
