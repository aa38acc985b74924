#include "shell/FileMessages.h"

#include "platform/DecimalText.h"

#include <cstddef>
#include <set>

namespace {

// More than this many lines would push the buttons of the box off the screen.
constexpr std::size_t kNamedFiles = 10;

// Windows compares names without regard to letter case.
std::wstring Folded(const std::wstring& line)
{
    std::wstring folded = line;
    for (wchar_t& c : folded) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return folded;
}

} // namespace

std::wstring FileLines(const std::vector<std::wstring>& lines, std::wstring_view more)
{
    // A file the install writes twice (the client's program, listed and then
    // taken from its language's folder) is one file to the user.
    std::vector<std::wstring> unique;
    std::set<std::wstring> seen;
    for (const std::wstring& line : lines) {
        if (seen.insert(Folded(line)).second) {
            unique.push_back(line);
        }
    }
    std::wstring text;
    for (std::size_t i = 0; i < unique.size() && i < kNamedFiles; ++i) {
        text += unique[i] + L"\n";
    }
    if (unique.size() > kNamedFiles) {
        text += ReplaceFirst(more, L"%d", platform::DecimalText(static_cast<int>(unique.size() - kNamedFiles))) + L"\n";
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

std::wstring FilesInUseText(const std::vector<platform::FileInUse>& inUse, const FilesInUseTexts& texts)
{
    std::vector<std::wstring> lines;
    for (const platform::FileInUse& file : inUse) {
        if (file.programs.empty()) {
            lines.push_back(file.path);
            continue;
        }
        std::wstring programs;
        for (const std::wstring& program : file.programs) {
            programs += (programs.empty() ? L"" : L", ") + program;
        }
        lines.push_back(file.path + L" " + ReplaceFirst(texts.usedBy, L"%s", programs));
    }
    return std::wstring(texts.heading) + L"\n\n" + FileLines(lines, texts.more) + L"\n" + std::wstring(texts.retry);
}
