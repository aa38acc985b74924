#pragma once
// The record drive page of the recorder install: every fixed disk from C to Y
// with its total and free space, all ticked at first. "Next >" stores the
// ticked drive letters for the recorder's configuration.

#include "setup/WizardPage.h"
#include "ui/ListCtrl.h"

class CRecordDlg : public CWizardPage {
public:
    explicit CRecordDlg(ui::CDialog* parent = nullptr);

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnDestroy() override;

    void OnBnClickedOk() override;

private:
    void LoadPageTexts();
    void FillDriveList();

    ui::CListCtrl m_listDrives;
};

// A byte count as the drive list shows it: whole mebibytes times 1/1024 in
// single precision, "%.2f".
std::wstring FormatGibibytes(unsigned long long bytes);
