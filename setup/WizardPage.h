#pragma once
// A wizard page that the user leaves by "< Back", "Next >" or "Cancel": each
// button records how the page was left, for the install sequence that reads
// it right after the page's modal run. "Next >" is the page's own: it checks
// and stores what the page asks for first.

#include "setup/PageResult.h"
#include "ui/Dialog.h"

class CWizardPage : public ui::CDialog {
public:
    // How the user left the page; read by the sequence after DoModal.
    PageResult m_nPageResult = PageResult::Back;

protected:
    // `backId`: the control id of the page's "< Back" button.
    CWizardPage(const ui::DialogTemplate& tmpl, ui::CDialog* parent, int backId);

    bool OnCommand(int id, int code) override;

    void OnBnClickedBack();
    virtual void OnBnClickedOk() = 0;
    void OnBnClickedCancel();

private:
    int m_backId;
};
