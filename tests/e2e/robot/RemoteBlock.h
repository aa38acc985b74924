// Memory in the process of the program under test, for messages that carry
// a pointer: Windows marshals only the system's own messages with pointers
// (WM_GETTEXT...) across processes; for control and shell-dialog messages
// (LVM_*, BFFM_*) the structure or string must lie in the receiver's memory.
#pragma once

#include <windows.h>

#include <string>

#include "Window.h"

namespace robot {

// A block of memory in the process that owns a window, freed again at the end
// of the call that needed it.
class RemoteBlock {
public:
    RemoteBlock(const Window& window, size_t size) : size_(size)
    {
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, window.ProcessId());
        if (!process_)
            Fail("cannot open the process of " + window.Describe() + ": error " + std::to_string(GetLastError()));
        address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!address_) {
            DWORD error = GetLastError();
            CloseHandle(process_);
            Fail("VirtualAllocEx in the process of " + window.Describe() + " failed: error " + std::to_string(error));
        }
    }
    ~RemoteBlock()
    {
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        CloseHandle(process_);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    // The remote address `offset` bytes into the block.
    void* At(size_t offset) const { return static_cast<char*>(address_) + offset; }

    void Write(size_t offset, const void* data, size_t size) const
    {
        SIZE_T written = 0;
        if (offset + size > size_ || !WriteProcessMemory(process_, At(offset), data, size, &written) || written != size)
            Fail("WriteProcessMemory failed: error " + std::to_string(GetLastError()));
    }
    void Read(size_t offset, void* data, size_t size) const
    {
        SIZE_T read = 0;
        if (offset + size > size_ || !ReadProcessMemory(process_, At(offset), data, size, &read) || read != size)
            Fail("ReadProcessMemory failed: error " + std::to_string(GetLastError()));
    }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    size_t size_;
};

} // namespace robot
