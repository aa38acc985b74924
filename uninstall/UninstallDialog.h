#pragma once
// The uninstaller's main dialog: one button removes the recorder installation
// that lies around the program, between a paced progress dialog and a finish
// dialog.

#include "platform/FixedString.h"
#include "platform/Machine.h"
#include "platform/PathRules.h"
#include "ui/MainDialog.h"
#include "uninstall/FinishDialog.h"
#include "uninstall/ProgressDialog.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

// Whether two paths name the same file as Windows compares names: letter case
// and the kind of slash do not count.
bool SameFile(std::wstring_view a, std::wstring_view b);

class CUninstallDlg : public ui::CMainDialog {
public:
    CUninstallDlg();

    // The check for files in use (Cancel there ends the program with nothing
    // removed), progress dialog, removal, the files left for the next restart,
    // finish dialog; then the dialog ends.
    void OnBnClickedUninstall();

    // Reads the installation's file list and removes the shortcuts, the listed
    // files and the emptied sub-folders. Reports nothing; without a list it
    // touches nothing.
    void RemoveInstallation();
    // Holds the installation folder (refusing a link, taking it over where
    // another account may change it) and reads the list "file" through it.
    // True when the list was read; the folder stays held for the deletions.
    bool LoadFileList();
    // Deletes the listed files from g_nFileIndex on, then the four sub-folders
    // that are empty by then, all relative to the held folder. A file that
    // cannot be deleted now is deleted at the next restart, and so is a
    // sub-folder that only such files keep.
    void DeleteListedFiles();

    // Asks until no listed file (but the running uninstaller itself) is in use:
    // Retry looks again; false when the user cancelled.
    bool ConfirmListedFilesFree();
    // After the removal: names the files left for the next restart, and those
    // that could not be removed at all; nothing when there are none.
    void ReportFilesLeft();

    const std::vector<std::wstring>& Files() const { return m_arrFiles; }
    int FileCount() const { return m_nFileCount; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnAboutBox() override;

private:
    // Whether everything left in `folder` waits for deletion at the next
    // restart; its sub-folders that only hold such files are scheduled on the
    // way, deepest first.
    bool LeftOnlyForRestart(const std::wstring& folder);

    platform::FixedWString<platform::kPathCapacity> m_szFileListPath;
    std::unique_ptr<platform::IInstallFolder> m_folder;
    std::vector<std::wstring> m_arrFiles;
    int m_nFileCount = 0;
    // Files whose deletion waits for the next restart (the uninstaller's own
    // file not among them), and files that could not be removed at all.
    std::vector<std::wstring> m_arrFilesAtRestart;
    std::vector<std::wstring> m_arrFilesNotRemoved;
    std::vector<std::wstring> m_arrScheduled; // every path scheduled, the own file too
    CProgressDlg m_dlgProgress;
    CFinishDialog m_dlgFinish;
};

} // namespace uninstall
