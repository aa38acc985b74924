/*
 * Admits one running copy, starts sockets and COM, and stops them in reverse order once the
 * language dialog has closed.
 */
#include "setup/SetupApp.h"

#include "platform/Machine.h"
#include "setup/LanguageDialog.h"
#include "ui/Backend.h"

namespace {
constexpr const wchar_t* kSingleInstanceMutex = L"Setup quillon";
}

bool CSetupApp::InitInstance()
{
    platform::ISystem& system = platform::System();
    if (system.CreateSingleInstanceMutex(kSingleInstanceMutex)) {
        return false; // another copy is running: end silently
    }
    ui::Backend().InitCommonControls();
    if (!system.StartSockets()) {
        return false;
    }
    system.StartCom(); // shortcut creation needs COM on this thread

    CLanguageDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // dlg is a local object, so the pointer is cleared before it would dangle.
    m_pMainWnd = nullptr;

    system.StopCom();
    system.StopSockets();
    return false;
}
