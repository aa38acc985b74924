# shellcheck shell=bash
# The Windows version a run's prefix copy reports, made before any Wine
# process starts in it (WINEPREFIX is set by run-journey.sh):
#   windows-version.sh 7    Windows 7 SP1, 6.1.7601 (what Wine 8 makes anyway)
#   windows-version.sh 10   Windows 10, 10.0.18362
# Wine derives the version it reports from the values winecfg writes for its
# "Windows version" setting, in both registry views of
# HKLM\Software\Microsoft\Windows NT\CurrentVersion and in
# HKLM\System\CurrentControlSet\Control\Windows; this writes the same values
# into system.reg directly, which costs no Wine start. Both versions are
# written, so a run never depends on Wine's default. A program with a
# supported-OS manifest (setup.exe, uninstall.exe) is told the real version; one
# without is told 6.2 on Windows 10, as Windows does.
set -euo pipefail
: "${WINEPREFIX:?}"

version="${1:?usage: windows-version.sh 7|10}"
case "$version" in
  7)
    values=('"CSDVersion"="Service Pack 1"' '"CurrentBuild"="7601"' '"CurrentBuildNumber"="7601"'
            '"CurrentVersion"="6.1"' '"ProductName"="Microsoft Windows 7"')
    service_pack='"CSDVersion"=dword:00000100'
    ;;
  10)
    values=('"CSDVersion"=""' '"CurrentBuild"="18362"' '"CurrentBuildNumber"="18362"'
            '"CurrentMajorVersionNumber"=dword:0000000a' '"CurrentMinorVersionNumber"=dword:00000000'
            '"CurrentVersion"="10.0"' '"ProductName"="Microsoft Windows 10"')
    service_pack='"CSDVersion"=dword:00000000'
    ;;
  *)
    echo "windows-version: no Windows $version (7 or 10)" >&2
    exit 2
    ;;
esac

system_reg="$WINEPREFIX/system.reg"
# In each CurrentVersion section the version values are dropped and this
# version's written after the section's #time line; in Control\Windows the
# service pack number is replaced. A 64-bit prefix has both registry views of
# CurrentVersion, a 32-bit one (WINEARCH=win32) only the one: each view the
# prefix has, and Control\Windows, must be there.
awk -v values="$(printf '%s\n' "${values[@]}")" -v service_pack="$service_pack" -v wine_arch="${WINEARCH:-win64}" '
  function header(line) { sub(/ [0-9]+$/, "", line); return line }
  /^\[/ {
    section = header($0)
    kind = ""
    if (section == "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion]") kind = "version"
    else if (section == "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows NT\\\\CurrentVersion]") kind = "wow"
    else if (section == "[System\\\\CurrentControlSet\\\\Control\\\\Windows]") kind = "windows"
    if (kind != "") found[kind] = 1
    if (kind == "wow") kind = "version"
    print; next
  }
  /^$/ { kind = "" }
  kind == "version" && /^#time=/ { print; print values; next }
  kind == "version" && /^"(CSDVersion|CurrentBuild|CurrentBuildNumber|CurrentMajorVersionNumber|CurrentMinorVersionNumber|CurrentVersion|ProductName)"=/ { next }
  kind == "windows" && /^"CSDVersion"=/ { print service_pack; replaced = 1; next }
  { print }
  END { if (!found["version"] || !found["windows"] || !replaced || found["wow"] != (wine_arch != "win32")) exit 1 }
' "$system_reg" >"$system_reg.version" || {
  echo "windows-version: $system_reg lacks a CurrentVersion or Control\\Windows section of the known shape" >&2
  rm -f "$system_reg.version"
  exit 1
}
mv "$system_reg.version" "$system_reg"
views=2
[[ ${WINEARCH:-win64} == win32 ]] && views=1
for value in "${values[@]}"; do
  [[ $(grep -cxF "$value" "$system_reg") -ge $views ]] || { echo "windows-version: $value did not arrive in $system_reg" >&2; exit 1; }
done
