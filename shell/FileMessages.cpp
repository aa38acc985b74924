#include "shell/FileMessages.h"

#include <cstddef>

namespace {

// More than this many lines would push the buttons of the box off the screen.
constexpr std::size_t kNamedFiles = 10;

} // namespace

std::wstring FileLines(const std::vector<std::wstring>& lines, std::wstring_view more)
{
    std::wstring text;
    for (std::size_t i = 0; i < lines.size() && i < kNamedFiles; ++i) {
        text += lines[i] + L"\n";
    }
    if (lines.size() > kNamedFiles) {
        text += ReplaceFirst(more, L"%d", std::to_wstring(lines.size() - kNamedFiles)) + L"\n";
    }
    return text;
}

std::wstring ReplaceFirst(std::wstring_view text, std::wstring_view placeholder, std::wstring_view value)
{
    std::wstring result(text);
    const std::size_t at = result.find(placeholder);
    if (at != std::wstring::npos) {
        result.replace(at, placeholder.size(), value);
    }
    return result;
}
