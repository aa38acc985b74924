#pragma once
// The copy progress page: a paced display of 200 timer ticks from 0% to 100%
// that then closes by itself. It copies nothing; the sequence copies after it.
// The close box asks whether to leave setup.

#include "platform/FixedString.h"
#include "progress/PacedTimer.h"
#include "progress/TextProgressCtrl.h"
#include "setup/CatalogKeys.h"
#include "setup/PageResult.h"
#include "ui/Dialog.h"

class CCopyDialog : public ui::CDialog {
public:
    explicit CCopyDialog(ui::CDialog* parent = nullptr);

    // 2 when the display completed or the user stayed, 3 when the user
    // confirmed leaving setup; read by the sequence after DoModal.
    PageResult m_nPageResult = PageResult::None;

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnTimer(unsigned id) override;

    void OnBnClickedCancel();

private:
    void LoadPageTexts();

    CTextProgressCtrl m_ctrlProgress;
    CPacedTimer m_timer;
    platform::FixedWString<catalog_keys::kCopyDone.capacity> m_szDoneText;
};
