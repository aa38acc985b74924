/*
 * Reads a shortcut file through the shell's COM objects and looks up the folders where shortcuts
 * are placed. ReadShortcut loads the file through IPersistFile and then queries the same object
 * through IShellLinkW. Failing calls end in Fail, which throws, so COM and both interface pointers
 * are held by objects whose destructors clean up on that path too.
 */
#include "ShellLink.h"

#include <windows.h>
#include <shlobj.h>

#include "Log.h"

namespace robot {
namespace {

// COM for the length of one call; the robot has no other use for it.
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope()
    {
        // S_FALSE, meaning COM was already initialised on this thread, also counts as success and
        // needs its own CoUninitialize; a failed call must not be balanced.
        if (SUCCEEDED(result_))
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT result_;
};

template <typename Interface>
class Releaser {
public:
    ~Releaser()
    {
        if (pointer)
            pointer->Release();
    }
    Interface* pointer = nullptr;
};

void Check(HRESULT result, const std::string& what, const std::wstring& path)
{
    // The cast keeps the value at 32 bits; a negative HRESULT widened directly would print as
    // 0xffffffff80070002 instead of 0x80070002.
    if (FAILED(result))
        Fail(what + " failed for " + Quote(path) + ": HRESULT " + Hex(static_cast<unsigned long>(result)));
}

std::wstring SpecialFolder(int csidl, const char* name)
{
    wchar_t path[MAX_PATH] = L"";
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        Fail(std::string("the shell names no ") + name + " folder");
    return path;
}

} // namespace

Shortcut ReadShortcut(const std::wstring& path)
{
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        Fail("no shortcut " + Quote(path));
    // Declared before the two pointers so that it is destroyed after them: the interfaces must be
    // released before COM is shut down.
    ComScope com;
    Releaser<IShellLinkW> link;
    Check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                           reinterpret_cast<void**>(&link.pointer)),
          "creating a shell link object", path);
    Releaser<IPersistFile> file;
    Check(link.pointer->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer)),
          "asking the shell link for IPersistFile", path);
    Check(file.pointer->Load(path.c_str(), STGM_READ), "loading the shortcut", path);

    Shortcut shortcut;
    wchar_t text[INFOTIPSIZE] = L"";
    // SLGP_RAWPATH gives the stored path, in which environment variables may stand unexpanded.
    Check(link.pointer->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH), "GetPath", path);
    shortcut.target = text;
    // Cleared so that a call that succeeds without writing text cannot leave the previous field's
    // value in this one.
    text[0] = L'\0';
    Check(link.pointer->GetWorkingDirectory(text, MAX_PATH), "GetWorkingDirectory", path);
    shortcut.workingFolder = text;
    text[0] = L'\0';
    Check(link.pointer->GetDescription(text, INFOTIPSIZE), "GetDescription", path);
    shortcut.description = text;
    return shortcut;
}

std::wstring DesktopFolder() { return SpecialFolder(CSIDL_DESKTOPDIRECTORY, "desktop"); }
std::wstring ProgramsFolder() { return SpecialFolder(CSIDL_PROGRAMS, "Start-menu programs"); }

} // namespace robot
