#!/usr/bin/env bash
# Fails when a folder includes a folder above it. The lower layers serve any
# installer: they must not know the setup program or the uninstaller, and the
# uninstaller stands on its own beside setup (it is copied into the install
# folder and runs after setup's files are gone).
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the folders it may include besides itself
declare -A allowed=(
  [platform]=""
  [ui]="platform"
  [progress]="platform ui"
  [shell]="platform"
  [setup]="platform ui progress shell"
  [uninstall]="platform ui progress shell"
)

status=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file line text; do
    included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    [[ $included == "$folder" ]] && continue
    [[ " ${allowed[$folder]} " == *" $included "* ]] && continue
    echo "$file:$line: $folder/ may not include $included/ (${text#"${text%%[![:space:]]*}"})"
    status=1
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$folder" \
             --include='*.h' --include='*.cpp' || true)
done
exit $status
