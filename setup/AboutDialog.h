#pragma once
// The about box of the main menu's system menu.

#include "ui/Dialog.h"

class CAboutDlg : public ui::CDialog {
public:
    explicit CAboutDlg(ui::CDialog* parent);

protected:
    bool PreTranslateMessage(const ui::Message& msg) override;
};
