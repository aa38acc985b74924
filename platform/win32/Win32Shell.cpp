#include "platform/win32/Win32Machine.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shellapi.h>
#include <exdisp.h>
#include <shldisp.h>

#include <vector>

namespace platform::win32 {

namespace {

// Frees an item identifier list with the shell's allocator.
class ItemList {
public:
    ItemList() = default;
    explicit ItemList(PIDLIST_ABSOLUTE list) : m_list(list) {}
    ~ItemList()
    {
        // Still null when the shell call failed or the user cancelled.
        if (m_list != nullptr) {
            CoTaskMemFree(m_list);
        }
    }
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    // For a call that fills in the list. Use it only while the list is null, since an overwritten
    // pointer would never be freed.
    PIDLIST_ABSOLUTE* Out() { return &m_list; }
    PIDLIST_ABSOLUTE Get() const { return m_list; }

private:
    PIDLIST_ABSOLUTE m_list = nullptr;
};

// The shell link object with its persist-file interface, both released when
// the object goes.
class Win32ShellLink : public IShellLinkObject {
public:
    // Takes over the caller's reference on both interfaces without adding its own. Neither may be
    // null, because the destructor releases both unchecked.
    Win32ShellLink(IShellLinkW* link, IPersistFile* file) : m_link(link), m_file(file) {}
    ~Win32ShellLink() override
    {
        m_file->Release();
        m_link->Release();
    }
    Win32ShellLink(const Win32ShellLink&) = delete;
    Win32ShellLink& operator=(const Win32ShellLink&) = delete;

    HResult SetPath(const std::wstring& target) override { return m_link->SetPath(target.c_str()); }
    HResult SetDescription(const std::wstring& text) override { return m_link->SetDescription(text.c_str()); }
    HResult SetWorkingDirectory(const std::wstring& folder) override
    {
        return m_link->SetWorkingDirectory(folder.c_str());
    }
    // TRUE makes the saved path the link's current file. Set the target and other properties
    // first, as only what is set by then is written.
    HResult Save(const std::wstring& path) override { return m_file->Save(path.c_str(), TRUE); }

private:
    IShellLinkW* m_link;
    IPersistFile* m_file;
};

// Lets an empty field mean "not given", which ShellExecuteW expects as null: default verb, no
// parameters, current directory. The result points into `text` and is valid only as long as that
// string.
const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

} // namespace

// The enum's number goes to the shell unchanged, so its values must be CSIDL numbers. A folder
// without a file system path gives nullopt.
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

// `link` is assigned only on success; on failure it keeps what it held.
HResult Win32Shell::CreateShellLink(std::unique_ptr<IShellLinkObject>& link)
{
    IShellLinkW* shellLink = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(&shellLink));
    if (FAILED(result)) {
        return result;
    }
    IPersistFile* file = nullptr;
    result = shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(result)) {
        // No owner exists yet, so this reference must be released by hand.
        shellLink->Release();
        return result;
    }
    link = std::make_unique<Win32ShellLink>(shellLink, file);
    return S_OK;
}

std::optional<std::wstring> Win32Shell::BrowseForFolder(const std::wstring& title, BrowseItems items)
{
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    // The page that asks is the active window of this thread.
    info.hwndOwner = GetActiveWindow();
    info.pidlRoot = nullptr;
    info.pszDisplayName = displayName;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_NONEWFOLDERBUTTON;
    if (items == BrowseItems::FileSystemFolders) {
        info.ulFlags |= BIF_RETURNONLYFSDIRS;
    }
    const ItemList chosen(SHBrowseForFolderW(&info));
    if (chosen.Get() == nullptr) {
        return std::nullopt;
    }
    // A buffer far beyond 260 characters, so that a long path arrives whole and
    // the caller can refuse it instead of getting nothing or a cut one.
    std::vector<wchar_t> path(32768, L'\0');
    if (!SHGetPathFromIDListEx(chosen.Get(), path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT)) {
        return std::wstring();
    }
    return std::wstring(path.data());
}

bool Win32Shell::Execute(const ExecuteRequest& request)
{
    const HINSTANCE result =
        ShellExecuteW(reinterpret_cast<HWND>(request.owner), OrNull(request.verb), request.file.c_str(),
                      OrNull(request.parameters), OrNull(request.directory), static_cast<int>(request.show));
    // The returned HINSTANCE is really a status number: 2 (file not found) gives false, 42 gives
    // true.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

namespace {

// Releases a COM interface when the call that got it ends.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (m_pointer != nullptr) {
            m_pointer->Release();
        }
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    Interface* operator->() const { return m_pointer; }
    Interface* Get() const { return m_pointer; }
    Interface** Put() { return &m_pointer; }
    void** PutVoid() { return reinterpret_cast<void**>(&m_pointer); }

private:
    Interface* m_pointer = nullptr;
};

class Variant {
public:
    Variant() { VariantInit(&m_value); }
    explicit Variant(const std::wstring& text)
    {
        VariantInit(&m_value);
        if (!text.empty()) {
            m_value.vt = VT_BSTR;
            m_value.bstrVal = SysAllocString(text.c_str());
        }
    }
    explicit Variant(int number)
    {
        VariantInit(&m_value);
        m_value.vt = VT_I4;
        m_value.lVal = number;
    }
    ~Variant() { VariantClear(&m_value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT& Get() { return m_value; }

private:
    VARIANT m_value;
};

// The desktop's shell dispatch object: from the shell windows the desktop's
// browser, its view's background object and that object's application.
bool DesktopShellDispatch(ComPtr<IShellDispatch2>& shell)
{
    ComPtr<IShellWindows> windows;
    if (FAILED(
            CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.PutVoid()))) {
        return false;
    }
    Variant location(CSIDL_DESKTOP);
    Variant empty;
    long window = 0;
    ComPtr<IDispatch> desktop;
    if (windows->FindWindowSW(&location.Get(), &empty.Get(), SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, desktop.Put()) !=
            S_OK ||
        desktop.Get() == nullptr) {
        return false;
    }
    ComPtr<IServiceProvider> provider;
    ComPtr<IShellBrowser> browser;
    ComPtr<IShellView> view;
    ComPtr<IDispatch> background;
    ComPtr<IShellFolderViewDual> folderView;
    ComPtr<IDispatch> application;
    return SUCCEEDED(desktop->QueryInterface(IID_IServiceProvider, provider.PutVoid())) &&
           SUCCEEDED(provider->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.PutVoid())) &&
           SUCCEEDED(browser->QueryActiveShellView(view.Put())) &&
           SUCCEEDED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.PutVoid())) &&
           SUCCEEDED(background->QueryInterface(IID_IShellFolderViewDual, folderView.PutVoid())) &&
           SUCCEEDED(folderView->get_Application(application.Put())) &&
           SUCCEEDED(application->QueryInterface(IID_IShellDispatch2, shell.PutVoid()));
}

} // namespace

bool Win32Shell::ExecuteAsDesktopUser(const ExecuteRequest& request)
{
    // The desktop's explorer starts the program, so it runs with explorer's
    // token: the signed-in user's, never this process's elevated one.
    ComPtr<IShellDispatch2> shell;
    if (!DesktopShellDispatch(shell)) {
        return false;
    }
    const BSTR file = SysAllocString(request.file.c_str());
    Variant parameters(request.parameters);
    Variant directory(request.directory);
    Variant verb(request.verb);
    Variant show(static_cast<int>(request.show));
// shellapi.h makes ShellExecute a macro; here it is the dispatch object's method.
#pragma push_macro("ShellExecute")
#undef ShellExecute
    const HRESULT result = shell->ShellExecute(file, parameters.Get(), directory.Get(), verb.Get(), show.Get());
#pragma pop_macro("ShellExecute")
    SysFreeString(file);
    return SUCCEEDED(result);
}

WindowHandle Win32Shell::FindConsoleWindow()
{
    return reinterpret_cast<WindowHandle>(FindWindowW(L"ConsoleWindowClass", nullptr));
}

std::optional<std::wstring> Win32Shell::ShortPathName(const std::wstring& path)
{
    wchar_t shortPath[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    // On a buffer that is too small the call returns the size it needs, terminator included, so
    // 300 means nothing usable was written. The longest accepted result is 259.
    if (length == 0 || length >= MAX_PATH) {
        return std::nullopt;
    }
    return std::wstring(shortPath, length);
}

} // namespace platform::win32
