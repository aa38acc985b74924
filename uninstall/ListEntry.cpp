#include "uninstall/ListEntry.h"

namespace uninstall {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The system drops trailing dots and blanks from path levels, so "... " and
// ". ." end up as ".." or "." or nothing: none of them names a file of its own.
bool IsDotsAndBlanks(std::wstring_view level)
{
    return !level.empty() && level.find_first_not_of(L". ") == std::wstring_view::npos;
}

} // namespace

bool EntryStaysInside(std::wstring_view entry)
{
    // The system's calls take C strings: a NUL ends the path there, so ".." and
    // a NUL would reach the parent folder, whatever follows it.
    if (entry.empty() || IsSeparator(entry.front()) || entry.find(L':') != std::wstring_view::npos ||
        entry.find(L'\0') != std::wstring_view::npos) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < entry.size() && !IsSeparator(entry[end])) {
            ++end;
        }
        if (IsDotsAndBlanks(entry.substr(start, end - start))) {
            return false;
        }
        if (end == entry.size()) {
            return true;
        }
        start = end + 1;
    }
}

} // namespace uninstall
