// Setup's held install folder on Windows: before anything is copied into a
// folder that was there already, every entry in it is taken over as well,
// each opened below its folder as itself, so that nothing another user left
// there (a library beside the control or the recorder) stays theirs; before
// anything is registered, the folder and those entries are read as they are
// then, as a handle opened before the take-over keeps the rights it had.

#include "platform/win32/Win32InstallFolder.h"

#include <algorithm>

namespace platform::win32 {

namespace {

// What the protected folder hands down to a folder and to a file inside it:
// the entries of someone else in a folder that is taken over get these.
constexpr const wchar_t* kInheritedFolder = L"O:BAD:AI(A;OICIID;FA;;;BA)(A;OICIID;FA;;;SY)(A;OICIID;0x1200a9;;;BU)";
constexpr const wchar_t* kInheritedFile = L"O:BAD:AI(A;ID;FA;;;BA)(A;ID;FA;;;SY)(A;ID;0x1200a9;;;BU)";

// Owner Administrators and what the folder above hands down, set on the
// handle's entry alone: every entry below is set in its own turn, opened as
// itself, where a propagation by the system would open them by path.
bool TakeOverEntry(HANDLE handle, bool folder)
{
    const SecurityDescriptor descriptor(folder ? kInheritedFolder : kInheritedFile);
    return descriptor.Get() != nullptr &&
           SetKernelObjectSecurity(handle, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor.Get());
}

// The names in the folder of `handle`, "." and ".." left out; nothing when it
// cannot be read. More than the take-over walks are not read.
std::optional<std::vector<std::wstring>> NamesIn(HANDLE handle)
{
    std::vector<std::wstring> names;
    std::vector<LONGLONG> buffer(8 * 1024); // 64 KiB, aligned for the records
    for (FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo; names.size() <= kMostTakenOver;
         kind = FileIdBothDirectoryInfo) {
        if (!GetFileInformationByHandleEx(handle, kind, buffer.data(), static_cast<DWORD>(buffer.size() * 8))) {
            if (GetLastError() != ERROR_NO_MORE_FILES) {
                return std::nullopt;
            }
            break;
        }
        const char* record = reinterpret_cast<const char*>(buffer.data());
        for (;;) {
            const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(record);
            const std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..") {
                names.push_back(name);
            }
            if (info->NextEntryOffset == 0) {
                break;
            }
            record += info->NextEntryOffset;
        }
    }
    return names;
}

bool SameEntry(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b)
{
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// Whether the file `name` in `folder` (the entry `checked`) may be written
// through a handle another program holds: one opened before the take-over
// keeps writing whatever the list says now. An open that shares no writing
// is refused while such a handle is open; one that reaches another entry, or
// fails otherwise, does not tell that there is none.
bool WritableElsewhere(HANDLE folder, const std::wstring& name, const BY_HANDLE_FILE_INFORMATION& checked)
{
    const Opened probe =
        OpenNt(folder, name, FILE_READ_DATA | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_OPEN,
               FILE_NON_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT);
    const auto reached = probe.status == kStatusSuccess ? InformationOf(probe.handle.Get()) : std::nullopt;
    return !reached || !SameEntry(*reached, checked);
}

// Setup's held folder: it takes over what a folder that was there before held,
// and reads who may change it before anything is registered or started.
class Win32SetupInstallFolder final : public Win32InstallFolder {
public:
    Win32SetupInstallFolder(FileHandle folder, std::wstring path, bool closed, bool existed)
        : Win32InstallFolder(std::move(folder), std::move(path), closed), m_existed(existed)
    {
        Remember(m_folder.Get(), L"");
    }

    void TakeOverEntries(const std::vector<std::wstring>& usersEntries) override
    {
        for (const std::wstring& name : usersEntries) {
            m_usersEntries.push_back(Folded(name));
        }
        if (m_existed && m_closed) {
            std::size_t count = 0;
            Walk(m_folder.Get(), L"", 1, true, count);
        }
    }

    bool OthersMayChange(const std::wstring& relative) override
    {
        // Nobody else can hold a handle from before on a folder this hold
        // made: the answer of the hold stands. In one that was there before,
        // what is there now is read.
        if (relative.empty()) {
            std::size_t count = 0;
            return !m_closed ||
                   (m_existed && (!Closed(m_folder.Get(), L"") || !Walk(m_folder.Get(), L"", 1, false, count)));
        }
        // What this hold made new in the closed folder has the folder's list;
        // the list read back is not needed (and Wine makes one up).
        const std::wstring folded = Folded(relative);
        if (m_closed && !m_existed && std::find(m_made.begin(), m_made.end(), folded) != m_made.end()) {
            return false;
        }
        std::wstring name;
        NTSTATUS status = kStatusSuccess;
        const FileHandle parent = OpenParent(relative, name, &status);
        if (!parent.Valid()) {
            return status != kStatusObjectNameNotFound && status != kStatusObjectPathNotFound;
        }
        Opened entry =
            OpenNt(parent.Get(), name, READ_CONTROL | FILE_READ_ATTRIBUTES,
                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN, FILE_OPEN_FOR_BACKUP_INTENT);
        if (entry.status == kStatusObjectNameNotFound) {
            return false;
        }
        if (entry.status != kStatusSuccess) {
            return true;
        }
        const auto information = InformationOf(entry.handle.Get());
        return !information || IsLink(*information) || !ReachedEntry(entry.handle.Get(), relative) ||
               (!IsFolder(*information) &&
                (information->nNumberOfLinks > 1 || WritableElsewhere(parent.Get(), name, *information))) ||
               !Closed(entry.handle.Get(), folded);
    }

private:
    void Made(HANDLE handle, const std::wstring& relative) override
    {
        m_made.push_back(Folded(relative));
        Remember(handle, Folded(relative));
    }

    // Keeps the owner and list that `handle`'s entry has now, as this hold
    // set or made them, for Closed.
    void Remember(HANDLE handle, const std::wstring& folded)
    {
        if (!m_existed) {
            return;
        }
        std::string bytes = SecurityOf(handle);
        const auto known =
            std::find_if(m_lists.begin(), m_lists.end(), [&](const auto& list) { return list.first == folded; });
        if (known != m_lists.end()) {
            known->second = std::move(bytes);
        } else {
            m_lists.emplace_back(folded, std::move(bytes));
        }
    }

    // Whether the entry of `handle` is closed to other accounts now: its owner
    // and list say so, or they are still those this hold set or made. A
    // system that keeps no access lists (Wine) reads back one made up from the
    // file's mode, the same every time: unchanged, nobody changed it.
    bool Closed(HANDLE handle, const std::wstring& folded) const
    {
        std::string bytes = SecurityOf(handle);
        const auto known =
            std::find_if(m_lists.begin(), m_lists.end(), [&](const auto& list) { return list.first == folded; });
        return !bytes.empty() && ((known != m_lists.end() && known->second == bytes) || !LetsOthersChange(bytes));
    }

    bool UsersEntry(const std::wstring& name) const
    {
        return std::find(m_usersEntries.begin(), m_usersEntries.end(), Folded(name)) != m_usersEntries.end();
    }

    // Goes through the entries below the folder of `folder` (`relative` below
    // the held one), each opened below its folder as itself, and tells whether
    // all are closed to other accounts. With `takeOver` each gets owner and
    // list first, and a file link or second name loses its name. A folder
    // link, an entry the system reached through a link, one it cannot open or
    // read, a file another program may write through a handle of its own, and
    // a tree deeper or larger than the walk goes are not closed.
    // Whatever changes meanwhile is judged by what its handle opened. Only
    // the take-over goes on past the first entry that is not closed.
    bool Walk(HANDLE folder, const std::wstring& relative, int depth, bool takeOver, std::size_t& count)
    {
        const auto names = NamesIn(folder);
        if (!names) {
            return false;
        }
        bool closed = true;
        for (const std::wstring& name : *names) {
            if (!closed && !takeOver) {
                return false;
            }
            const std::wstring entry = relative.empty() ? name : relative + L'\\' + name;
            if (relative.empty() && UsersEntry(name)) {
                continue;
            }
            if (depth > kDeepestTakenOver || ++count > kMostTakenOver) {
                return false;
            }
            const ACCESS_MASK access = READ_CONTROL | FILE_READ_ATTRIBUTES | (takeOver ? WRITE_DAC | WRITE_OWNER : 0);
            Opened opened = OpenNt(folder, name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   FILE_OPEN, FILE_OPEN_FOR_BACKUP_INTENT);
            if (opened.status == kStatusObjectNameNotFound) {
                continue; // gone meanwhile
            }
            const auto information =
                opened.status == kStatusSuccess ? InformationOf(opened.handle.Get()) : std::nullopt;
            if (!information || !ReachedEntry(opened.handle.Get(), entry) ||
                (IsLink(*information) && IsFolder(*information))) {
                closed = false;
                continue;
            }
            if (IsLink(*information) || (!IsFolder(*information) && information->nNumberOfLinks > 1)) {
                // Taken over through it, a file elsewhere would change hands.
                closed = takeOver && RemoveOld(folder, name, entry) && closed;
                continue;
            }
            if (takeOver && TakeOverEntry(opened.handle.Get(), IsFolder(*information))) {
                Remember(opened.handle.Get(), Folded(entry));
            }
            closed = Closed(opened.handle.Get(), Folded(entry)) &&
                     (IsFolder(*information) || !WritableElsewhere(folder, name, *information)) && closed;
            if (IsFolder(*information)) {
                Opened listing = OpenNt(folder, name, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                                        FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT);
                const auto same = listing.status == kStatusSuccess ? InformationOf(listing.handle.Get()) : std::nullopt;
                closed = same && SameEntry(*same, *information) &&
                         Walk(listing.handle.Get(), entry, depth + 1, takeOver, count) && closed;
            }
        }
        return closed;
    }

    bool m_existed;                           // there before the hold, and held elevated: others may hold handles on it
    std::vector<std::wstring> m_made;         // entries this hold made new, folded
    std::vector<std::wstring> m_usersEntries; // left to users, folded (TakeOverEntries)
    std::vector<std::pair<std::wstring, std::string>> m_lists; // owner and list as this hold left them, by entry
};

} // namespace

std::unique_ptr<IInstallFolder> Win32SetupFiles::HoldInstallFolder(const std::wstring& path, bool mayCreate)
{
    std::optional<HeldFolder> held = Hold(path, mayCreate);
    return held ? std::make_unique<Win32SetupInstallFolder>(std::move(held->handle), held->path, held->closed,
                                                            held->existed)
                : nullptr;
}

} // namespace platform::win32
