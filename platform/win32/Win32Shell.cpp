#include "platform/win32/Win32Machine.h"

#include <windows.h>
#include <shlobj.h>

namespace platform::win32 {

namespace {

// Frees an item identifier list with the shell's allocator.
class ItemList {
public:
    ~ItemList()
    {
        if (m_list != nullptr) {
            CoTaskMemFree(m_list);
        }
    }
    PIDLIST_ABSOLUTE* Out() { return &m_list; }
    PIDLIST_ABSOLUTE Get() const { return m_list; }

private:
    PIDLIST_ABSOLUTE m_list = nullptr;
};

} // namespace

std::optional<std::wstring> Win32Shell::SpecialFolderPath(SpecialFolder folder)
{
    ItemList list;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, static_cast<int>(folder), list.Out()))) {
        return std::nullopt;
    }
    wchar_t path[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(list.Get(), path)) {
        return std::nullopt;
    }
    return std::wstring(path);
}

} // namespace platform::win32
