#pragma once
// The destination and video format page: the first page of every install. It
// shows the product's default folder, lets the user browse for another one
// and, for the recorder, choose PAL or NTSC. "Next >" stores both in the
// install state.

#include "setup/InstallDepth.h"
#include "setup/PageResult.h"
#include "ui/Dialog.h"

class CDirDialog : public ui::CDialog {
public:
    explicit CDirDialog(ui::CDialog* parent = nullptr);

    // How the user left the page; read by the sequence after DoModal.
    PageResult m_nPageResult = PageResult::Back;

    // What the coming install puts below its folder; a browsed folder that
    // cannot hold it is refused. Set by the sequence before the page shows.
    void SetInstallDepth(const InstallDepth& depth) { m_depth = depth; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

    void OnBnClickedBack();
    void OnBnClickedOk();
    void OnBnClickedCancel();
    void OnBnClickedBrowse();

private:
    void LoadPageTexts();

    InstallDepth m_depth;
};
