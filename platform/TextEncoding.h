#pragma once
// Conversions between wide text (UTF-16 code units held in wchar_t, on every
// platform) and the byte forms files use. The system's 8-bit code page is the
// platform's business (see ISystem); these are the fixed encodings.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

bool StartsWithUtf16LeBom(std::string_view bytes);

// Bytes after the byte-order mark, as UTF-16 LE. An odd last byte is dropped.
std::wstring DecodeUtf16Le(std::string_view bytes);
std::string EncodeUtf16Le(std::wstring_view text);

// UTF-8 <-> UTF-16 code units. Invalid sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view bytes);
std::string WideToUtf8(std::wstring_view text);

// Hands `each` the pieces of `text` between its `separator`s in turn, empty
// ones included, for as long as it returns true; a separator at the very end
// ends the last piece and starts none.
template <typename Each>
void ForEachPiece(std::wstring_view text, wchar_t separator, Each&& each)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::wstring_view::npos) {
            end = text.size();
        }
        if (!each(text.substr(start, end - start))) {
            return;
        }
        start = end + 1;
    }
}

// A multi-string (a device's hardware-id list, for one): UTF-16 LE texts, each
// with its NUL, the list ended by one more NUL. Splitting yields the texts up
// to the first empty one or the end of the data; a last text without its NUL
// ends with the data.
std::vector<std::wstring> SplitMultiString(std::string_view bytes);
std::string MultiString(const std::vector<std::wstring>& texts);

} // namespace platform
