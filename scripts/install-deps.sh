#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine needs to build and test both worlds.
# Idempotent and quick: when every package is already installed it touches
# neither the network nor apt's lists. Runs as root; never edits /etc/apt.
set -euo pipefail

packages=(
  # native world
  g++ cmake ninja-build libgtest-dev
  # the fuzzing harnesses: clang, and libFuzzer with the sanitizer runtimes
  # (libclang_rt.fuzzer-x86_64.a comes with libclang-rt-14-dev)
  clang-14 libclang-rt-14-dev
  # Windows world: the -posix flavour gives std::thread/std::mutex via winpthread;
  # the i686 compilers build the distribution for 32-bit Windows
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix
  # the distribution builder's Authenticode signing, and the throwaway
  # certificates its test signs with
  osslsigncode openssl
  # running and watching the Windows programs
  wine wine64 xvfb xauth imagemagick fonts-wqy-microhei fonts-wine
  # the 32-bit Windows world: Wine's i386 build (needs the i386 architecture)
  wine32:i386
  # libarchive from Debian's source package: apt-get source + dpkg-source -x
  # (dpkg-dev brings patch for the Debian patches; xz-utils unpacks the tarballs)
  dpkg-dev xz-utils
  # an independent RAR reader the compressed payloads are checked against
  # (unar, lsar), and the compressors the benchmark sets them beside
  unar p7zip-full
)

# One dpkg-query for all names (fast path). Only "install ok installed" counts;
# half-configured, removed or never-seen packages are missing. dpkg-query exits
# non-zero when it knows a name not at all, hence the || true.
# A name with an architecture (wine32:i386) is looked up and counted as such.
declare -A installed=()
while read -r name arch want ok state; do
  [[ "$want $ok $state" == "install ok installed" ]] || continue
  installed[$name]=1
  installed[$name:$arch]=1
done < <(dpkg-query -W -f='${Package} ${Architecture} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ -n ${installed[$p]:-} ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if ((EUID != 0)); then
  echo "install-deps: missing packages (${missing[*]}); run as root" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# wine32 is an i386 package: dpkg must know the architecture before apt's lists
# are read (this changes dpkg's own state, not /etc/apt).
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
