#pragma once
// The dialog the user sees while the payload is unpacked. It does not measure
// the work: its bar runs cycles of 200 timer ticks until the worker is done.

#include "platform/FixedString.h"
#include "progress/PacedTimer.h"
#include "progress/TextProgressCtrl.h"
#include "setup/CatalogKeys.h"
#include "ui/Dialog.h"

class CExtractDlg : public ui::CDialog {
public:
    CExtractDlg();

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnTimer(unsigned id) override;

private:
    CTextProgressCtrl m_ctrlProgress;
    CPacedTimer m_timer;
    platform::FixedWString<catalog_keys::kExtractInfo.capacity> m_szInfoText;
};
