#pragma once
// The application object: prepares the process, admits one running copy and runs
// the language dialog, inside which everything else happens.

namespace ui {
class CDialog;
}

class CSetupApp {
public:
    // Always false: the program never enters a message loop of its own; all work
    // happens inside the modal dialogs it runs.
    bool InitInstance();

    ui::CDialog* m_pMainWnd = nullptr;
};
