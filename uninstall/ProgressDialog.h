#pragma once
// The dialog the user sees before the removal. It measures nothing: its bar
// counts from 0% to 100% in 200 timer ticks and the dialog then closes itself.

#include "progress/PacedTimer.h"
#include "progress/TextProgressCtrl.h"
#include "ui/Dialog.h"

namespace uninstall {

class CProgressDlg : public ui::CDialog {
public:
    CProgressDlg();

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnTimer(unsigned id) override;

private:
    CTextProgressCtrl m_ctrlProgress;
    CPacedTimer m_timer;
};

} // namespace uninstall
