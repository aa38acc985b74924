# shellcheck shell=bash
# Environment of the Windows test world. Sourced by every script that runs Wine.
#
# Wine writes into $HOME while it creates a prefix (the shell folders Desktop,
# Documents, ... become symlinks to $HOME), and it drops sockets into
# $XDG_RUNTIME_DIR, so both point into a sandbox: a test never touches the real
# home of whoever runs it.
#
# Optional inputs:
#   DVR_CACHE    where the warm prefix is cached (default ~/.cache/dvr-suite)
#   DVR_WINE_ARCH  win64 (default), or win32 for the 32-bit Windows world: a
#                prefix of 32-bit Windows, warmed and cached apart
#   DVR_RUN_DIR  root of one run: its prefix copy, sandbox home and runtime dir
#                live in prefix/, home/ and xdg/ below it
# Safe to source more than once: the real home is remembered on the first pass.

: "${DVR_REAL_HOME:=$HOME}"
export DVR_REAL_HOME
export DVR_CACHE="${DVR_CACHE:-$DVR_REAL_HOME/.cache/dvr-suite}"

# Quiet Wine (this also hides the "wine32 is missing" nag of a 64-bit-only
# Debian build), 64-bit prefixes unless the 32-bit world asks otherwise, no
# Mono/Gecko installer prompts and no .desktop files written into the host's
# menus.
export WINEDEBUG=-all
export DVR_WINE_ARCH="${DVR_WINE_ARCH:-win64}"
case "$DVR_WINE_ARCH" in
  win64 | win32) ;;
  *)
    echo "env.sh: DVR_WINE_ARCH must be win64 or win32, not '$DVR_WINE_ARCH'" >&2
    return 2
    ;;
esac
export WINEARCH="$DVR_WINE_ARCH"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The warm prefix is tied to the Wine build that made it: a package upgrade
# gets a new prefix instead of an old one that the new Wine would "update" at
# the start of every run.
if [[ -z "${DVR_WINE_VERSION:-}" ]]; then
  DVR_WINE_VERSION="$(wine --version 2>/dev/null)"
  DVR_WINE_VERSION="${DVR_WINE_VERSION#wine-}"
  DVR_WINE_VERSION="$(printf '%s' "$DVR_WINE_VERSION" | tr -c 'A-Za-z0-9.+-' '-' | tr -s '-' | sed 's/-$//')"
  : "${DVR_WINE_VERSION:=unknown}"
fi
export DVR_WINE_VERSION
# ... and to its recipe (this file and prepare-prefix.sh): branches with
# different recipes share one cache without rebuilding each other's prefix.
# The recipe also names the Wine loaders installed: a 64-bit prefix made
# before wine32 came has no 32-bit system (syswow64 stays empty), and once
# wine32 is there the `wine` command starts every program through it, which
# then fails on that prefix ("could not load kernel32.dll").
DVR_WINE_LOADERS="$(for loader in /usr/lib/wine/wine /usr/lib/wine/wine64; do
  [[ -x $loader ]] && printf '%s\n' "$loader"
done)"
DVR_PREFIX_RECIPE="$({
  cat "$(dirname "${BASH_SOURCE[0]}")/prepare-prefix.sh" "${BASH_SOURCE[0]}"
  printf 'loaders:\n%s\n' "$DVR_WINE_LOADERS"
} | sha256sum | cut -d' ' -f1)"
export DVR_PREFIX_RECIPE
export DVR_WARM_PREFIX="$DVR_CACHE/wine-prefix-$DVR_WINE_VERSION-${DVR_PREFIX_RECIPE:0:12}"
# The 32-bit world's prefix lies beside it: the same recipe, another Windows.
[[ $DVR_WINE_ARCH == win64 ]] || DVR_WARM_PREFIX+="-$DVR_WINE_ARCH"

if [[ -n "${DVR_RUN_DIR:-}" ]]; then
  export WINEPREFIX="$DVR_RUN_DIR/prefix"
  export HOME="$DVR_RUN_DIR/home"
  export XDG_RUNTIME_DIR="$DVR_RUN_DIR/xdg"
else
  # Building the warm prefix: its own sandbox beside it in the cache.
  export WINEPREFIX="$DVR_WARM_PREFIX"
  export HOME="$DVR_CACHE/home-$DVR_WINE_VERSION"
  [[ $DVR_WINE_ARCH == win64 ]] || HOME+="-$DVR_WINE_ARCH"
  export XDG_RUNTIME_DIR="$DVR_CACHE/xdg"
fi
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
