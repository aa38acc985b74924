// The uninstaller over files a running program holds: before anything goes it
// names them (Retry, Cancel); a file that still cannot be deleted goes when
// Windows next starts, the uninstaller's own file among them, and so does a
// folder that only such files keep.

#include "support/UninstallWorld.h"
#include "uninstall/UninstallDialog.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace uninstall;
using namespace testing_support;
using ui::headless::kMessageBox;

// Box compares this text whole, so the wording, the blank lines and the order of the names all
// count. The fixture holds uninstall.exe as well, yet the text must not name it.
const std::wstring kInUse = L"These files are in use by a running program and cannot be removed:\n\n"
                            L"C:\\dvr\\dvr.exe (used by DVR Recorder)\n"
                            L"\nClose the program, then press Retry. Press Cancel to stop the uninstallation; "
                            L"nothing has been removed.";
// Only the heading: the parameterised test appends the full path of each taken file and a line
// break.
const std::wstring kAtRestart = L"These files are in use and will be removed when Windows restarts:\n\n";
constexpr unsigned kRetryCancel = ui::kMbRetryCancel | ui::kMbIconWarning;

class UninstallInUse : public UninstallWorld {
protected:
    // Every test of this fixture starts with uninstall.exe held, so even a removal that meets no
    // other held file leaves one file over for the restart.
    UninstallInUse()
    {
        InstallRecorder();
        // The uninstaller runs from its own file, and holds it.
        machine.files.RunProgram(InInstall("uninstall.exe"), L"uninstall");
    }
    static std::wstring InInstall(const std::string& entry)
    {
        return std::wstring(kInstallFolder) + platform::Utf8ToWide(entry);
    }
    // Queues the answer to the next message box; nothing is checked until DoModal shows it. The
    // arguments are captured by value because the step runs after this call has returned.
    void Box(const std::wstring& text, unsigned type, int button, std::function<void()> before = {})
    {
        ui.Then(kMessageBox, [this, text, type, button, before](Screen& s) {
            EXPECT_EQ(s.Text(ui::kMessageBoxTextId), text);
            EXPECT_EQ(ui.MessageBoxes().back().type, type);
            // Runs while the box is still open, after its text was checked and before the button
            // goes down, so a Retry already meets the changed state. The default is an empty
            // function, and calling that would throw.
            if (before) {
                before();
            }
            s.Click(button);
        });
    }
    // For a removal with nothing to report. Where a box is expected between progress and finish,
    // the test queues the two steps itself with Box between them.
    void ProgressAndFinish()
    {
        ui.Then(IDD_PROGRESS, [](Screen& s) { s.Advance(Ticks(201)); });
        ui.Then(IDD_FINISH, [](Screen& s) { s.Click(ui::kIdOk); });
    }
    std::vector<std::wstring> Scheduled() const { return machine.files.deletionsAtRestart; }

    // Built before the constructor's body installs anything, so it cannot depend on the
    // installation being there when it is made.
    CUninstallDlg dlg;
};

TEST_F(UninstallInUse, CancelEndsTheUninstallerWithNothingRemoved)
{
    machine.files.RunProgram(InInstall("dvr.exe"), L"DVR Recorder");
    // Taken after the program has started, so that the comparison below covers the uninstaller's
    // doings alone.
    const auto before = Paths();
    ui.Then(IDD_UNINSTALL_DIALOG, [](Screen& s) { s.Click(IDC_UNINSTALL); });
    Box(kInUse, kRetryCancel, ui::kIdCancel);
    EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
    EXPECT_TRUE(ui.AllStepsTaken());
    EXPECT_EQ(Paths(), before);
    // Cancel must also leave nothing behind for the next start, not even the held uninstall.exe.
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_EQ(ui.DialogsShown(), std::vector<int>{IDD_UNINSTALL_DIALOG}) << "no progress, no finish";
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);
}

TEST_F(UninstallInUse, RetryOnceTheRecorderEndedRemovesEveryListedFileAndItselfAtRestart)
{
    machine.files.RunProgram(InInstall("dvr.exe"), L"DVR Recorder");
    ui.Then(IDD_UNINSTALL_DIALOG, [](Screen& s) { s.Click(IDC_UNINSTALL); });
    Box(kInUse, kRetryCancel, ui::kIdRetry); // still running: asked again
    // The recorder ends while this second box is open. Its Retry then finds no file but
    // uninstall.exe held, so no third box comes and the progress dialog follows.
    Box(kInUse, kRetryCancel, ui::kIdRetry, [this] { machine.files.EndProgram(L"DVR Recorder"); });
    ProgressAndFinish();
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_TRUE(ui.AllStepsTaken());
    EXPECT_EQ(ui.MessageBoxes().size(), 2u) << "its own file is no news to the user";

    for (const std::string& entry : RecorderList()) {
        // The expected value differs by entry: true for uninstall.exe, which is still held, and
        // false for the rest, such as dvr.exe.
        EXPECT_EQ(Exists(InInstall(entry)), entry == "uninstall.exe") << entry;
    }
    EXPECT_EQ(Scheduled(), std::vector<std::wstring>{InInstall("uninstall.exe")});
    machine.files.Restart();
    EXPECT_FALSE(Exists(InInstall("uninstall.exe")));
    EXPECT_TRUE(Exists(InInstall("config"))) << "unlisted files stay";
}

// A file that a program takes between the check and its deletion.
struct AtRestartCase {
    const char* name;
    std::vector<std::string> extra;      // listed after the recorder's own list
    // The order matters, since the expected message names these files in the order given here.
    std::vector<std::string> taken;      // held by a program just before their deletion, in list order
    std::vector<std::string> otherFiles; // below the installation folder, not listed
    std::vector<std::string> scheduled;  // in order, the uninstaller's own file among them
};

class UninstallAtRestart : public UninstallInUse, public ::testing::WithParamInterface<AtRestartCase> {};

TEST_P(UninstallAtRestart, NamesTheFilesAndSchedulesTheFoldersOnlyTheyKeep)
{
    const AtRestartCase& c = GetParam();
    for (const std::string& entry : c.extra) {
        // The fixture has installed the recorder's own files only, so the extra ones must be
        // created before they are listed.
        machine.files.AddFile(InInstall(entry), "contents of " + entry);
    }
    for (const std::string& entry : c.otherFiles) {
        machine.files.AddFile(InInstall(entry), "not listed");
    }
    std::vector<std::string> list = RecorderList();
    list.insert(list.end(), c.extra.begin(), c.extra.end());
    // Replaces the list that the installation wrote. The extra entries come last, so their
    // deletion follows that of uninstall.exe.
    WriteList(kInstallFolder, list);
    std::wstring named;
    for (const std::string& entry : c.taken) {
        // The hook takes the file only when the uninstaller turns to it. The check before the
        // removal therefore finds it free, and no Retry box is queued here. The entry is captured
        // by copy, as the hook outlives this loop.
        machine.files.BeforeAct(InInstall(entry),
                                [this, entry] { machine.files.RunProgram(InInstall(entry), L"Viewer"); });
        named += InInstall(entry) + L"\n";
    }
    ui.Then(IDD_UNINSTALL_DIALOG, [](Screen& s) { s.Click(IDC_UNINSTALL); });
    ui.Then(IDD_PROGRESS, [](Screen& s) { s.Advance(Ticks(201)); });
    // This box comes after the removal and before the finish dialog. It leaves out uninstall.exe,
    // although that file is scheduled too.
    Box(kAtRestart + named, ui::kMbOk | ui::kMbIconWarning, ui::kIdOk);
    ui.Then(IDD_FINISH, [](Screen& s) { s.Click(ui::kIdOk); });
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_TRUE(ui.AllStepsTaken());

    std::vector<std::wstring> scheduled;
    for (const std::string& path : c.scheduled) {
        scheduled.push_back(InInstall(path));
    }
    EXPECT_EQ(Scheduled(), scheduled);
    machine.files.Restart();
    for (const std::string& entry : list) {
        EXPECT_FALSE(Exists(InInstall(entry))) << entry << " is gone after the restart";
    }
    for (const std::string& path : c.scheduled) {
        EXPECT_FALSE(Exists(InInstall(path))) << path;
    }
    for (const std::string& entry : c.otherFiles) {
        EXPECT_TRUE(Exists(InInstall(entry))) << entry;
    }
}

// Files are scheduled in list order and folders after them, deepest first, because a folder can go
// only once it is empty. In the nested row both files come before bmp\icons\small, then bmp\icons,
// then bmp. In the help row notes.txt stays, so help is not scheduled at all.
INSTANTIATE_TEST_SUITE_P(
    Places, UninstallAtRestart,
    ::testing::Values(
        AtRestartCase{"a_file_in_the_folder", {}, {"english.chm"}, {}, {"uninstall.exe", "english.chm"}},
        AtRestartCase{
            "a_file_of_an_emptied_folder", {}, {"bmp\\record.bmp"}, {}, {"uninstall.exe", "bmp\\record.bmp", "bmp"}},
        AtRestartCase{"a_folder_that_keeps_another_file",
                      {},
                      {"help\\english.htm"},
                      {"help\\notes.txt"},
                      {"uninstall.exe", "help\\english.htm"}},
        AtRestartCase{"nested_folders_deepest_first",
                      {"bmp\\icons\\record.bmp", "bmp\\icons\\small\\play.bmp"},
                      {"bmp\\icons\\record.bmp", "bmp\\icons\\small\\play.bmp"},
                      {},
                      {"uninstall.exe", "bmp\\icons\\record.bmp", "bmp\\icons\\small\\play.bmp", "bmp\\icons\\small",
                       "bmp\\icons", "bmp"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallInUse, AFileThatCanBeNeitherDeletedNorScheduledIsNamedAsNotRemoved)
{
    // With the restart refused as a way out, a held file simply remains.
    machine.files.refuseDeletionsAtRestart = true;
    machine.files.BeforeAct(InInstall("dvr.exe"), [this] { machine.files.RunProgram(InInstall("dvr.exe"), L"DVR"); });
    ui.Then(IDD_UNINSTALL_DIALOG, [](Screen& s) { s.Click(IDC_UNINSTALL); });
    ui.Then(IDD_PROGRESS, [](Screen& s) { s.Advance(Ticks(201)); });
    // Here uninstall.exe is named as well, unlike in the message about the restart, because it
    // will now stay on the disk. The names follow the list.
    Box(L"These files could not be removed:\n\nC:\\dvr\\dvr.exe\nC:\\dvr\\uninstall.exe\n",
        ui::kMbOk | ui::kMbIconWarning, ui::kIdOk);
    ui.Then(IDD_FINISH, [](Screen& s) { s.Click(ui::kIdOk); });
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_TRUE(ui.AllStepsTaken());
    EXPECT_TRUE(Exists(InInstall("dvr.exe")));
}

} // namespace
