#pragma once
// Line-oriented text files such as the products' file lists: Unicode when
// they begin with a byte-order mark (UTF-8 EF BB BF or UTF-16 LE FF FE), else
// 8-bit text in a code page.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ByteOrderMark { None, Utf8, Utf16Le };

// The byte-order mark `bytes` begin with.
ByteOrderMark FindByteOrderMark(std::string_view bytes);

// Decodes 8-bit text without a byte-order mark.
using AnsiDecoder = std::function<std::wstring(std::string_view bytes)>;

// The lines of a text file's bytes, as a text-mode reader returns them: line
// ends (CR LF or LF) removed, empty lines kept, and a final line end starting
// no further line. Text after a byte-order mark is read as that Unicode form
// (an odd last byte of UTF-16 is dropped, invalid UTF-8 becomes U+FFFD); text
// without one goes through `ansi`. The bytes alone decide: a reader that
// holds a file by its handle decodes what it read the same way.
std::vector<std::wstring> DecodeTextLines(std::string_view bytes, const AnsiDecoder& ansi);

// The same with the system's 8-bit code page for text without a mark.
std::vector<std::wstring> DecodeTextLines(std::string_view bytes);

// The lines of the file at `path`, decoded as DecodeTextLines does. Nothing
// when the file cannot be read.
std::optional<std::vector<std::wstring>> ReadTextLines(const std::wstring& path);

} // namespace platform
