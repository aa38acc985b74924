#include "platform/win32/Win32Machine.h"
#include "platform/win32/FileHandle.h"

#include <winsock2.h>
#include <windows.h>
#include <objbase.h>

namespace platform::win32 {

std::wstring Win32System::ModulePath()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length < MAX_PATH ? length : MAX_PATH - 1);
}

std::wstring Win32System::TempPath()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetTempPathW(MAX_PATH, path);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(path, length);
}

std::wstring Win32System::SystemDirectory()
{
    wchar_t path[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(path, length);
}

std::uint16_t Win32System::SystemDefaultLanguageId() { return GetSystemDefaultLangID(); }

bool Win32System::CreateSingleInstanceMutex(const std::wstring& name)
{
    // The handle is deliberately never closed: the name stays taken until the
    // process ends.
    // A copy started by another user, or elevated when we are not, holds a
    // mutex whose access list does not let us open it: the name exists all the
    // same, and another copy is running.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) {
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

std::wstring Win32System::AnsiToWide(std::string_view bytes)
{
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), length);
    return text;
}

std::string Win32System::WideToAnsi(std::wstring_view text)
{
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

bool Win32System::StartSockets()
{
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

void Win32System::StopSockets() { WSACleanup(); }

void Win32System::StartCom() { CoInitialize(nullptr); }

void Win32System::StopCom() { CoUninitialize(); }

void Win32System::ExitProcess(int status) { ::ExitProcess(static_cast<UINT>(status)); }

unsigned Win32System::OsMajorVersion()
{
    // What the program is told: with the manifest's supported-OS list that is
    // the real version, not the compatibility one.
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    return GetVersionExW(&info) ? info.dwMajorVersion : 0;
}

std::optional<std::string> Win32System::WideToOemExact(std::wstring_view text)
{
    if (text.empty()) {
        return std::string();
    }
    const UINT codePage = GetOEMCP();
    // UTF-8 takes neither the best-fit flag nor the used-default flag; what it
    // cannot carry (a lone surrogate) fails or does not read back.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* const usedDefaultFlag = utf8 ? nullptr : &usedDefault;
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, usedDefaultFlag);
    if (length <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), length, nullptr, usedDefaultFlag) !=
            length ||
        usedDefault) {
        return std::nullopt;
    }
    // Without best fit a character can still map to bytes that read back as
    // another one; only an exact round trip is the text that was built.
    const int readBackLength = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (readBackLength != size) {
        return std::nullopt;
    }
    std::wstring readBack(static_cast<std::size_t>(readBackLength), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, readBack.data(), readBackLength);
    if (readBack != text) {
        return std::nullopt;
    }
    return bytes;
}

void Win32System::Pause(unsigned milliseconds) { Sleep(milliseconds); }

std::optional<std::string> Win32System::ProgramResource(int id)
{
    // The resource as the loader mapped the program: what was signed, whatever
    // the file holds by now.
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (found == nullptr) {
        return std::nullopt;
    }
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    return std::string(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

bool Win32System::IsElevated() { return platform::win32::IsElevated(); }

std::optional<unsigned long> Win32System::RunAndWait(const std::wstring& program, const std::wstring& arguments,
                                                     unsigned timeoutMs)
{
    // The program is named by its full path as the module to run: no search
    // of the working folder or the path can put another one in its place.
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        SystemDirectory().c_str(), &startup, &process)) {
        return std::nullopt;
    }
    CloseHandle(process.hThread);
    const FileHandle child(process.hProcess);
    if (WaitForSingleObject(child.Get(), timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(child.Get(), 1); // ours, and it has had its time
        return std::nullopt;
    }
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(child.Get(), &exitCode)) {
        return std::nullopt;
    }
    return exitCode;
}

} // namespace platform::win32
