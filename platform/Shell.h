#pragma once
// The Windows shell as the programs use it: special folders, shortcut files,
// the folder browser, starting files with a verb (as this process or as the
// signed-in user) and short path names.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Special folders, with their CSIDL values.
enum class SpecialFolder : int {
    Programs = 0x0002,         // the current user's Start-menu programs folder
    DesktopDirectory = 0x0010, // the current user's desktop folder in the file system
};

// A COM result code with the Windows values: negative is a failure.
using HResult = std::int32_t;
inline constexpr HResult kSOk = 0;
inline constexpr HResult kSFalse = 1;
inline constexpr HResult kEFail = static_cast<HResult>(0x80004005);
inline constexpr HResult kENoInterface = static_cast<HResult>(0x80004002);
inline constexpr HResult kClassNotRegistered = static_cast<HResult>(0x80040154);
inline constexpr HResult kComNotInitialized = static_cast<HResult>(0x800401F0); // CO_E_NOTINITIALIZED
inline constexpr HResult kPathNotFound = static_cast<HResult>(0x80070003); // from ERROR_PATH_NOT_FOUND
inline constexpr HResult kAccessDenied = static_cast<HResult>(0x80070005); // from ERROR_ACCESS_DENIED
inline constexpr bool Succeeded(HResult result) { return result >= 0; }

// A top-level window of the system as an opaque value; 0 is none.
using WindowHandle = std::uintptr_t;

// How a started program shows its first window (SW_ values).
enum class ShowCommand : int {
    Hide = 0,
    ShowNormal = 1,
};

// Which items of the shell's namespace the folder browser lets the user choose.
enum class BrowseItems {
    Any,               // every item, also those without a file-system path
    FileSystemFolders, // only folders of the file system (BIF_RETURNONLYFSDIRS)
};

// What ShellExecute is asked to do. Empty texts are passed as "none".
struct ExecuteRequest {
    WindowHandle owner = 0;
    std::wstring verb; // "open", "runas"
    std::wstring file;
    std::wstring parameters;
    std::wstring directory; // the working folder of the started program
    ShowCommand show = ShowCommand::ShowNormal;

    bool operator==(const ExecuteRequest&) const = default;
};

// A shell link object (the link with its persist-file interface). Each step
// returns its own result code, as the link object does.
class IShellLinkObject {
public:
    virtual ~IShellLinkObject() = default;
    virtual HResult SetPath(const std::wstring& target) = 0;
    virtual HResult SetDescription(const std::wstring& text) = 0;
    virtual HResult SetWorkingDirectory(const std::wstring& folder) = 0;
    // Writes the link to `path` (replacing a file there) and makes that file
    // the link's current file.
    virtual HResult Save(const std::wstring& path) = 0;
};

class IShell {
public:
    virtual ~IShell() = default;
    // The folder's file-system path without trailing backslash, or nothing when
    // the shell cannot name one.
    virtual std::optional<std::wstring> SpecialFolderPath(SpecialFolder folder) = 0;

    // Creates a shell link object. The result is that of the creation or, when
    // the object came but has no persist-file interface, of asking for that;
    // `link` is set only when both succeeded.
    virtual HResult CreateShellLink(std::unique_ptr<IShellLinkObject>& link) = 0;

    // The shell's folder browser over the whole namespace, owned by the active
    // window, with `title` above the tree and no new-folder button. With
    // BrowseItems::FileSystemFolders the browser's OK is disabled on an item
    // outside the file system (Computer, Libraries, Network, a printer), so the
    // user can only choose a folder or cancel. Nothing when the user cancels;
    // otherwise the chosen item's file-system path, which is empty when the
    // item has none. The path comes whole, even when it is longer than 259
    // characters: the caller decides what fits.
    virtual std::optional<std::wstring> BrowseForFolder(const std::wstring& title, BrowseItems items) = 0;

    // Asks the shell to open `request.file` with the verb. True when the shell
    // reports that it started it; the started program is not waited for.
    virtual bool Execute(const ExecuteRequest& request) = 0;

    // Asks the desktop's shell (the signed-in user's explorer) to open
    // `request.file`, so that the program starts with the desktop's token,
    // not this process's. False when no desktop shell answers or it refused.
    virtual bool ExecuteAsDesktopUser(const ExecuteRequest& request) = 0;

    // The first top-level console window ("ConsoleWindowClass"), or 0.
    virtual WindowHandle FindConsoleWindow() = 0;

    // The short (8.3) form of an existing path, as the system gives it into a
    // buffer of 260 characters. Nothing when the path does not exist or its
    // short form would not fit.
    virtual std::optional<std::wstring> ShortPathName(const std::wstring& path) = 0;
};

} // namespace platform
