// Which installed files a running program holds, and deletion at the next
// restart: the calls the install and the uninstaller make before and after
// they replace or remove files.

#include "platform/win32/Win32Machine.h"

#include <windows.h>
#include <restartmanager.h>

namespace platform::win32 {

namespace {

using RmStartSessionFn = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
using RmRegisterResourcesFn = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, RM_UNIQUE_PROCESS*, UINT, LPCWSTR*);
using RmGetListFn = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RM_PROCESS_INFO*, DWORD*);
using RmEndSessionFn = DWORD(WINAPI*)(DWORD);

// The Restart Manager (Windows Vista and later), loaded from System32 only: it
// is no known DLL, and the programs run elevated from a folder anybody may
// have put a DLL into. Without it, files in use are still found, only their
// programs are not named.
class RestartManager {
public:
    RestartManager()
    {
        m_library = LoadLibraryExW(L"rstrtmgr.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (m_library == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
            // Windows 7 without its loader update knows no search flags.
            wchar_t system[MAX_PATH] = {};
            const UINT length = GetSystemDirectoryW(system, MAX_PATH);
            if (length > 0 && length < MAX_PATH - 14) {
                m_library = LoadLibraryExW((std::wstring(system, length) + L"\\rstrtmgr.dll").c_str(), nullptr,
                                           LOAD_WITH_ALTERED_SEARCH_PATH);
            }
        }
        if (m_library != nullptr) {
            m_start = reinterpret_cast<RmStartSessionFn>(
                reinterpret_cast<void*>(GetProcAddress(m_library, "RmStartSession")));
            m_register = reinterpret_cast<RmRegisterResourcesFn>(
                reinterpret_cast<void*>(GetProcAddress(m_library, "RmRegisterResources")));
            m_list = reinterpret_cast<RmGetListFn>(reinterpret_cast<void*>(GetProcAddress(m_library, "RmGetList")));
            m_end =
                reinterpret_cast<RmEndSessionFn>(reinterpret_cast<void*>(GetProcAddress(m_library, "RmEndSession")));
        }
    }
    ~RestartManager()
    {
        if (m_library != nullptr) {
            FreeLibrary(m_library);
        }
    }
    RestartManager(const RestartManager&) = delete;
    RestartManager& operator=(const RestartManager&) = delete;

    // The names of the programs that hold `path`; none when it cannot tell.
    std::vector<std::wstring> ProgramsHolding(const std::wstring& path) const
    {
        std::vector<std::wstring> programs;
        if (m_start == nullptr || m_register == nullptr || m_list == nullptr || m_end == nullptr) {
            return programs;
        }
        DWORD session = 0;
        WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
        if (m_start(&session, 0, key) != ERROR_SUCCESS) {
            return programs;
        }
        LPCWSTR files[] = {path.c_str()};
        if (m_register(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
            // The list may grow between the two calls; a few tries settle it.
            std::vector<RM_PROCESS_INFO> found;
            for (int attempt = 0; attempt < 3; ++attempt) {
                UINT needed = 0;
                UINT count = static_cast<UINT>(found.size());
                DWORD reasons = 0;
                const DWORD result = m_list(session, &needed, &count, found.empty() ? nullptr : found.data(), &reasons);
                if (result == ERROR_SUCCESS) {
                    found.resize(count);
                    break;
                }
                if (result != ERROR_MORE_DATA) {
                    found.clear();
                    break;
                }
                found.resize(needed);
            }
            for (const RM_PROCESS_INFO& process : found) {
                const std::wstring name(process.strAppName, wcsnlen(process.strAppName, CCH_RM_MAX_APP_NAME + 1));
                if (!name.empty()) {
                    programs.push_back(name);
                }
            }
        }
        m_end(session);
        return programs;
    }

private:
    HMODULE m_library = nullptr;
    RmStartSessionFn m_start = nullptr;
    RmRegisterResourcesFn m_register = nullptr;
    RmGetListFn m_list = nullptr;
    RmEndSessionFn m_end = nullptr;
};

// Whether another process holds the file so that it can be neither written
// nor deleted: an open for writing that shares nothing fails with a sharing
// violation then (a running program's image, a file open without sharing).
// A read-only file refuses writing with access denied, which the copy gets
// past, so that is not in use.
bool HeldByAnother(const std::wstring& path)
{
    const HANDLE file =
        CreateFileW(path.c_str(), FILE_WRITE_DATA, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

} // namespace

std::vector<FileInUse> Win32Files::FilesInUse(const std::vector<std::wstring>& paths)
{
    std::vector<FileInUse> inUse;
    for (const std::wstring& path : paths) {
        if (HeldByAnother(path)) {
            inUse.push_back({path, {}});
        }
    }
    if (!inUse.empty()) {
        const RestartManager manager;
        for (FileInUse& file : inUse) {
            file.programs = manager.ProgramsHolding(file.path);
        }
    }
    return inUse;
}

bool Win32Files::DeleteAtRestart(const std::wstring& path)
{
    return MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
}

} // namespace platform::win32
