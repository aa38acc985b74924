#include "platform/PathRules.h"

#include <algorithm>

namespace platform {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The system drops trailing dots and blanks from path levels, so "... " and
// ". ." end up as ".." or "." or nothing: none of them names a file of its own.
bool IsDotsAndBlanks(std::wstring_view level) { return level.find_first_not_of(L". ") == std::wstring_view::npos; }

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Windows opens the device, not a file, for these names with any extension:
// "nul.txt" in a folder is the null device. The superscript digits count as
// digits for COM and LPT.
bool IsDeviceName(std::wstring_view level)
{
    static constexpr std::wstring_view kDevices[] = {
        L"CON",       L"PRN",       L"AUX",  L"NUL",       L"CONIN$",    L"CONOUT$",   L"COM1", L"COM2",
        L"COM3",      L"COM4",      L"COM5", L"COM6",      L"COM7",      L"COM8",      L"COM9", L"COM\u00B9",
        L"COM\u00B2", L"COM\u00B3", L"LPT1", L"LPT2",      L"LPT3",      L"LPT4",      L"LPT5", L"LPT6",
        L"LPT7",      L"LPT8",      L"LPT9", L"LPT\u00B9", L"LPT\u00B2", L"LPT\u00B3",
    };
    std::wstring_view stem = level.substr(0, level.find(L'.'));
    // Windows ignores blanks at the end of the stem: "con .txt" is the console too.
    while (!stem.empty() && stem.back() == L' ') {
        stem.remove_suffix(1);
    }
    return std::any_of(std::begin(kDevices), std::end(kDevices),
                       [stem](std::wstring_view device) { return EqualsIgnoringAsciiCase(stem, device); });
}

// Whether Windows makes a file or folder of this name and nothing else: no
// control character, none of the characters it refuses in names (':' names a
// drive or an alternate data stream), no device. The simulated machine must
// refuse them the same way.
bool IsNameToMake(std::wstring_view level)
{
    const bool refusedCharacter = std::any_of(level.begin(), level.end(), [](wchar_t c) {
        return c < 0x20 || std::wstring_view(L":<>\"|?*").find(c) != std::wstring_view::npos;
    });
    return !refusedCharacter && !IsDeviceName(level);
}

} // namespace

std::vector<std::wstring_view> PathLevels(std::wstring_view entry)
{
    std::vector<std::wstring_view> levels;
    std::size_t start = 0;
    while (start <= entry.size()) {
        const std::size_t end = std::min(entry.find_first_of(L"/\\", start), entry.size());
        if (end > start) {
            levels.push_back(entry.substr(start, end - start));
        }
        start = end + 1;
    }
    return levels;
}

bool FitsFilePath(std::wstring_view path) { return path.size() <= kLongestFilePath; }

bool IsFullFolderPath(std::wstring_view path)
{
    if (path.find(L'\0') != std::wstring_view::npos) {
        return false;
    }
    const bool driveLetter = path.size() >= 3 && AsciiUpper(path[0]) >= L'A' && AsciiUpper(path[0]) <= L'Z';
    if (driveLetter && path[1] == L':' && IsSeparator(path[2])) {
        return true;
    }
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) {
        return false;
    }
    // A share: a server and a share name, each at least one character, and no
    // server "." or "?", which are the namespaces of devices and of long paths.
    const std::wstring_view rest = path.substr(2);
    const std::size_t serverEnd = rest.find_first_of(L"/\\");
    if (serverEnd == 0 || serverEnd == std::wstring_view::npos || serverEnd + 1 >= rest.size() ||
        IsSeparator(rest[serverEnd + 1])) {
        return false;
    }
    const std::wstring_view server = rest.substr(0, serverEnd);
    return server != L"." && server != L"?";
}

bool EntryStaysInside(std::wstring_view entry)
{
    if (entry.empty() || IsSeparator(entry.front()) || entry.find(L':') != std::wstring_view::npos ||
        entry.find(L'\0') != std::wstring_view::npos) {
        return false;
    }
    const std::vector<std::wstring_view> levels = PathLevels(entry);
    return std::none_of(levels.begin(), levels.end(), IsDotsAndBlanks);
}

std::optional<std::vector<std::wstring>> SafeEntryLevels(std::wstring_view folder, std::wstring_view entry)
{
    if (folder.empty() || !EntryStaysInside(entry)) {
        return std::nullopt;
    }
    std::wstring path(folder);
    if (!IsSeparator(path.back())) {
        path += L'\\';
    }
    std::vector<std::wstring> levels;
    for (const std::wstring_view level : PathLevels(entry)) {
        if (!IsNameToMake(level)) {
            return std::nullopt;
        }
        path = levels.empty() ? path + std::wstring(level) : levels.back() + L'\\' + std::wstring(level);
        if (!FitsFilePath(path)) {
            return std::nullopt;
        }
        levels.push_back(path);
    }
    return levels;
}

std::optional<std::wstring> SafeEntryPath(std::wstring_view folder, std::wstring_view entry)
{
    auto levels = SafeEntryLevels(folder, entry);
    if (!levels) {
        return std::nullopt;
    }
    return std::move(levels->back());
}

} // namespace platform
