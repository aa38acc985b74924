/*
 * Converts text between wide strings, UTF-16LE bytes and UTF-8, and packs string lists into
 * zero-terminated UTF-16LE blocks and back. The UTF-16LE pair copies units one by one without
 * checking surrogates, and the list functions build on it. The UTF-8 pair goes through code points
 * and puts U+FFFD in place of malformed input, so neither direction reports an error.
 */
#include "platform/TextEncoding.h"

#include "platform/Utf16.h"

namespace platform {

bool StartsWithUtf16LeBom(std::string_view bytes) { return bytes.substr(0, kUtf16LeBom.size()) == kUtf16LeBom; }

// A BOM is not removed here but comes out as the first unit. The loop needs two bytes per unit, so
// an odd last byte is dropped.
std::wstring DecodeUtf16Le(std::string_view bytes)
{
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Without the unsigned cast, a byte of 0x80 or more could be sign-extended and overwrite
        // the high half.
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(static_cast<wchar_t>(low | (high << 8)));
    }
    return text;
}

std::string EncodeUtf16Le(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const wchar_t unit : text) {
        // Keeps 16 bits even where wchar_t is wider: 0x20AC becomes the bytes AC 20.
        const auto value = static_cast<unsigned>(unit) & 0xFFFFu;
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>(value >> 8));
    }
    return bytes;
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

std::wstring Utf8ToWide(std::string_view bytes)
{
    std::wstring out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        // Must precede the loop below, which reads up to bytes[i + extra]. A sequence cut off by
        // the end gives one U+FFFD and ends the decoding.
        if (i + extra >= bytes.size() && extra > 0) {
            AppendUtf16(out, kReplacement);
            break;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        const bool overlong = (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (!valid || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            AppendUtf16(out, kReplacement);
            // Only the lead byte is skipped, so the bytes after it are decoded afresh: C0 80, an
            // overlong zero, gives two U+FFFD.
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += extra + 1;
    }
    return out;
}

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = static_cast<char32_t>(text[i]) & 0xFFFF;
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size()) {
            const char32_t low = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written below as F0 9F 98
                // 80.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // Still a surrogate here means it had no partner; the unit after it was not consumed and
        // is encoded on its own.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::vector<std::wstring> SplitMultiString(std::string_view bytes)
{
    const std::wstring units = DecodeUtf16Le(bytes);
    std::vector<std::wstring> texts;
    ForEachPiece(units, L'\0', [&texts](std::wstring_view text) {
        if (text.empty()) {
            return false;
        }
        texts.emplace_back(text);
        return true;
    });
    return texts;
}

// {"a"} becomes 61 00 00 00 00 00, and an empty list just the closing 00 00. An empty text writes
// the same two bytes as that end mark, so it cannot be told from the end of the list.
std::string MultiString(const std::vector<std::wstring>& texts)
{
    std::string bytes;
    for (const std::wstring& text : texts) {
        bytes += EncodeUtf16Le(text);
        bytes.append(2, '\0');
    }
    bytes.append(2, '\0');
    return bytes;
}

} // namespace platform
