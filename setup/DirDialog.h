#pragma once
// The destination and video format page: the first page of every install. It
// shows the product's default folder, lets the user browse for another one
// and, for the recorder, choose PAL or NTSC. "Next >" stores both in the
// install state.

#include "setup/InstallDepth.h"
#include "setup/WizardPage.h"

class CDirDialog : public CWizardPage {
public:
    explicit CDirDialog(ui::CDialog* parent = nullptr);

    // What the coming install puts below its folder; a browsed folder that
    // cannot hold it is refused. Set by the sequence before the page shows.
    void SetInstallDepth(const InstallDepth& depth) { m_depth = depth; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

    void OnBnClickedOk() override;
    void OnBnClickedBrowse();

private:
    void LoadPageTexts();

    InstallDepth m_depth;
};
