#pragma once
// The products' file lists: the text file "file" in a product's folder, one
// path per line relative to that folder. Setup reads the payload's list before
// it copies, the uninstaller the installed one before it deletes; both read
// it the same way, each from where it may trust it.

#include "platform/FixedString.h"
#include "platform/PathRules.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The list's name in its folder.
inline constexpr std::wstring_view kFileListName = L"file";

// Reads the list's bytes; false when they cannot be read.
using FileListReader = std::function<bool(std::string& bytes)>;

// The lines of the list at `path` (decoded as DecodeTextLines does), whose
// path is kept whole in `listPath`, as the programs name the list they read.
// Nothing, and `read` is not called, when the path does not fit that buffer
// (a path cut short would name another file); nothing when `read` fails.
std::optional<std::vector<std::wstring>> LoadFileList(FixedWString<kPathCapacity>& listPath, const std::wstring& path,
                                                      const FileListReader& read);

} // namespace platform
