#pragma once
// The main menu (class CSetupDlg, the setup program's main dialog): four install
// actions over the unpacked payload.

#include "platform/FixedString.h"
#include "platform/PathRules.h"
#include "platform/Machine.h"
#include "setup/InstallPages.h"
#include "ui/MainDialog.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CSetupDlg : public ui::CMainDialog {
public:
    explicit CSetupDlg(ui::CDialog* parent = nullptr);
    ~CSetupDlg() override;

    // Unpacks the payload on a worker while the extraction dialog runs; 1 when the
    // payload is ready and the catalog switched, 0 after the failure message.
    int PrepareSetupFiles();
    int UnpackWorker();  // worker thread
    int UnpackPayload(); // worker thread: the result of the extraction

    void LoadMenuTexts();
    // Nonzero when the current product's file list could be read.
    int LoadFileList();

    void OnBnClickedInstallDvr();
    void OnBnClickedInstallClient();
    void OnBnClickedInstallIeControl();
    void OnBnClickedExit();

    void OnBnClickedInstallDriver();

    const std::vector<std::wstring>& Files() const { return m_arrFiles; }
    int FileCount() const { return m_nFileCount; }

    // The wizard pages the install sequences run; each showing builds the page
    // anew, the objects (and their page results) live as long as the menu,
    // which hands them to the sequences.
    CDirDialog m_dlgDir{this};
    CCopyDialog m_dlgCopy{this};
    CFinishDialog m_dlgFinish{this};
    CRecordDlg m_dlgRecord{this};

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnAboutBox() override;
    void OnDestroy() override;

private:
    InstallPages Pages() { return {m_dlgDir, m_dlgRecord, m_dlgCopy, m_dlgFinish}; }
    // The install sequence of a product with a file list (the recorder's or
    // the client's).
    using ListedSequence = SequenceEnd (*)(const std::vector<std::wstring>& files, int count,
                                           const InstallPages& pages);
    // Sets the product kind and runs its sequence with the product's file
    // list; without a readable list the menu says so and stays.
    void RunListedSequence(int productKind, ListedSequence sequence);
    // Shows the menu again after a sequence, or ends it when the user left
    // setup on a page.
    void ReturnFromSequence(SequenceEnd end);

    platform::FixedWString<platform::kPathCapacity> m_szFileListPath;
    std::vector<std::wstring> m_arrFiles;
    int m_nFileCount = 0;

    // Written by the unpacking worker; the release store of the result publishes
    // the work and payload folders to the user-interface thread.
    std::atomic<int> m_bExtractOK{0};
    std::wstring m_strWorkDir;
    // The work folder held in place from its creation until the menu deletes it.
    std::unique_ptr<platform::IFolderHold> m_workFolderHold;
    // Kept, so the menu waits for the worker before it deletes the work folder.
    std::thread m_worker;
};

// The folder of the running setup program with its trailing backslash (also
// stored in g_strExeDir), or an empty text when the program path has none.
std::wstring GetSetupFolder();
