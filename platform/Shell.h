#pragma once
// The Windows shell as the programs use it.

#include <optional>
#include <string>

namespace platform {

// Special folders, with their CSIDL values.
enum class SpecialFolder : int {
    Programs = 0x0002,         // the current user's Start-menu programs folder
    DesktopDirectory = 0x0010, // the current user's desktop folder in the file system
};

class IShell {
public:
    virtual ~IShell() = default;
    // The folder's file-system path without trailing backslash, or nothing when
    // the shell cannot name one.
    virtual std::optional<std::wstring> SpecialFolderPath(SpecialFolder folder) = 0;
};

} // namespace platform
