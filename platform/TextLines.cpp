#include "platform/TextLines.h"

#include "platform/Machine.h"
#include "platform/TextEncoding.h"

namespace platform {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::vector<std::wstring> SplitLines(std::wstring_view text)
{
    std::vector<std::wstring> lines;
    ForEachPiece(text, L'\n', [&lines](std::wstring_view line) {
        if (!line.empty() && line.back() == L'\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

std::wstring SystemAnsi(std::string_view bytes) { return System().AnsiToWide(bytes); }

} // namespace

ByteOrderMark FindByteOrderMark(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Bom)) {
        return ByteOrderMark::Utf8;
    }
    if (StartsWithUtf16LeBom(bytes)) {
        return ByteOrderMark::Utf16Le;
    }
    return ByteOrderMark::None;
}

std::vector<std::wstring> DecodeTextLines(std::string_view bytes, const AnsiDecoder& ansi)
{
    switch (FindByteOrderMark(bytes)) {
    case ByteOrderMark::Utf8:
        return SplitLines(Utf8ToWide(bytes.substr(kUtf8Bom.size())));
    case ByteOrderMark::Utf16Le:
        return SplitLines(DecodeUtf16Le(bytes.substr(kUtf16LeBom.size())));
    case ByteOrderMark::None:
        break;
    }
    return SplitLines(ansi(bytes));
}

std::vector<std::wstring> DecodeTextLines(std::string_view bytes) { return DecodeTextLines(bytes, SystemAnsi); }

std::optional<std::vector<std::wstring>> ReadTextLines(const std::wstring& path)
{
    std::string bytes;
    if (!Files().ReadFile(path, bytes)) {
        return std::nullopt;
    }
    return DecodeTextLines(bytes);
}

} // namespace platform
