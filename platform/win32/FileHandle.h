#pragma once
// Kernel handles of the file services and what they share: a handle closed when
// its owner goes, the process's elevation, and the path a handle reached.

#include <windows.h>

#include <optional>
#include <string>

namespace platform::win32 {

// Closes a kernel handle when the call that opened it ends.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~FileHandle()
    {
        if (Valid()) {
            CloseHandle(m_handle);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept : m_handle(other.Release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept
    {
        if (this != &other) {
            if (Valid()) {
                CloseHandle(m_handle);
            }
            m_handle = other.Release();
        }
        return *this;
    }
    HANDLE Get() const { return m_handle; }
    HANDLE Release()
    {
        HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle;
    }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }

private:
    HANDLE m_handle;
};

// Whether this process runs with an elevated token.
bool IsElevated();

// The path the system reached through `handle`, every link resolved, without
// the "\\?\" prefix; empty when it cannot tell.
std::wstring FinalPath(HANDLE handle);

// What the system tells of the entry `handle` has open; nothing when it cannot.
std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE handle);

// The file `from` opened to be copied, sharing reading only, and its times
// in `times`; no handle when it cannot be opened or read.
FileHandle OpenCopySource(const std::wstring& from, FILE_BASIC_INFO& times);

// Sets the attributes of what `handle` has open, and its last write time when
// given; the other times stay as they are.
bool SetAttributesOf(HANDLE handle, DWORD attributes, const LARGE_INTEGER* lastWrite = nullptr);
// Deletes what `handle` has open, once the last handle on it closes: the entry
// that was checked, never one put at its name since.
bool DeleteThrough(HANDLE handle);
// Copies what is left to read of `from` into `to`; false on a read or a short write.
bool CopyBytes(HANDLE from, HANDLE to);

} // namespace platform::win32
