// The browser control's installation sequence: the one file it copies and
// registers. Every way through its pages is a row of the sequences' state
// table (InstallSequenceTest).

#include "setup/BrowserControlInstall.h"
#include "support/InstallWorld.h"

namespace {

using namespace testing_support;
using ui::headless::kMessageBox;

constexpr const wchar_t* kFolder = L"c:\\orvanta";

class BrowserControlSequence : public InstallWorld {
protected:
    BrowserControlSequence()
    {
        // The full per-language folders, of which only the control is taken;
        // no file lists at all.
        AddBrowserControlPayload({"orvanta.ocx", "orvanta.exe", "index.htm"});
    }

    void Install(int language = 0) { InstallWithoutRecordPage(IDC_INSTALL_IE_CONTROL, language); }
};

// A folder picked on a volume made without 8.3 names goes into run.cmd as it
// is; a full-width quotation mark there would become a real one in the OEM
// code page and end the quoting early.
TEST_F(BrowserControlSequence, AFolderWithLookAlikeQuotesWithoutAShortNameGetsTheControlButNoRunCmd)
{
    const std::wstring picked = L"D:\\x\xFF02 & calc & \xFF02";
    machine.files.AddFolder(L"D:\\");
    machine.files.AddFolder(picked);
    machine.shell.volumesWithoutShortNames = {L"D:"};
    machine.shell.browseAnswers.push_back(picked);
    StartOnMenu(IDC_INSTALL_IE_CONTROL);
    ui.Then(IDD_DIR, [](Screen& s) {
        s.Click(IDC_BROWSE);
        s.Click(ui::kIdOk);
    });
    CopyPageCompletes();
    ui.Then(IDD_FINISH, [](Screen& s) { s.Click(ui::kIdCancel); });
    ui.Then(kMessageBox, [](Screen& s) {
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"Create run.cmd failed!");
        s.Click(ui::kIdOk);
    });
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);
    EXPECT_EQ(ContentsOf(picked + L"\\orvanta\\orvanta.ocx"), Origin("orvanta/English/orvanta.ocx"));
    EXPECT_FALSE(machine.files.Exists(picked + L"\\orvanta\\run.cmd"));
    EXPECT_TRUE(machine.shell.executed.empty()) << "nothing registered, nothing else run";
}

// --- what a completed install leaves ------------------------------------------

TEST_F(BrowserControlSequence, RunsWithoutAnyFileList)
{
    Install();
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(ContentsOf(L"C:\\orvanta\\orvanta.ocx"), Origin("orvanta/English/orvanta.ocx"));
}

class BrowserControlLanguages : public BrowserControlSequence, public ::testing::WithParamInterface<int> {};

TEST_P(BrowserControlLanguages, CopiesOnlyTheControlOfTheLanguage)
{
    Install(GetParam());
    EXPECT_EQ(ContentsOf(L"C:\\orvanta\\orvanta.ocx"),
              Origin("orvanta/" + LanguageFolder(GetParam()) + "/orvanta.ocx"));
    EXPECT_EQ(AttributesOf(L"C:\\orvanta\\orvanta.ocx"), platform::kAttributeNormal);
    // The control, and the batch file the finish page writes to register it.
    EXPECT_EQ(PathsBelow(L"C:\\orvanta"),
              (std::vector<std::wstring>{L"c:\\orvanta\\orvanta.ocx", L"c:\\orvanta\\run.cmd"}));
    EXPECT_TRUE(machine.shell.links.empty());
    EXPECT_FALSE(machine.files.Exists(kPrograms + L"\\DVR"));
}

INSTANTIATE_TEST_SUITE_P(Languages, BrowserControlLanguages, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return LanguageFolder(info.param).substr(0, 4); });

TEST_F(BrowserControlSequence, AReadOnlyControlIsReplacedAndLeftNormal)
{
    machine.files.AddFile(L"C:\\orvanta\\orvanta.ocx", "an older control");
    machine.files.SetAttributes(L"C:\\orvanta\\orvanta.ocx", platform::kAttributeReadOnly);
    Install(1);
    EXPECT_EQ(ContentsOf(L"C:\\orvanta\\orvanta.ocx"), Origin("orvanta/Portuguese/orvanta.ocx"));
    EXPECT_EQ(AttributesOf(L"C:\\orvanta\\orvanta.ocx"), platform::kAttributeNormal);
}

TEST_F(BrowserControlSequence, AMissingControlIsNamedAndNoFinishPageClaimsSuccess)
{
    ChooseLanguage(2);
    g_szLanguageName = L"Klingon"; // no such folder in the payload
    StartOnMenu(IDC_INSTALL_IE_CONTROL);
    OnPage(IDD_DIR, ui::kIdOk);
    CopyPageCompletes();
    ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);
    EXPECT_TRUE(machine.files.FolderExists(kFolder));
    EXPECT_FALSE(machine.files.Exists(L"C:\\orvanta\\orvanta.ocx"));
    EXPECT_EQ(PagesShown(), (std::vector<int>{IDD_DIR, IDD_COPY})) << "nothing is registered";
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].type, ui::kMbOk | ui::kMbIconWarning);
    EXPECT_NE(ui.MessageBoxes()[0].text.find(L"These files could not be installed:\n\n" + std::wstring(kFolder) +
                                             L"\\orvanta.ocx\n"),
              std::wstring::npos);
}

} // namespace
