#pragma once
// What the held install folders of both programs share on Windows: the native
// opens relative to a handle, the access lists setup gives, and the held
// folder's acts. Setup's hold, which also takes over what was in a folder
// before and reads who may change it, lives in Win32SetupInstallFolder.cpp,
// which the uninstaller does not link.

#include "platform/win32/FileHandle.h"
#include "platform/win32/Win32Machine.h"

#include <windows.h>
#include <winternl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::win32 {

inline constexpr NTSTATUS kStatusSuccess = 0;
inline constexpr NTSTATUS kStatusObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034);
inline constexpr NTSTATUS kStatusObjectPathNotFound = static_cast<NTSTATUS>(0xC000003A);

class SecurityDescriptor {
public:
    explicit SecurityDescriptor(const wchar_t* sddl);
    ~SecurityDescriptor();
    SecurityDescriptor(const SecurityDescriptor&) = delete;
    SecurityDescriptor& operator=(const SecurityDescriptor&) = delete;
    PSECURITY_DESCRIPTOR Get() const { return m_descriptor; }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
};

struct Opened {
    NTSTATUS status = -1;
    FileHandle handle;
    bool existed = false;
};

// NtCreateFile on `name` below `root` (or on the full NT path when root is
// null), opening a link as itself.
Opened OpenNt(HANDLE root, const std::wstring& name, ACCESS_MASK access, ULONG share, ULONG disposition, ULONG options,
              PSECURITY_DESCRIPTOR descriptor = nullptr);

bool IsLink(const BY_HANDLE_FILE_INFORMATION& information);
bool IsFolder(const BY_HANDLE_FILE_INFORMATION& information);

// The owner and access list of what `handle` has open, as the system keeps
// them (self-relative); empty when they cannot be read.
std::string SecurityOf(HANDLE handle);
// Whether the owner or an entry of the access list `bytes` (SecurityOf) lets
// an account other than the administrators and the system change the entry,
// or what is made in it.
bool LetsOthersChange(std::string& bytes);
// Owner Administrators and the access list of `sddl`, protected from what the
// levels above hand down; it reaches what inherits inside.
bool TakeOver(HANDLE handle, const wchar_t* sddl);

// The held folder's acts. The uninstaller holds its folder so and removes
// what is in it; the take-over of what was inside and the reading of who may
// change it are setup's (Win32SetupInstallFolder.cpp).
class Win32InstallFolder : public IInstallFolder {
public:
    Win32InstallFolder(FileHandle folder, std::wstring path, bool closed)
        : m_folder(std::move(folder)), m_path(std::move(path)), m_closed(closed)
    {
    }

    std::wstring Path() const override { return m_path; }

    bool CreateSubFolder(const std::wstring& relative, bool usersMayWrite) override;
    bool ReplaceWithCopy(const std::wstring& from, const std::wstring& relative) override;
    bool ReplaceWithBytes(const std::wstring& relative, const std::wstring& replacement, std::string_view bytes,
                          bool usersMayWrite) override;
    ReadOutcome Read(const std::wstring& relative, std::string& bytes) override;
    bool Delete(const std::wstring& relative) override;
    bool RemoveSubFolder(const std::wstring& relative) override;

    // Nothing below the folder is taken over, and what is not read is not
    // known to be closed.
    void TakeOverEntries(const std::vector<std::wstring>&) override {}
    bool OthersMayChange(const std::wstring&) override { return true; }

protected:
    // An entry this hold made, or made its own, at `relative`.
    virtual void Made(HANDLE, const std::wstring&) {}

    bool ReachedEntry(HANDLE handle, const std::wstring& relative) const;
    static std::wstring Folded(const std::wstring& relative);

    // The folder that holds the last level of `relative`, each level on the
    // way opened below the one before as itself: a level that is a link, or
    // missing, gives no handle. `name` is the last level.
    FileHandle OpenParent(const std::wstring& relative, std::wstring& name, NTSTATUS* failure = nullptr) const;

    // Whatever is at `name` goes before a new file is made there: a file (made
    // normal first), a link or a second name as itself. A real folder, or a
    // file held open by a program, stays and stops the act.
    bool RemoveOld(HANDLE parent, const std::wstring& name, const std::wstring& relative) const;

    FileHandle m_folder;
    std::wstring m_path;
    bool m_closed; // made protected, or taken over: closed to other accounts
};

// The install folder `path` opened (or made) and held as HoldInstallFolder
// describes it, taken over where needed.
struct HeldFolder {
    FileHandle handle;
    std::wstring path;
    bool closed = false;
    bool existed = false; // there before, held elevated
};

std::optional<HeldFolder> Hold(const std::wstring& path, bool mayCreate);

} // namespace platform::win32
