#pragma once
// The main dialog of a program: the about item in its system menu, the program
// icon in its caption and on the taskbar, and that icon painted in place of
// the dialog while it is minimised. Enter and Escape do nothing in it.

#include "ui/Dialog.h"

#include <string_view>

namespace ui {

// The system-menu command of the about item. The system keeps the low four
// bits of a system command for itself, so a program's own commands are
// multiples of 16 below 0xF000.
inline constexpr unsigned kAboutBoxCommand = 0x0010;

class CMainDialog : public CDialog {
protected:
    // `aboutItem` (static text; an empty text adds no item) names the about box
    // in the system menu; `iconId` is the program icon's resource.
    CMainDialog(const DialogTemplate& tmpl, CDialog* parent, int iconId, std::wstring_view aboutItem);

    // Shows the program's about box, modally.
    virtual void OnAboutBox() = 0;

    bool OnInitDialog() override;
    bool OnSysCommand(unsigned id) override;
    bool OnPaint(IPaintContext& dc) override;
    IconHandle OnQueryDragIcon() override { return m_hIcon; }

private:
    IconHandle m_hIcon;
    std::wstring_view m_aboutItem;
};

} // namespace ui
