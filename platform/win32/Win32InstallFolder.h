#pragma once
// What the held install folders of both programs share on Windows: the native
// opens relative to a handle, the access lists setup gives, and the held
// folder's acts. Setup's hold, which also takes over what was in a folder
// before and reads who may change it, lives in Win32SetupInstallFolder.cpp,
// which the uninstaller does not link.

#include "platform/win32/FileHandle.h"
#include "platform/win32/Win32Machine.h"

#include <windows.h>
#include <sddl.h>
#include <winternl.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::win32 {

inline constexpr NTSTATUS kStatusSuccess = 0;
inline constexpr NTSTATUS kStatusObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034);
inline constexpr NTSTATUS kStatusObjectPathNotFound = static_cast<NTSTATUS>(0xC000003A);

// Program Files' rights: Administrators and the system full control, Users
// read and execute, inherited by every file and folder made below; "P" keeps
// whatever the drive root hands down (Authenticated Users' Modify) out.
inline constexpr const wchar_t* kProtectedFolder = L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";
// The same with Users allowed to modify: the recorder's data folders.
inline constexpr const wchar_t* kUsersDataFolder = L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1301bf;;;BU)";
// A file the recorder writes when it runs as the signed-in user (config).
inline constexpr const wchar_t* kUsersFile = L"O:BAD:P(A;;FA;;;BA)(A;;FA;;;SY)(A;;0x1301bf;;;BU)";

class SecurityDescriptor {
public:
    explicit SecurityDescriptor(const wchar_t* sddl)
    {
        if (sddl != nullptr) {
            ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &m_descriptor, nullptr);
        }
    }
    ~SecurityDescriptor()
    {
        if (m_descriptor != nullptr) {
            LocalFree(m_descriptor);
        }
    }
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
// what is in it; the reading of who may change it is setup's (below).
class Win32InstallFolder : public IInstallFolder {
public:
    Win32InstallFolder(FileHandle folder, std::wstring path, bool closed)
        : m_folder(std::move(folder)), m_path(std::move(path)), m_closed(closed)
    {
    }

    std::wstring Path() const override { return m_path; }

    bool CreateSubFolder(const std::wstring& relative, bool usersMayWrite) override
    {
        std::wstring name;
        const FileHandle parent = OpenParent(relative, name);
        if (!parent.Valid()) {
            return false;
        }
        const wchar_t* sddl = usersMayWrite ? kUsersDataFolder : kProtectedFolder;
        const bool elevated = IsElevated();
        const SecurityDescriptor descriptor(elevated ? sddl : nullptr);
        const ACCESS_MASK access =
            FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL | (elevated ? WRITE_DAC | WRITE_OWNER : 0);
        Opened opened = OpenNt(parent.Get(), name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               FILE_OPEN_IF, FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT, descriptor.Get());
        if (opened.status != kStatusSuccess) {
            return false;
        }
        const auto information = InformationOf(opened.handle.Get());
        if (!information || IsLink(*information) || !ReachedEntry(opened.handle.Get(), relative)) {
            return false;
        }
        // A folder that was there already gets the same owner and list.
        if (opened.existed && elevated && !TakeOver(opened.handle.Get(), sddl)) {
            return false;
        }
        Made(opened.handle.Get(), relative);
        return true;
    }

    bool ReplaceWithCopy(const std::wstring& from, const std::wstring& relative) override
    {
        FILE_BASIC_INFO sourceTimes{};
        const FileHandle source = OpenCopySource(from, sourceTimes);
        if (!source.Valid()) {
            return false;
        }
        std::wstring name;
        const FileHandle parent = OpenParent(relative, name);
        if (!parent.Valid() || !RemoveOld(parent.Get(), name, relative)) {
            return false;
        }
        Opened file = CreateNew(parent.Get(), name, nullptr);
        if (file.status != kStatusSuccess) {
            return false;
        }
        // A part of a file is no file: after a read error or a full disk it goes.
        if (!CopyBytes(source.Get(), file.handle.Get()) ||
            !SetAttributesOf(file.handle.Get(), FILE_ATTRIBUTE_NORMAL, &sourceTimes.LastWriteTime)) {
            DeleteThrough(file.handle.Get());
            return false;
        }
        Made(file.handle.Get(), relative);
        return true;
    }

    bool ReplaceWithBytes(const std::wstring& relative, const std::wstring& replacement, std::string_view bytes,
                          bool usersMayWrite) override
    {
        std::wstring name;
        std::wstring sideName;
        const FileHandle parent = OpenParent(relative, name);
        const FileHandle sideParent = OpenParent(replacement, sideName);
        if (!parent.Valid() || !sideParent.Valid()) {
            return false;
        }
        {
            // Windows' own profile writer leaves a read-only file alone; a
            // folder of that name is no file to replace.
            Opened old = OpenNt(parent.Get(), name, FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN, 0);
            if (old.status == kStatusSuccess) {
                const auto information = InformationOf(old.handle.Get());
                if (!information ||
                    (!IsLink(*information) &&
                     (IsFolder(*information) || (information->dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0))) {
                    return false;
                }
            }
        }
        if (!RemoveOld(sideParent.Get(), sideName, replacement)) {
            return false;
        }
        const SecurityDescriptor descriptor(usersMayWrite && IsElevated() ? kUsersFile : nullptr);
        Opened file = CreateNew(sideParent.Get(), sideName, descriptor.Get());
        if (file.status != kStatusSuccess) {
            return false;
        }
        DWORD written = 0;
        const bool whole = (bytes.empty() || (::WriteFile(file.handle.Get(), bytes.data(),
                                                          static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                              written == bytes.size())) &&
                           FlushFileBuffers(file.handle.Get());
        if (!whole || !RenameOnto(file.handle.Get(), parent.Get(), name)) {
            DeleteThrough(file.handle.Get());
            return false;
        }
        if (!usersMayWrite) {
            Made(file.handle.Get(), relative);
        }
        return true;
    }

    ReadOutcome Read(const std::wstring& relative, std::string& bytes) override
    {
        std::wstring name;
        NTSTATUS status = kStatusSuccess;
        const FileHandle parent = OpenParent(relative, name, &status);
        if (!parent.Valid()) {
            return status == kStatusObjectNameNotFound || status == kStatusObjectPathNotFound ? ReadOutcome::Missing
                                                                                              : ReadOutcome::NotItsOwn;
        }
        Opened file = OpenNt(parent.Get(), name, GENERIC_READ, FILE_SHARE_READ, FILE_OPEN, 0);
        if (file.status == kStatusObjectNameNotFound || file.status == kStatusObjectPathNotFound) {
            return ReadOutcome::Missing;
        }
        if (file.status != kStatusSuccess) {
            return ReadOutcome::Failed;
        }
        const auto information = InformationOf(file.handle.Get());
        if (!information) {
            return ReadOutcome::Failed;
        }
        if (IsLink(*information) || IsFolder(*information) || information->nNumberOfLinks > 1 ||
            !ReachedEntry(file.handle.Get(), relative)) {
            return ReadOutcome::NotItsOwn;
        }
        if (information->nFileSizeHigh != 0 || information->nFileSizeLow > 64 * 1024 * 1024) {
            return ReadOutcome::Failed; // lists and settings are small; anything huge is not ours
        }
        bytes.resize(information->nFileSizeLow);
        DWORD read = 0;
        if (!bytes.empty() &&
            (!::ReadFile(file.handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
             read != bytes.size())) {
            return ReadOutcome::Failed;
        }
        return ReadOutcome::Read;
    }

    bool Delete(const std::wstring& relative) override
    {
        std::wstring name;
        const FileHandle parent = OpenParent(relative, name);
        if (!parent.Valid()) {
            return false;
        }
        Opened entry =
            OpenNt(parent.Get(), name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN, FILE_OPEN_FOR_BACKUP_INTENT);
        if (entry.status != kStatusSuccess) {
            return false;
        }
        const auto information = InformationOf(entry.handle.Get());
        if (!information || (IsFolder(*information) && !IsLink(*information)) ||
            !ReachedEntry(entry.handle.Get(), relative)) {
            return false; // a folder, not a file, or a link the system followed
        }
        // A link goes as it is; the attributes of a file with a second name
        // are that other file's too, and stay.
        if (!IsLink(*information) && information->nNumberOfLinks <= 1) {
            SetAttributesOf(entry.handle.Get(), FILE_ATTRIBUTE_NORMAL);
        }
        return DeleteThrough(entry.handle.Get());
    }

    bool RemoveSubFolder(const std::wstring& relative) override
    {
        std::wstring name;
        const FileHandle parent = OpenParent(relative, name);
        if (!parent.Valid()) {
            return false;
        }
        Opened entry = OpenNt(parent.Get(), name, DELETE | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                              FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT);
        if (entry.status != kStatusSuccess) {
            return false;
        }
        const auto information = InformationOf(entry.handle.Get());
        // Removing a link would succeed however full its target is; it stays.
        return information && !IsLink(*information) && ReachedEntry(entry.handle.Get(), relative) &&
               DeleteThrough(entry.handle.Get());
    }

    // Nothing below the folder is taken over, and what is not read is not
    // known to be closed.
    void TakeOverEntries(const std::vector<std::wstring>&) override {}
    bool OthersMayChange(const std::wstring&) override { return true; }

protected:
    // An entry this hold made, or made its own, at `relative`.
    virtual void Made(HANDLE, const std::wstring&) {}

    // Whether `handle` reached `path` itself. Windows opens a link as itself
    // here; Wine follows a Unix symbolic link, and the handle then names the
    // place the link leads to.
    static bool Reached(HANDLE handle, const std::wstring& path)
    {
        const std::wstring final = FinalPath(handle);
        return !final.empty() && CompareStringOrdinal(final.c_str(), static_cast<int>(final.size()), path.c_str(),
                                                      static_cast<int>(path.size()), TRUE) == CSTR_EQUAL;
    }
    bool ReachedEntry(HANDLE handle, const std::wstring& relative) const
    {
        std::wstring path = PathBelow(m_path, relative);
        for (wchar_t& c : path) {
            if (c == L'/') {
                c = L'\\';
            }
        }
        return Reached(handle, path);
    }

    static std::wstring Folded(const std::wstring& relative)
    {
        std::wstring folded = relative;
        for (wchar_t& c : folded) {
            c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
        }
        return folded;
    }

    // The folder that holds the last level of `relative`, each level on the
    // way opened below the one before as itself: a level that is a link, or
    // missing, gives no handle. `name` is the last level.
    FileHandle OpenParent(const std::wstring& relative, std::wstring& name, NTSTATUS* failure = nullptr) const
    {
        std::wstring reached = m_path;
        std::vector<std::wstring> levels;
        for (std::size_t start = 0;;) {
            const std::size_t end = relative.find_first_of(L"\\/", start);
            levels.push_back(relative.substr(start, end - start));
            if (end == std::wstring::npos) {
                break;
            }
            start = end + 1;
        }
        for (const std::wstring& level : levels) {
            if (level.empty() || level == L"." || level == L"..") {
                return FileHandle();
            }
        }
        name = levels.back();
        levels.pop_back();
        FileHandle current;
        for (const std::wstring& level : levels) {
            Opened opened = OpenNt(current.Valid() ? current.Get() : m_folder.Get(), level,
                                   FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                                   FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT);
            if (opened.status != kStatusSuccess) {
                if (failure != nullptr) {
                    *failure = opened.status;
                }
                return FileHandle();
            }
            const auto information = InformationOf(opened.handle.Get());
            reached = PathBelow(reached, level);
            if (!information || IsLink(*information) || !Reached(opened.handle.Get(), reached)) {
                return FileHandle();
            }
            current = FileHandle(opened.handle.Release());
        }
        if (current.Valid()) {
            return current;
        }
        // The last level lies in the held folder itself: a handle of its own
        // on it, so that every act closes what it opened.
        HANDLE duplicate = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), m_folder.Get(), GetCurrentProcess(), &duplicate, 0, FALSE,
                             DUPLICATE_SAME_ACCESS)) {
            return FileHandle();
        }
        return FileHandle(duplicate);
    }

    // Whatever is at `name` goes before a new file is made there: a file (made
    // normal first), a link or a second name as itself. A real folder, or a
    // file held open by a program, stays and stops the act.
    bool RemoveOld(HANDLE parent, const std::wstring& name, const std::wstring& relative) const
    {
        Opened old =
            OpenNt(parent, name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN, FILE_OPEN_FOR_BACKUP_INTENT);
        if (old.status == kStatusObjectNameNotFound) {
            return true;
        }
        if (old.status != kStatusSuccess) {
            return false;
        }
        const auto information = InformationOf(old.handle.Get());
        if (!information || (IsFolder(*information) && !IsLink(*information)) ||
            !ReachedEntry(old.handle.Get(), relative)) {
            return false; // a folder, or a link the system followed: its target is not ours
        }
        if (!IsLink(*information) && information->nNumberOfLinks <= 1) {
            SetAttributesOf(old.handle.Get(), FILE_ATTRIBUTE_NORMAL);
        }
        return DeleteThrough(old.handle.Get());
    }

    static Opened CreateNew(HANDLE parent, const std::wstring& name, PSECURITY_DESCRIPTOR descriptor)
    {
        return OpenNt(parent, name, GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0,
                      FILE_CREATE, FILE_NON_DIRECTORY_FILE, descriptor);
    }

    // Gives the file of `file` the name `name` in the folder `parent`, in one
    // step, replacing what has that name (a link or second name loses only
    // its name). The native call: the Win32 one reads the name as a path of
    // its own (relative to the working folder) under Wine.
    static bool RenameOnto(HANDLE file, HANDLE parent, const std::wstring& name)
    {
        std::vector<char> buffer(sizeof(FILE_RENAME_INFORMATION) + name.size() * sizeof(wchar_t));
        auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
        rename->ReplaceIfExists = TRUE;
        rename->RootDirectory = parent;
        rename->FileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
        name.copy(rename->FileName, name.size());
        IO_STATUS_BLOCK status{};
        return NtSetInformationFile(file, &status, rename, static_cast<ULONG>(buffer.size()), FileRenameInformation) ==
               kStatusSuccess;
    }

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
