// The held install folder on Windows: one handle on the folder, which shares no
// deletion (nobody can rename, move or remove it while it is open), and every
// act below it opened relative to that handle, one level at a time, each level
// opened as itself so that a junction or symbolic link stops the act instead of
// leading it elsewhere.

#include "platform/win32/Win32InstallFolder.h"

#include <aclapi.h>
#include <sddl.h>

namespace platform::win32 {

namespace {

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

} // namespace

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
