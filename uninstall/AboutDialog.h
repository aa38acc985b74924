#pragma once
// The about box of the main dialog's system menu.

#include "ui/Dialog.h"

namespace uninstall {

class CAboutDlg : public ui::CDialog {
public:
    explicit CAboutDlg(ui::CDialog* parent);
};

} // namespace uninstall
