#pragma once
// The application object: admits one running copy and runs the main dialog.

namespace ui {
class CDialog;
}

namespace uninstall {

class CUninstallApp {
public:
    // Always false: the program never enters a message loop of its own; it
    // ends when its main dialog does.
    bool InitInstance();

    ui::CDialog* m_pMainWnd = nullptr;
};

} // namespace uninstall
