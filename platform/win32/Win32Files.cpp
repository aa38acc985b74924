#include "platform/win32/Win32Machine.h"

#include <windows.h>

namespace platform::win32 {

namespace {

// Closes a kernel handle when the call that opened it ends.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return m_handle; }
    HANDLE Release()
    {
        HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle;
    }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

} // namespace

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

class Win32ReadStream : public IReadStream {
public:
    explicit Win32ReadStream(HANDLE file) : m_file(file) {}

    long long Read(void* buffer, std::size_t size) override
    {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD read = 0;
        if (!::ReadFile(m_file.Get(), buffer, chunk, &read, nullptr)) {
            return -1;
        }
        return read;
    }

private:
    FileHandle m_file;
};

} // namespace

std::unique_ptr<IReadStream> Win32Files::OpenForReading(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return std::make_unique<Win32ReadStream>(file);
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

} // namespace platform::win32
