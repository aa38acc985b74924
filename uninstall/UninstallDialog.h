#pragma once
// The uninstaller's main dialog: one button removes the recorder installation
// that lies around the program, between a paced progress dialog and a finish
// dialog.

#include "platform/FixedString.h"
#include "platform/PathRules.h"
#include "ui/MainDialog.h"
#include "uninstall/FinishDialog.h"
#include "uninstall/ProgressDialog.h"

#include <string>
#include <vector>

namespace uninstall {

class CUninstallDlg : public ui::CMainDialog {
public:
    CUninstallDlg();

    // Progress dialog, removal, finish dialog; then the dialog ends.
    void OnBnClickedUninstall();

    // Reads the installation's file list and removes the shortcuts, the listed
    // files and the emptied sub-folders. Reports nothing; without a list it
    // touches nothing.
    void RemoveInstallation();
    // True when the list "file" in the installation folder was read.
    bool LoadFileList();
    // Deletes the listed files from g_nFileIndex on, then the four sub-folders
    // that are empty by then.
    void DeleteListedFiles();

    const std::vector<std::wstring>& Files() const { return m_arrFiles; }
    int FileCount() const { return m_nFileCount; }

protected:
    void DoDataExchange() override {}
    bool PreTranslateMessage(const ui::Message& msg) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnAboutBox() override;

private:
    platform::FixedWString<platform::kPathCapacity> m_szFileListPath;
    std::vector<std::wstring> m_arrFiles;
    int m_nFileCount = 0;
    CProgressDlg m_dlgProgress;
    CFinishDialog m_dlgFinish;
};

} // namespace uninstall
