#pragma once
// The about box of the main menu's system menu. Like every dialog of the setup
// program, it closes only through its button.

#include "ui/Dialog.h"

class CAboutDlg : public ui::CDialog {
public:
    explicit CAboutDlg(ui::CDialog* parent);
};
