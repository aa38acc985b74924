#pragma once
// Line-oriented text files in the system's 8-bit code page, such as the
// products' file lists.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The lines of the file at `path`, decoded from the system's code page, as a
// text-mode reader returns them: line ends (CR LF or LF) removed, empty lines
// kept, and a final line end starting no further line. Nothing when the file
// cannot be read.
std::optional<std::vector<std::wstring>> ReadTextLines(const std::wstring& path);
// The same lines of text already read.
std::vector<std::wstring> DecodeTextLines(std::string_view bytes);

} // namespace platform
