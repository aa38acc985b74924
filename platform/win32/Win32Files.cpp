#include "platform/win32/Win32Machine.h"
#include "platform/win32/FileHandle.h"

#include <windows.h>
#include <sddl.h>
#include <winternl.h>

namespace platform::win32 {

bool Win32Files::ReadFile(const std::wstring& path, std::string& bytes)
{
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 64 * 1024 * 1024) {
        return false; // catalogs and lists are small; anything huge is not ours
    }
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() && (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size())) {
        return false;
    }
    return true;
}

bool Win32Files::WriteFile(const std::wstring& path, std::string_view bytes)
{
    FileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        return false;
    }
    DWORD written = 0;
    return bytes.empty() ||
           (::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size());
}

bool Win32Files::FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32Files::FolderExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {

class Win32WriteStream : public IWriteStream {
public:
    explicit Win32WriteStream(HANDLE file) : m_file(file) {}
    ~Win32WriteStream() override { Close(); }

    bool Write(const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0 && !m_failed && m_file.Valid()) {
            const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
            DWORD written = 0;
            if (!::WriteFile(m_file.Get(), bytes, chunk, &written, nullptr) || written != chunk) {
                m_failed = true;
            }
            bytes += written;
            size -= written;
        }
        return !m_failed && m_file.Valid();
    }

    bool Close() override
    {
        if (m_file.Valid()) {
            m_failed = !CloseHandle(m_file.Release()) || m_failed;
        }
        return !m_failed;
    }

private:
    FileHandle m_file;
    bool m_failed = false;
};

class Win32HeldFile : public IHeldFile {
public:
    explicit Win32HeldFile(HANDLE file) : m_file(file) {}

    // At most a gigabyte at a time.
    long long Read(void* buffer, std::size_t size) override
    {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD read = 0;
        if (!::ReadFile(m_file.Get(), buffer, chunk, &read, nullptr)) {
            return -1;
        }
        return read;
    }

    std::optional<std::uint64_t> Size() override
    {
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(m_file.Get(), &size)) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(size.QuadPart);
    }

    bool Rewind() override
    {
        LARGE_INTEGER start{};
        return SetFilePointerEx(m_file.Get(), start, nullptr, FILE_BEGIN) != FALSE;
    }

private:
    FileHandle m_file;
};

} // namespace

// A read stream is a held file read from its start.
std::unique_ptr<IReadStream> Win32Files::OpenForReading(const std::wstring& path) { return OpenHeld(path); }

std::unique_ptr<IHeldFile> Win32Files::OpenHeld(const std::wstring& path)
{
    // Sharing reading only: no other handle may write the file or delete,
    // rename or replace it while ours is open, and opening fails while one
    // that writes is open already.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return std::make_unique<Win32HeldFile>(file);
}

std::unique_ptr<IWriteStream> Win32Files::CreateForWriting(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return std::make_unique<Win32WriteStream>(file);
}

bool Win32Files::Copy(const std::wstring& from, const std::wstring& to, bool failIfExists)
{
    return ::CopyFileW(from.c_str(), to.c_str(), failIfExists) != FALSE;
}

bool Win32Files::MoveReplacing(const std::wstring& from, const std::wstring& to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool Win32Files::Delete(const std::wstring& path) { return ::DeleteFileW(path.c_str()) != FALSE; }

bool Win32Files::CreateFolder(const std::wstring& path) { return CreateDirectoryW(path.c_str(), nullptr) != FALSE; }

bool Win32Files::RemoveFolder(const std::wstring& path) { return RemoveDirectoryW(path.c_str()) != FALSE; }

bool Win32Files::ListFolder(const std::wstring& path, std::vector<FolderEntry>& entries)
{
    std::wstring pattern = path;
    if (pattern.empty() || (pattern.back() != L'\\' && pattern.back() != L'/')) {
        pattern += L'\\';
    }
    pattern += L"*.*";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    entries.clear();
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            entries.push_back({name, found.dwFileAttributes});
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

std::optional<unsigned> Win32Files::GetAttributes(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    return attributes;
}

bool Win32Files::SetAttributes(const std::wstring& path, unsigned attributes)
{
    return SetFileAttributesW(path.c_str(), attributes) != FALSE;
}

namespace {

// Only administrators and the system, inherited by everything created below;
// "P" keeps the parent's entries (the user's temporary folder grants its user
// full control) from being inherited.
constexpr const wchar_t* kAdministratorsAndSystemOnly = L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";

constexpr NTSTATUS kStatusSuccess = 0;

class Win32FolderHold : public IFolderHold {
public:
    explicit Win32FolderHold(HANDLE folder) : m_folder(folder) {}

private:
    FileHandle m_folder;
};

// Whether `entry`, a handle opened on `relative` below `folder`, reached that
// very name: a junction or symbolic link on the way (which Windows follows
// even for a handle opened on the link's own name further down, and Wine
// follows everywhere) leads the handle to a path of another name. Short
// names, trailing dots or blanks in `relative` fail the test too: nothing is
// done where the name is not plain.
bool ReachedWithoutLink(HANDLE entry, const std::wstring& folder, const std::wstring& relative)
{
    FileHandle base(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!base.Valid()) {
        return false;
    }
    const std::wstring baseFinal = FinalPath(base.Get());
    const std::wstring reached = FinalPath(entry);
    if (baseFinal.empty() || reached.empty()) {
        return false;
    }
    std::wstring expected = PathBelow(baseFinal, relative);
    for (wchar_t& c : expected) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return CompareStringOrdinal(expected.c_str(), static_cast<int>(expected.size()), reached.c_str(),
                                static_cast<int>(reached.size()), TRUE) == CSTR_EQUAL;
}

// A file of its own: no folder, no link, and no second name (a hard link
// would carry what is written here to a file somewhere else).
bool IsFileOfItsOwn(const BY_HANDLE_FILE_INFORMATION& information)
{
    return (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
           information.nNumberOfLinks <= 1;
}

} // namespace

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) {
        return std::nullopt;
    }
    return information;
}

FileHandle OpenCopySource(const std::wstring& from, FILE_BASIC_INFO& times)
{
    FileHandle source(CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!source.Valid() || !GetFileInformationByHandleEx(source.Get(), FileBasicInfo, &times, sizeof times)) {
        return FileHandle();
    }
    return source;
}

bool IsElevated()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool known = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) != FALSE;
    CloseHandle(token);
    return known && elevation.TokenIsElevated != 0;
}

// The path the system reached through `handle`, every link resolved, without
// the "\\?\" prefix; empty when it cannot tell.
std::wstring FinalPath(HANDLE handle)
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= path.size()) {
        path.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    if (length == 0 || length >= path.size()) {
        return {};
    }
    path.resize(length);
    if (path.starts_with(L"\\\\?\\UNC\\")) {
        return L"\\\\" + path.substr(8);
    }
    if (path.starts_with(L"\\\\?\\")) {
        return path.substr(4);
    }
    return path;
}

std::unique_ptr<IFolderHold> Win32Files::CreatePrivateFolder(const std::wstring& path)
{
    std::wstring full = path;
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) {
        full.pop_back();
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const bool elevated = IsElevated();
    if (elevated && !ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdministratorsAndSystemOnly, SDDL_REVISION_1,
                                                                          &descriptor, nullptr)) {
        return nullptr;
    }
    // Made and opened in one call: between a creation and a later open by name,
    // the user (who may rename what lies in a temporary folder of theirs) could
    // put a folder of their own in its place. The handle, which does not share
    // deletion, keeps the folder from being renamed or removed while it is held.
    const std::wstring ntPath = L"\\??\\" + full;
    UNICODE_STRING name{};
    RtlInitUnicodeString(&name, ntPath.c_str());
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, descriptor);
    IO_STATUS_BLOCK status{};
    HANDLE folder = INVALID_HANDLE_VALUE;
    const NTSTATUS result =
        NtCreateFile(&folder, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &status, nullptr,
                     FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE,
                     FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT, nullptr, 0);
    if (descriptor != nullptr) {
        LocalFree(descriptor);
    }
    if (result != kStatusSuccess) {
        return nullptr;
    }
    return std::make_unique<Win32FolderHold>(folder);
}

bool Win32Files::CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative)
{
    const std::wstring target = PathBelow(folder, relative);
    FILE_BASIC_INFO sourceTimes{};
    const FileHandle source = OpenCopySource(from, sourceTimes);
    if (!source.Valid()) {
        return false;
    }
    // Windows opens no read-only file for writing: its attributes go first,
    // through a handle that is checked like the one that writes.
    {
        FileHandle existing(CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        const auto information = existing.Valid() ? InformationOf(existing.Get()) : std::nullopt;
        if (information && IsFileOfItsOwn(*information) && ReachedWithoutLink(existing.Get(), folder, relative)) {
            SetAttributesOf(existing.Get(), FILE_ATTRIBUTE_NORMAL);
        }
    }
    // The target is opened as itself (a link as the link) and shared with
    // nobody, checked, and only then emptied and written.
    FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                0, nullptr, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    if (!file.Valid()) {
        return false;
    }
    const auto information = InformationOf(file.Get());
    if (!information || !IsFileOfItsOwn(*information) || !ReachedWithoutLink(file.Get(), folder, relative)) {
        if (created) {
            DeleteThrough(file.Get()); // made behind a link: not ours to leave there
        }
        return false;
    }
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN)) {
        return false;
    }
    // Once emptied, the target holds a part of the file until the last byte is
    // in: after a read error or a full disk it goes, so that no shortcut starts
    // half a program.
    if (!SetEndOfFile(file.Get()) || !CopyBytes(source.Get(), file.Get())) {
        DeleteThrough(file.Get());
        return false;
    }
    // Like a copy, the file keeps the time the source was last written.
    return SetAttributesOf(file.Get(), FILE_ATTRIBUTE_NORMAL, &sourceTimes.LastWriteTime);
}

bool Win32Files::DeleteBelow(const std::wstring& folder, const std::wstring& relative)
{
    const std::wstring target = PathBelow(folder, relative);
    FileHandle entry(CreateFileW(target.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry.Valid()) {
        return false;
    }
    const auto information = InformationOf(entry.Get());
    if (!information || !ReachedWithoutLink(entry.Get(), folder, relative)) {
        return false;
    }
    const DWORD attributes = information->dwFileAttributes;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !link) {
        return false; // a folder, not a file
    }
    // A link goes as it is. The attributes of a file with a second name are
    // that other file's too, and stay.
    if (!link && information->nNumberOfLinks <= 1) {
        SetAttributesOf(entry.Get(), FILE_ATTRIBUTE_NORMAL);
    }
    return DeleteThrough(entry.Get());
}

bool SetAttributesOf(HANDLE handle, DWORD attributes, const LARGE_INTEGER* lastWrite)
{
    FILE_BASIC_INFO basic{}; // zero times stay as they are
    basic.FileAttributes = attributes;
    if (lastWrite != nullptr) {
        basic.LastWriteTime = *lastWrite;
    }
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

bool DeleteThrough(HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

bool CopyBytes(HANDLE from, HANDLE to)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
            return false;
        }
        if (read == 0) {
            return true;
        }
        DWORD written = 0;
        if (!::WriteFile(to, buffer.data(), read, &written, nullptr) || written != read) {
            return false;
        }
    }
}

} // namespace platform::win32
