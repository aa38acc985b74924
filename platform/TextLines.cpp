#include "platform/TextLines.h"

#include "platform/Machine.h"

#include <string_view>

namespace platform {

namespace {

std::vector<std::wstring> SplitLines(std::wstring_view text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos) {
            end = text.size();
        }
        std::wstring_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

std::optional<std::vector<std::wstring>> ReadTextLines(const std::wstring& path)
{
    std::string bytes;
    if (!Files().ReadFile(path, bytes)) {
        return std::nullopt;
    }
    return DecodeTextLines(bytes);
}

std::vector<std::wstring> DecodeTextLines(std::string_view bytes) { return SplitLines(System().AnsiToWide(bytes)); }

} // namespace platform
