#pragma once
// How Windows reads a drive path before it reaches the disk. The simulated
// disk reads every path it is handed this way (SimFileSystem), so a ".." or a
// trailing dot reaches what it would reach on Windows, and tests and harnesses
// hold a path against its folder as Windows would read both.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sim {

// A drive path as Windows resolves it: the text ends at its first NUL (the
// calls take C strings), "/" is "\", "." and empty levels go, ".." takes the
// level before it away (never the drive), and trailing dots and blanks of a
// level are dropped. Other paths stay as they are.
inline std::wstring WindowsFullPath(std::wstring_view path)
{
    std::wstring text(path.substr(0, path.find(L'\0')));
    std::replace(text.begin(), text.end(), L'/', L'\\');
    if (text.size() < 3 || text[1] != L':' || text[2] != L'\\') {
        return text;
    }
    std::vector<std::wstring> levels;
    for (std::size_t start = 3; start <= text.size();) {
        const std::size_t end = std::min(text.find(L'\\', start), text.size());
        std::wstring level = text.substr(start, end - start);
        if (level != L"." && level != L"..") {
            level.erase(level.find_last_not_of(L". ") + 1);
        }
        if (level == L"..") {
            if (!levels.empty()) {
                levels.pop_back();
            }
        } else if (!level.empty() && level != L".") {
            levels.push_back(level);
        }
        start = end + 1;
    }
    std::wstring full = text.substr(0, 3);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        full += (i == 0 ? L"" : L"\\") + levels[i];
    }
    return full;
}

// The disk's names compare without regard to ASCII letter case.
inline wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }
inline wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

inline bool EqualIgnoringAsciiCase(std::wstring_view a, std::wstring_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return AsciiLower(x) == AsciiLower(y); });
}

// Whether two paths name the same place as Windows resolves them.
inline bool SamePath(std::wstring_view a, std::wstring_view b)
{
    return EqualIgnoringAsciiCase(WindowsFullPath(a), WindowsFullPath(b));
}

// Whether `path` lies below `folder` (not the folder itself), as Windows
// resolves both.
inline bool LiesBelow(std::wstring_view path, std::wstring_view folder)
{
    const std::wstring full = WindowsFullPath(path);
    std::wstring base = WindowsFullPath(folder);
    if (base.empty() || base.back() != L'\\') {
        base += L'\\';
    }
    return full.size() > base.size() && EqualIgnoringAsciiCase(std::wstring_view(full).substr(0, base.size()), base);
}

// Whether `path` is `folder` itself or lies below it.
inline bool IsOrLiesBelow(std::wstring_view path, std::wstring_view folder)
{
    return SamePath(path, folder) || LiesBelow(path, folder);
}

} // namespace platform::sim
