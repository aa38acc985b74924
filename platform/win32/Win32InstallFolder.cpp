// The held install folder on Windows: one handle on the folder, which shares no
// deletion (nobody can rename, move or remove it while it is open), and every
// act below it opened relative to that handle, one level at a time, each level
// opened as itself so that a junction or symbolic link stops the act instead of
// leading it elsewhere.

#include "platform/win32/Win32InstallFolder.h"

#include <aclapi.h>
#include <sddl.h>

#include <cwctype>

namespace platform::win32 {

namespace {

// Program Files' rights: Administrators and the system full control, Users
// read and execute, inherited by every file and folder made below; "P" keeps
// whatever the drive root hands down (Authenticated Users' Modify) out.
constexpr const wchar_t* kProtectedFolder = L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";
// The same with Users allowed to modify: the recorder's data folders.
constexpr const wchar_t* kUsersDataFolder = L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1301bf;;;BU)";
// A file the recorder writes when it runs as the signed-in user (config).
constexpr const wchar_t* kUsersFile = L"O:BAD:P(A;;FA;;;BA)(A;;FA;;;SY)(A;;0x1301bf;;;BU)";

constexpr ULONG_PTR kFileOpened = 1; // IO_STATUS_BLOCK.Information of an open that found the entry

// The rights that let their holder change an entry, or what is made in it.
constexpr ACCESS_MASK kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD |
                                      FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                      GENERIC_ALL;

bool IsTrustedOwner(PSID sid)
{
    if (IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || IsWellKnownSid(sid, WinLocalSystemSid)) {
        return true;
    }
    PSID trustedInstaller = nullptr;
    if (!ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", &trustedInstaller)) {
        return false;
    }
    const bool same = EqualSid(sid, trustedInstaller) != FALSE;
    LocalFree(trustedInstaller);
    return same;
}

// An administrator may take over a folder whose access list shuts them out:
// the privileges to take ownership and to restore let them, once enabled.
void EnableTakeOverPrivileges()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        return;
    }
    for (const wchar_t* name : {SE_TAKE_OWNERSHIP_NAME, SE_RESTORE_NAME, SE_BACKUP_NAME}) {
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid)) {
            AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        }
    }
    CloseHandle(token);
}

// The NT name of a Win32 path ("C:\x" -> "\??\C:\x", "\\srv\s" -> "\??\UNC\srv\s").
std::wstring NtName(const std::wstring& path)
{
    if (path.starts_with(L"\\\\")) {
        return L"\\??\\UNC\\" + path.substr(2);
    }
    return L"\\??\\" + path;
}

// Whether `handle` reached `path` itself. Windows opens a link as itself
// here; Wine follows a Unix symbolic link, and the handle then names the
// place the link leads to.
bool Reached(HANDLE handle, const std::wstring& path)
{
    const std::wstring final = FinalPath(handle);
    return !final.empty() && CompareStringOrdinal(final.c_str(), static_cast<int>(final.size()), path.c_str(),
                                                  static_cast<int>(path.size()), TRUE) == CSTR_EQUAL;
}

Opened CreateNew(HANDLE parent, const std::wstring& name, PSECURITY_DESCRIPTOR descriptor)
{
    return OpenNt(parent, name, GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0, FILE_CREATE,
                  FILE_NON_DIRECTORY_FILE, descriptor);
}

// Gives the file of `file` the name `name` in the folder `parent`, in one
// step, replacing what has that name (a link or second name loses only
// its name). The native call: the Win32 one reads the name as a path of
// its own (relative to the working folder) under Wine.
bool RenameOnto(HANDLE file, HANDLE parent, const std::wstring& name)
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

} // namespace

SecurityDescriptor::SecurityDescriptor(const wchar_t* sddl)
{
    if (sddl != nullptr) {
        ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &m_descriptor, nullptr);
    }
}

SecurityDescriptor::~SecurityDescriptor()
{
    if (m_descriptor != nullptr) {
        LocalFree(m_descriptor);
    }
}

// NtCreateFile on `name` below `root` (or on the full NT path when root is
// null), opening a link as itself.
Opened OpenNt(HANDLE root, const std::wstring& name, ACCESS_MASK access, ULONG share, ULONG disposition, ULONG options,
              PSECURITY_DESCRIPTOR descriptor)
{
    UNICODE_STRING text{};
    text.Buffer = const_cast<PWSTR>(name.c_str());
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, root, descriptor);
    IO_STATUS_BLOCK status{};
    HANDLE handle = INVALID_HANDLE_VALUE;
    Opened opened;
    opened.status =
        NtCreateFile(&handle, access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL, share,
                     disposition, options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
    if (opened.status == kStatusSuccess) {
        opened.handle = FileHandle(handle);
        opened.existed = status.Information == kFileOpened;
    }
    return opened;
}

bool IsLink(const BY_HANDLE_FILE_INFORMATION& information)
{
    return (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}
bool IsFolder(const BY_HANDLE_FILE_INFORMATION& information)
{
    return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The owner and access list of what `handle` has open, as the system keeps
// them (self-relative); empty when they cannot be read.
std::string SecurityOf(HANDLE handle)
{
    DWORD needed = 0;
    const SECURITY_INFORMATION wanted = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    GetKernelObjectSecurity(handle, wanted, nullptr, 0, &needed);
    std::string bytes(needed, '\0');
    if (needed == 0 || !GetKernelObjectSecurity(handle, wanted, bytes.data(), needed, &needed)) {
        return {};
    }
    return bytes;
}

// Whether the owner or an entry of the access list `bytes` (SecurityOf) lets
// an account other than the administrators and the system change the entry,
// or what is made in it.
bool LetsOthersChange(std::string& bytes)
{
    PSID owner = nullptr;
    PACL dacl = nullptr;
    BOOL defaulted = FALSE;
    BOOL present = FALSE;
    const PSECURITY_DESCRIPTOR descriptor = bytes.data();
    if (bytes.empty() || !GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) ||
        !GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted)) {
        return true; // what cannot be read is not known to be closed
    }
    bool others = owner == nullptr || !present || dacl == nullptr || !IsTrustedOwner(owner);
    for (DWORD index = 0; !others && index < dacl->AceCount; ++index) {
        void* entry = nullptr;
        if (!GetAce(dacl, index, &entry)) {
            others = true;
            break;
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType == ACCESS_DENIED_ACE_TYPE) {
            continue;
        }
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            others = true; // a kind this check does not read: not known to be closed
            break;
        }
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        // The creator of something inside is one who may create there: the
        // other entries say who that is.
        const bool creator = IsWellKnownSid(sid, WinCreatorOwnerSid) || IsWellKnownSid(sid, WinCreatorOwnerRightsSid);
        others = !creator && !IsTrustedOwner(sid) && (allowed->Mask & kChangeRights) != 0;
    }
    return others;
}

// Owner Administrators and the access list of `sddl`, protected from what the
// levels above hand down; it reaches what inherits inside.
bool TakeOver(HANDLE handle, const wchar_t* sddl)
{
    const SecurityDescriptor descriptor(sddl);
    PSID owner = nullptr;
    PACL dacl = nullptr;
    BOOL defaulted = FALSE;
    BOOL present = FALSE;
    if (descriptor.Get() == nullptr || !GetSecurityDescriptorOwner(descriptor.Get(), &owner, &defaulted) ||
        !GetSecurityDescriptorDacl(descriptor.Get(), &present, &dacl, &defaulted)) {
        return false;
    }
    return SetSecurityInfo(handle, SE_FILE_OBJECT,
                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                           owner, nullptr, dacl, nullptr) == ERROR_SUCCESS;
}

bool Win32InstallFolder::CreateSubFolder(const std::wstring& relative, bool usersMayWrite)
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

bool Win32InstallFolder::ReplaceWithCopy(const std::wstring& from, const std::wstring& relative)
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

bool Win32InstallFolder::ReplaceWithBytes(const std::wstring& relative, const std::wstring& replacement,
                                          std::string_view bytes, bool usersMayWrite)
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
            if (!information || (!IsLink(*information) && (IsFolder(*information) || (information->dwFileAttributes &
                                                                                      FILE_ATTRIBUTE_READONLY) != 0))) {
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
    const bool whole = (bytes.empty() || (::WriteFile(file.handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                                      &written, nullptr) &&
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

ReadOutcome Win32InstallFolder::Read(const std::wstring& relative, std::string& bytes)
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

bool Win32InstallFolder::Delete(const std::wstring& relative)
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

bool Win32InstallFolder::RemoveSubFolder(const std::wstring& relative)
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

bool Win32InstallFolder::ReachedEntry(HANDLE handle, const std::wstring& relative) const
{
    std::wstring path = PathBelow(m_path, relative);
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return Reached(handle, path);
}

std::wstring Win32InstallFolder::Folded(const std::wstring& relative)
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
FileHandle Win32InstallFolder::OpenParent(const std::wstring& relative, std::wstring& name, NTSTATUS* failure) const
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
bool Win32InstallFolder::RemoveOld(HANDLE parent, const std::wstring& name, const std::wstring& relative) const
{
    Opened old = OpenNt(parent, name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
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

std::optional<HeldFolder> Hold(const std::wstring& path, bool mayCreate)
{
    std::wstring full = path;
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) {
        full.pop_back();
    }
    // A drive root's access list is the system's: it is held as it is.
    const bool root = full.size() <= 3;
    const bool elevated = IsElevated() && !root;
    if (elevated) {
        EnableTakeOverPrivileges();
    }
    const SecurityDescriptor descriptor(elevated ? kProtectedFolder : nullptr);
    // Made (or opened) and held in one call, sharing no deletion.
    Opened opened = OpenNt(nullptr, NtName(full),
                           FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL |
                               (elevated ? WRITE_DAC | WRITE_OWNER : 0),
                           FILE_SHARE_READ | FILE_SHARE_WRITE, mayCreate ? FILE_OPEN_IF : FILE_OPEN,
                           FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT, descriptor.Get());
    if (opened.status != kStatusSuccess) {
        return std::nullopt;
    }
    const auto information = InformationOf(opened.handle.Get());
    if (!information || IsLink(*information)) {
        return std::nullopt;
    }
    // A link above it leads the handle to a path of another name.
    const std::wstring reached = FinalPath(opened.handle.Get());
    if (reached.empty() || CompareStringOrdinal(reached.c_str(), static_cast<int>(reached.size()), full.c_str(),
                                                static_cast<int>(full.size()), TRUE) != CSTR_EQUAL) {
        return std::nullopt;
    }
    bool closed = elevated && !opened.existed;
    if (elevated && opened.existed) {
        std::string list = SecurityOf(opened.handle.Get());
        closed = !LetsOthersChange(list) || TakeOver(opened.handle.Get(), kProtectedFolder);
    }
    return HeldFolder{std::move(opened.handle), full, closed, elevated && opened.existed};
}

std::unique_ptr<IInstallFolder> Win32Files::HoldInstallFolder(const std::wstring& path, bool mayCreate)
{
    std::optional<HeldFolder> held = Hold(path, mayCreate);
    return held ? std::make_unique<Win32InstallFolder>(std::move(held->handle), held->path, held->closed) : nullptr;
}

} // namespace platform::win32
