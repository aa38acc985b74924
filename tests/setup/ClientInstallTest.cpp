// The client's installation sequence: the copies and shortcuts it leaves.
// Every way through its pages is a row of the sequences' state table
// (InstallSequenceTest).

#include "platform/sim/FileRecorder.h"
#include "setup/ClientInstall.h"
#include "support/InstallWorld.h"
#include "support/StepWorld.h"

#include <set>

namespace {

using namespace testing_support;
using ui::headless::kMessageBox;

// The folder as the destination page offers it for the client, with a lower-case drive letter. The
// shortcut targets keep that spelling, while the file checks below name the same folder
// "C:\lumaris".
constexpr const wchar_t* kFolder = L"c:\\lumaris";

class ClientSequence : public InstallWorld {
protected:
    ClientSequence() { AddClientPayload(); }

    // The language is an index into the payload's language folders: 3, for instance, installs the
    // client from "Traditional Chinese".
    void Install(int language = 0) { InstallWithoutRecordPage(IDC_INSTALL_CLIENT, language); }
};

// --- what a completed install leaves ------------------------------------------

TEST_F(ClientSequence, CopiesTheListWithNormalAttributesAndNoRecorderExtras)
{
    Install();
    for (const wchar_t* name : {L"uninstall.exe", L"readme.txt", L"file"}) {
        const std::wstring target = std::wstring(L"C:\\lumaris\\") + name;
        ASSERT_TRUE(machine.files.FileExists(target)) << Narrow(name);
        EXPECT_EQ(AttributesOf(target), platform::kAttributeNormal) << Narrow(name);
    }
    EXPECT_EQ(ContentsOf(L"C:\\lumaris\\uninstall.exe"), Origin("lumaris/uninstall.exe"));
    // No folder tree, no configuration, no control.
    for (const wchar_t* name : {L"bmp", L"picture", L"config", L"orvanta.ocx", L"run.cmd"}) {
        // Exists and not FileExists, so that a folder of one of these names fails the test too.
        EXPECT_FALSE(machine.files.Exists(std::wstring(L"C:\\lumaris\\") + name)) << Narrow(name);
    }
}

class ClientLanguages : public ClientSequence, public ::testing::WithParamInterface<int> {};

TEST_P(ClientLanguages, TheClientOfTheLanguageReplacesTheListsCopy)
{
    Install(GetParam());
    // The payload keeps a Lumaris.exe in each language's folder, so the content tells which one
    // was copied last.
    EXPECT_EQ(ContentsOf(L"C:\\lumaris\\Lumaris.exe"),
              Origin("lumaris/" + LanguageFolder(GetParam()) + "/Lumaris.exe"));
    EXPECT_EQ(AttributesOf(L"C:\\lumaris\\Lumaris.exe"), platform::kAttributeNormal);
}

// GoogleTest allows no blank in a test name, and a folder such as "Traditional Chinese" has one.
// The first four characters, "Trad" here, avoid it and must differ between the four languages.
INSTANTIATE_TEST_SUITE_P(Languages, ClientLanguages, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return LanguageFolder(info.param).substr(0, 4); });

TEST_F(ClientSequence, ReadOnlyTargetsAreOverwrittenAndLeftNormal)
{
    // The readme comes from the list and the program ends up as the language's copy, so both ways
    // of copying meet a read-only target. That attribute must go before the new content can be
    // written.
    machine.files.AddFile(L"C:\\lumaris\\Lumaris.exe", "an older client");
    machine.files.SetAttributes(L"C:\\lumaris\\Lumaris.exe", platform::kAttributeReadOnly);
    machine.files.AddFile(L"C:\\lumaris\\readme.txt", "an older readme");
    machine.files.SetAttributes(L"C:\\lumaris\\readme.txt", platform::kAttributeReadOnly | platform::kAttributeHidden);
    Install(3);
    EXPECT_EQ(ContentsOf(L"C:\\lumaris\\Lumaris.exe"), Origin("lumaris/Traditional Chinese/Lumaris.exe"));
    EXPECT_EQ(AttributesOf(L"C:\\lumaris\\Lumaris.exe"), platform::kAttributeNormal);
    EXPECT_EQ(ContentsOf(L"C:\\lumaris\\readme.txt"), Origin("lumaris/readme.txt"));
    EXPECT_EQ(AttributesOf(L"C:\\lumaris\\readme.txt"), platform::kAttributeNormal);
}

TEST_F(ClientSequence, CreatesItsThreeShortcutsBesideTheRecordersFolder)
{
    Install();
    const std::wstring startMenu = kPrograms + L"\\DVR\\Lumaris";
    EXPECT_TRUE(machine.files.FolderExists(startMenu));
    EXPECT_FALSE(machine.files.Exists(kPrograms + L"\\DVR\\DVR"));
    ExpectShortcuts({{kDesktop + L"\\lumaris.lnk", L"c:\\lumaris\\Lumaris.exe"},
                     {startMenu + L"\\lumaris.lnk", L"c:\\lumaris\\Lumaris.exe"},
                     {startMenu + L"\\uninstall.lnk", L"c:\\lumaris\\uninstall.exe"}},
                    kFolder);
}

// --- the work after the pages, step by step -------------------------------------

// The client to be installed in "C:\lumaris" in Portuguese.
class ClientSteps : public StepWorld {
protected:
    // With these values the steps read from "C:\Temp\SETUP\data\lumaris", take the program from
    // its "Portuguese" folder and write to "C:\lumaris".
    ClientSteps() : StepWorld({kProductClient, L"lumaris", L"C:\\lumaris", L"Portuguese"})
    {
        machine.files.AddFolder(L"C:\\lumaris");
        machine.files.AddFile(L"C:\\Temp\\SETUP\\data\\lumaris\\Portuguese\\Lumaris.exe", "client pt");
        machine.files.AddFile(L"C:\\Temp\\SETUP\\data\\lumaris\\readme.txt", "readme");
    }
};

TEST_F(ClientSteps, UnsafeListLinesAreSkipped)
{
    // Four of the five lines must be refused: one climbs out, one names a drive, one a share, and
    // the last climbs out with forward slashes, since "sub/../../info" ends in "data\info" above
    // the payload's folder.
    List("..\\dvr\\file\r\nC:\\boot.ini\r\n\\\\server\\share\\x.exe\r\nreadme.txt\r\nsub/../../info\r\n");

    machine.recorder.Forget(); // only this step's acts
    EXPECT_TRUE(CopyClientFiles(menu.Files(), menu.FileCount()).empty()) << "a skipped line is no failure";

    // The index counts skipped lines as well: one file copied from the list, yet 5.
    EXPECT_EQ(g_nFileIndex, 5);
    EXPECT_EQ(machine.files.Contents(L"C:\\lumaris\\readme.txt"), "readme");
    EXPECT_EQ(machine.files.Contents(L"C:\\lumaris\\Lumaris.exe"), "client pt");
    const std::set<std::wstring> allowed{L"C:\\Temp\\SETUP\\data\\lumaris\\readme.txt", L"C:\\lumaris\\readme.txt",
                                         L"C:\\Temp\\SETUP\\data\\lumaris\\Portuguese\\Lumaris.exe",
                                         L"C:\\lumaris\\Lumaris.exe"};
    // A write outside the destination would leave the content checks above passing, so the
    // recorded paths are compared too.
    for (const std::wstring& path : machine.recorder.PathsAsked()) {
        EXPECT_TRUE(allowed.contains(path)) << "touched " << Narrow(path);
    }
}

TEST_F(ClientSteps, WithoutAProgramsFolderOnlyTheDesktopShortcutIsMade)
{
    machine.shell.specialFolders.erase(platform::SpecialFolder::Programs);
    CreateClientShortcuts();
    EXPECT_NE(machine.shell.LinkAt(kDesktop + L"\\lumaris.lnk"), nullptr);
    EXPECT_EQ(machine.shell.links.size(), 1u);
    // An empty Programs path followed by "\DVR" would name a folder at the root of the drive.
    EXPECT_FALSE(machine.files.Exists(L"C:\\DVR"));
}

TEST_F(ClientSteps, AFailedSaveOfEachShortcutIsShownAndNoShortcutIsMade)
{
    machine.shell.saveResult = platform::kAccessDenied;
    // The answers are queued first because CreateClientShortcuts returns only after its boxes are
    // closed. There is one box per shortcut: a failed save must not keep the next one from being
    // tried.
    for (int i = 0; i < 3; ++i) {
        ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    }
    CreateClientShortcuts();
    EXPECT_TRUE(ui.AllStepsTaken());
    ASSERT_EQ(ui.MessageBoxes().size(), 3u);
    for (const auto& box : ui.MessageBoxes()) {
        EXPECT_EQ(box.text, L"Save failed!");
    }
    EXPECT_TRUE(machine.shell.links.empty());
}

TEST_F(ClientSteps, AFileLinkInTheDestinationReceivesNoCopy)
{
    machine.files.AddFile(L"C:\\Windows\\win.ini", "system");
    // Writing through this link would replace the content of win.ini.
    machine.files.AddFileLink(L"C:\\lumaris\\Lumaris.exe", L"C:\\Windows\\win.ini");
    List("readme.txt\r\n");

    // The link loses its name to a new file of the payload's; what it led to
    // stays as it was.
    EXPECT_TRUE(CopyClientFiles(menu.Files(), menu.FileCount()).empty());
    const auto attributes = machine.files.GetAttributes(L"C:\\lumaris\\Lumaris.exe");
    ASSERT_TRUE(attributes.has_value());
    // A reparse point here would mean that the link is still in place of the program.
    EXPECT_EQ(*attributes & platform::kAttributeReparsePoint, 0u);
    EXPECT_EQ(machine.files.Contents(L"C:\\Windows\\win.ini"), "system");
    EXPECT_EQ(machine.files.Contents(L"C:\\lumaris\\readme.txt"), "readme");
}

} // namespace
