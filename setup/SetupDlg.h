/*
 * Declares the menu dialog together with the file list it keeps for the product being installed.
 * LoadFileList fills the list, and Files and FileCount hand it on.
 */
#pragma once
// The main menu: four install actions over the unpacked payload.

#include "platform/FixedString.h"
#include "ui/Dialog.h"

#include <string>
#include <vector>

class CSetupDlg : public ui::CDialog {
public:
    explicit CSetupDlg(ui::CDialog* parent = nullptr);

    void LoadMenuTexts();
    // Nonzero when the current product's file list could be read.
    int LoadFileList();

    void OnBnClickedInstallDvr();
    void OnBnClickedInstallClient();
    void OnBnClickedInstallIeControl();
    void OnBnClickedExit();

    // Returns the member itself, not a copy: the next LoadFileList changes what a kept reference
    // shows.
    const std::vector<std::wstring>& Files() const { return m_arrFiles; }
    int FileCount() const { return m_nFileCount; }

protected:
    void DoDataExchange() override {}
    bool PreTranslateMessage(const ui::Message& msg) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnSysCommand(unsigned id) override;
    bool OnPaint(ui::IPaintContext& dc) override;
    ui::IconHandle OnQueryDragIcon() override { return m_hIcon; }

private:
    ui::IconHandle m_hIcon;
    // Full path of the list file; LoadFileList returns 0 when it does not fit.
    platform::FixedWString<260> m_szFileListPath;
    std::vector<std::wstring> m_arrFiles;
    int m_nFileCount = 0;
};
