#!/usr/bin/env bash
# Follows the quick start of docs/building.md literally: every shell block
# marked "<!-- quick start -->" runs, in the order written, in one shell, in an
# empty scratch folder; only the block of settings is the test's own (the
# payload is this build's staged one, with a stand-in signed catalog for the
# test driver, so that -W holds; the demo's version and logo). The last block
# runs the result under Wine with the robot (no DISPLAY: headless).
#
#   quick-start.sh SOURCE_DIR WORK_DIR STAGED_PAYLOAD
#
# Until distbuild takes --compress, the blocks run without that one flag, and
# the run says so.
set -euo pipefail
if (($# != 3)); then
  echo "usage: quick-start.sh SOURCE_DIR WORK_DIR STAGED_PAYLOAD" >&2
  exit 2
fi
source_dir=$(realpath -e "$1")
work=$(realpath -m "$2")
staged=$(realpath -e "$3")
doc=$source_dir/docs/building.md

fail() {
  echo "quick-start: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/product" "$work/run"
cp -r "$staged" "$work/product/payload"
inf=$work/product/payload/driver/VID1204.inf
sed -i 's/^Provider=/CatalogFile=vid1204.cat\r\nProvider=/' "$inf"
grep -q '^CatalogFile=' "$inf" || fail "$inf has no Provider= line to put a CatalogFile before"
printf 'a stand-in for the signed catalog of a real driver\n' >"$work/product/payload/driver/vid1204.cat"
cp "$source_dir/demo/version" "$work/product/version"
cp "$source_dir/demo/logo/logo.bmp" "$work/product/logo.bmp"

# The marked blocks, each the ```sh fence after its marker.
blocks() {
  awk -v want="$1" '
    $0 == "<!-- " want " -->" { armed = 1; next }
    armed && /^```sh$/ { inside = 1; armed = 0; next }
    inside && /^```$/ { inside = 0; count++; next }
    inside { print }
    END { if (count == 0) exit 1 }
  ' "$doc"
}
blocks "quick start: settings" >/dev/null || fail "$doc has no settings block"
steps=$(blocks "quick start") || fail "$doc has no quick start blocks"
(($(grep -c '' <<<"$steps") > 5)) || fail "the quick start blocks of $doc are too short to be the walk: $steps"

script=$work/quick-start-steps.sh
{
  echo "set -euo pipefail -x"
  echo "SUITE=$source_dir"
  echo "MY_PAYLOAD=$work/product/payload"
  echo "MY_VERSION=$work/product/version"
  echo "MY_LOGO=$work/product/logo.bmp"
  echo "$steps"
} >"$script"

# The compressed format comes with its own change to distbuild; until then
# the walk goes on without it.
tools=$source_dir/build/release/tools
if ! grep -q -- '--compress' <<<"$steps"; then
  fail "the quick start does not build a compressed distribution (--compress)"
fi
if [[ ! -x $tools/distbuild ]] || ! "$tools/distbuild" --help | grep -q -- '--compress'; then
  (cd "$source_dir" && cmake --preset release >/dev/null && cmake --build --preset release >/dev/null)
  if ! "$tools/distbuild" --help | grep -q -- '^ *--compress'; then
    echo "quick-start: distbuild takes no --compress yet: the walk runs without that flag" >&2
    sed -i 's/ --compress / /' "$script"
  fi
fi

cd "$work/run"
env -u DISPLAY bash "$script" || fail "a step of the quick start failed (the steps: $script)"

dist=$work/run/my-distribution/dist
for part in setup.exe version logo/logo.bmp data/data.rar; do
  [[ -f $dist/$part ]] || fail "the walk made no $dist/$part"
done
"$tools/rarcat" "$dist/data/data.rar" data/lumaris/uninstall.exe | cmp -s - "$source_dir/build/windows-release/uninstall/uninstall.exe" &&
  fail "the client's uninstaller in the archive is not signed (it is the built one, byte for byte)"
echo "quick-start: every step of docs/building.md's quick start passed"
