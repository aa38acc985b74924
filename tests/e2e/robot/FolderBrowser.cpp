/*
 * Drives the shell's folder browser from outside its process: finds the dialog by its tree, checks
 * it, selects a folder or Computer, and reads back what the tree has selected. Data that a message
 * points to has to lie in the browser's own address space, so a RemoteBlock there is filled first
 * and its address is sent. Both ways of selecting read the result through SelectedTreeText.
 */
#include "FolderBrowser.h"

#include <commctrl.h>
#include <shlobj.h>

#include <vector>

#include "RemoteBlock.h"

namespace robot {
namespace {

constexpr size_t kTextCapacity = 260;

std::wstring SelectedTreeText(const Window& tree)
{
    // The handle has meaning only inside the browser's process, so here it is just passed back to
    // the tree. No selection gives an empty text.
    const auto item = reinterpret_cast<HTREEITEM>(tree.Send(TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item)
        return L"";
    TVITEMW request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    // One block holds the request at offset 0 and the text buffer right behind it. pszText must be
    // the buffer's address in the other process, so it is set before the request is copied over.
    RemoteBlock block(tree, sizeof request + kTextCapacity * sizeof(wchar_t));
    request.pszText = static_cast<LPWSTR>(block.At(sizeof request));
    request.cchTextMax = static_cast<int>(kTextCapacity);
    block.Write(0, &request, sizeof request);
    std::vector<wchar_t> zeros(kTextCapacity, L'\0');
    block.Write(sizeof request, zeros.data(), zeros.size() * sizeof(wchar_t));
    if (!tree.Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(block.At(0))))
        Fail("TVM_GETITEM refused the selected item of " + tree.Describe());
    std::vector<wchar_t> text(kTextCapacity, L'\0');
    block.Read(sizeof request, text.data(), text.size() * sizeof(wchar_t));
    // The forced null ends the text inside the vector, at 259 characters at most.
    text.back() = L'\0';
    return text.data();
}

} // namespace

Window WaitForFolderBrowser(const Process& process, Duration timeout)
{
    return WaitForDialog(process, kFolderBrowserTree, timeout, "folder browser");
}

void CheckFolderBrowser(const Window& browser, const std::wstring& title)
{
    ExpectEq("title of the folder browser", title, browser.RequireItem(kFolderBrowserTitle, "folder browser").Text());
    Window tree = browser.RequireItem(kFolderBrowserTree, "folder browser");
    ExpectEq("class of the folder browser's tree", WC_TREEVIEWW, tree.ClassName());
    ExpectTrue(tree.Visible(), "the folder tree shown", tree.Describe());
}

void SelectFolder(const Window& browser, const std::wstring& folder)
{
    log::Step("select " + Quote(folder) + " in the folder browser");
    const size_t bytes = (folder.size() + 1) * sizeof(wchar_t);
    RemoteBlock block(browser, bytes);
    block.Write(0, folder.c_str(), bytes);
    // TRUE says that the parameter is a path; SelectComputer sends FALSE for an item list.
    browser.Send(BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(block.At(0)));
    // The tree shows just the last part: "C:\Games\Demo" is compared as "Demo", ignoring case. The
    // folder has to come without a trailing backslash, which would leave an empty name.
    const std::wstring name = folder.substr(folder.find_last_of(L'\\') + 1);
    const std::wstring selected = SelectedTreeText(browser.RequireItem(kFolderBrowserTree, "folder browser"));
    ExpectTrue(CompareStringOrdinal(name.c_str(), -1, selected.c_str(), -1, TRUE) == CSTR_EQUAL,
               "the tree's selection naming " + Quote(name), Quote(selected));
}

void SelectComputer(const Window& browser)
{
    log::Step("select Computer in the folder browser");
    LPITEMIDLIST computer = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer)) || !computer)
        Fail("the shell names no item for Computer");
    // An item list is the same bytes in every process: copied whole into the
    // browser's process, it names Computer there too.
    const size_t bytes = ILGetSize(computer);
    RemoteBlock block(browser, bytes);
    block.Write(0, computer, bytes);
    // The shell's list belongs to the caller, and can be freed now that the block holds a copy.
    CoTaskMemFree(computer);
    browser.Send(BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(block.At(0)));
    // The name shown for Computer differs between Windows versions and languages, so it is logged
    // and not compared.
    log::Info("the tree's selection: " +
              Quote(SelectedTreeText(browser.RequireItem(kFolderBrowserTree, "folder browser"))));
}

bool FolderBrowserOkEnabled(const Window& browser) { return browser.RequireItem(IDOK, "folder browser").Enabled(); }

} // namespace robot
