#pragma once
// The dialog the user sees before the removal. It measures nothing: its bar
// counts from 0% to 100% in 200 timer ticks and the dialog then closes itself.

#include "progress/TextProgressCtrl.h"
#include "ui/Dialog.h"

namespace uninstall {

class CProgressDlg : public ui::CDialog {
public:
    CProgressDlg();

protected:
    void DoDataExchange() override;
    bool PreTranslateMessage(const ui::Message& msg) override;
    bool OnInitDialog() override;
    void OnTimer(unsigned id) override;

private:
    void StartProgress();

    CTextProgressCtrl m_ctrlProgress;
    unsigned m_nTimer = 0; // the running timer's identifier, 0 when none runs
};

} // namespace uninstall
