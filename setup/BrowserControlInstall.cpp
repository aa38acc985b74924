// The browser control's installation sequence: destination page, the paced
// copy page, then the destination folder and the control, and the finish page,
// which registers it. No file list, no shortcuts.

#include "setup/BrowserControlInstall.h"

#include "setup/InstallCopy.h"
#include "setup/InstallState.h"
#include "setup/SetupDlg.h"
#include "shell/Folders.h"

#include <string_view>

namespace {

constexpr std::wstring_view kControlFile = L"orvanta.ocx";

} // namespace

void CopyBrowserControl()
{
    const auto source = LanguagePayloadPath(L"orvanta", kControlFile);
    const auto target = InstallPath(kControlFile);
    if (source && target) {
        CopyInstallFile(*source, *target);
    }
}

void CSetupDlg::InstallBrowserControl()
{
    if (!RunInstallPages(false)) {
        return;
    }
    EnsureFolder(g_szInstallDir.Str());
    CopyBrowserControl();
    m_dlgFinish.DoModal();
    ShowWindow(true);
}
