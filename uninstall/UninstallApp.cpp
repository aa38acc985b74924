/*
 * Runs the main dialog modally under a named mutex, so a second copy ends before building its
 * dialog.
 */
#include "uninstall/UninstallApp.h"

#include "platform/Machine.h"
#include "ui/Backend.h"
#include "uninstall/UninstallDialog.h"

namespace uninstall {

namespace {
constexpr const wchar_t* kSingleInstanceMutex = L"Uninstall quillon";
}

bool CUninstallApp::InitInstance()
{
    if (platform::System().CreateSingleInstanceMutex(kSingleInstanceMutex)) {
        return false; // another copy is running: end without a word
    }
    ui::Backend().InitCommonControls();

    CUninstallDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The application object outlives dlg, so the pointer must not stay behind.
    m_pMainWnd = nullptr;
    return false;
}

} // namespace uninstall
