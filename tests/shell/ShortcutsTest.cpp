// Shortcuts as setup's install sequences make them: the special folders they
// go into, the target, working folder and description they are saved with,
// and what is made and shown when COM, the folder or a step is missing.

#include "setup/ShortcutMessages.h"
#include "shell/FolderCreation.h"
#include "shell/Shortcuts.h"
#include "shell/SpecialFolders.h"
#include "support/PageWorld.h"
#include "support/UserFolders.h"

#include <algorithm>
#include <cwctype>

namespace {

using platform::SpecialFolder;
using platform::sim::SimLink;
using testing_support::kDesktop;
using testing_support::kPrograms;
using testing_support::PageWorld;
using testing_support::Screen;
using ui::headless::kMessageBox;

// The folder the shortcuts start in and name as their description.
const std::wstring kInstallFolder = L"C:\\dvr";

class ShellIntegration : public PageWorld {
protected:
    // Answers the next message box with OK.
    void ExpectMessage()
    {
        ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    }

    // As setup's install sequences call it: the messages of the refused steps
    // shown; true when the shortcut was saved.
    static bool Shown(const std::optional<ShortcutReport>& report)
    {
        ShowShortcutFailures(report);
        return report && report->Saved();
    }
};

TEST_F(ShellIntegration, TheSpecialFoldersAreFoundOrLeaveTheArgumentAlone)
{
    std::wstring path = L"untouched";
    ASSERT_TRUE(GetDesktopFolder(path));
    EXPECT_EQ(path, kDesktop);
    ASSERT_TRUE(GetProgramsFolder(path));
    EXPECT_EQ(path, kPrograms);

    machine.shell.specialFolders.clear();
    path = L"untouched";
    EXPECT_FALSE(GetDesktopFolder(path));
    EXPECT_FALSE(GetProgramsFolder(path));
    EXPECT_EQ(path, L"untouched");
}

TEST_F(ShellIntegration, ADesktopShortcutPointsAtItsTargetWithTheInstallFolderAsWorkingFolderAndDescription)
{
    EXPECT_TRUE(Shown(CreateDesktopShortcut(L"\\dvr.lnk", L"C:\\dvr\\dvr.exe", kInstallFolder)));
    const SimLink* link = machine.shell.LinkAt(kDesktop + L"\\dvr.lnk");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(*link, (SimLink{L"C:\\dvr\\dvr.exe", L"C:\\dvr", L"C:\\dvr"}));
    EXPECT_TRUE(machine.files.FileExists(kDesktop + L"\\dvr.lnk"));
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(ShellIntegration, WithoutComNoShortcutIsMadeAndTheRefusedCreationIsReported)
{
    machine.system.StopCom();
    const auto report = CreateDesktopShortcut(L"\\dvr.lnk", L"C:\\dvr\\dvr.exe", kInstallFolder);
    EXPECT_FALSE(report && report->Saved());
    EXPECT_EQ(machine.shell.LinkAt(kDesktop + L"\\dvr.lnk"), nullptr);
    EXPECT_FALSE(machine.files.Exists(kDesktop + L"\\dvr.lnk"));
}

TEST_F(ShellIntegration, AProgramsShortcutGoesIntoTheSubFolderTheCallerCreated)
{
    CreateFolderPath(kPrograms + L"\\DVR\\DVR");
    EXPECT_TRUE(Shown(CreateProgramsShortcut(L"DVR\\DVR", L"\\help.lnk", L"C:\\dvr\\english.chm", kInstallFolder)));
    const SimLink* link = machine.shell.LinkAt(kPrograms + L"\\DVR\\DVR\\help.lnk");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->target, L"C:\\dvr\\english.chm");
    EXPECT_EQ(link->workingDirectory, L"C:\\dvr");
}

TEST_F(ShellIntegration, AProgramsShortcutIntoAMissingSubFolderFailsAtTheSave)
{
    ExpectMessage();
    EXPECT_FALSE(
        Shown(CreateProgramsShortcut(L"DVR\\Lumaris", L"\\lumaris.lnk", L"C:\\lumaris\\Lumaris.exe", kInstallFolder)));
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"Save failed!"});
    EXPECT_TRUE(machine.shell.links.empty());
    EXPECT_TRUE(ui.AllStepsTaken());
}

TEST_F(ShellIntegration, WithoutTheSpecialFolderNoShortcutIsMadeAndNothingIsShown)
{
    machine.shell.specialFolders.clear();
    EXPECT_FALSE(Shown(CreateDesktopShortcut(L"\\dvr.lnk", L"C:\\dvr\\dvr.exe", kInstallFolder)));
    EXPECT_FALSE(Shown(CreateProgramsShortcut(L"DVR\\DVR", L"\\dvr.lnk", L"C:\\dvr\\dvr.exe", kInstallFolder)));
    EXPECT_TRUE(machine.shell.links.empty());
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(ShellIntegration, AnExistingShortcutIsReplaced)
{
    machine.files.AddFile(kDesktop + L"\\DVR.lnk", "an older shortcut");
    EXPECT_TRUE(Shown(CreateDesktopShortcut(L"\\dvr.lnk", L"D:\\dvr\\dvr.exe", L"D:\\dvr")));
    EXPECT_EQ(machine.shell.LinkAt(kDesktop + L"\\dvr.lnk")->target, L"D:\\dvr\\dvr.exe");
    EXPECT_NE(machine.files.Contents(kDesktop + L"\\dvr.lnk"), "an older shortcut");
}

TEST_F(ShellIntegration, ARejectedTargetStillSavesTheShortcutWithTheOtherSettings)
{
    machine.shell.setPathResult = platform::kEFail;
    ExpectMessage();
    EXPECT_TRUE(Shown(CreateDesktopShortcut(L"\\dvr.lnk", L"C:\\dvr\\dvr.exe", kInstallFolder)));
    EXPECT_EQ(*machine.shell.LinkAt(kDesktop + L"\\dvr.lnk"), (SimLink{L"", L"C:\\dvr", L"C:\\dvr"}));
}

TEST_F(ShellIntegration, ATargetThatDoesNotExistYetIsNoFailure)
{
    // The link object answers S_FALSE for a target it cannot find: a success.
    machine.shell.setPathResult = platform::kSFalse;
    EXPECT_TRUE(Shown(CreateDesktopShortcut(L"\\dvr.lnk", L"C:\\dvr\\dvr.exe", kInstallFolder)));
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// Shortcut paths just inside and just past what Windows makes: a Start-menu
// sub-folder of 247 characters is made and 248 or 249 are not; a shortcut file
// of 259 characters is saved and 260 is not. Past the limit the save is
// reported as failed, nothing is made under a shorter name, and nothing lands
// outside the special folder.
struct ShortcutLengthCase {
    std::string name;
    SpecialFolder place;
    std::size_t length; // of the sub-folder for Start-menu rows, of the .lnk file for desktop rows
    bool made;
};

void PrintTo(const ShortcutLengthCase& c, std::ostream* os) { *os << c.name; }

class ShortcutLength : public ShellIntegration, public ::testing::WithParamInterface<ShortcutLengthCase> {};

TEST_P(ShortcutLength, IsMadeWithinTheLimitAndRefusedPastIt)
{
    const auto& c = GetParam();
    const std::wstring folder = c.place == SpecialFolder::Programs ? kPrograms : kDesktop;
    std::wstring subFolder;
    std::wstring name = L"\\dvr.lnk";
    bool created = false;
    std::wstring linkFile;
    if (!c.made) {
        ExpectMessage();
    }
    const auto before = machine.files.AllPaths();
    if (c.place == SpecialFolder::Programs) {
        // "DVR\" and a name that brings the sub-folder to its length.
        subFolder = L"DVR\\" + std::wstring(c.length - folder.size() - 5, L's');
        ASSERT_EQ((folder + L"\\" + subFolder).size(), c.length);
        CreateFolderPath(folder + L"\\" + subFolder);
        EXPECT_EQ(machine.files.FolderExists(folder + L"\\" + subFolder), c.made);
        created = Shown(CreateProgramsShortcut(subFolder, name, L"C:\\dvr\\dvr.exe", kInstallFolder));
        linkFile = folder + L"\\" + subFolder + name;
    } else {
        name = L"\\" + std::wstring(c.length - folder.size() - 5, L'n') + L".lnk";
        created = Shown(CreateDesktopShortcut(name, L"C:\\dvr\\dvr.exe", kInstallFolder));
        linkFile = folder + name;
        ASSERT_EQ(linkFile.size(), c.length);
    }
    EXPECT_EQ(created, c.made);
    EXPECT_EQ(machine.shell.LinkAt(linkFile) != nullptr, c.made);
    EXPECT_EQ(machine.files.FileExists(linkFile), c.made);
    EXPECT_EQ(MessageTexts(), c.made ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"Save failed!"});
    EXPECT_EQ(machine.shell.links.size(), c.made ? 1u : 0u) << "no shortcut under another name";
    std::wstring inside = folder + L"\\"; // as the disk keys it: lower case
    std::transform(inside.begin(), inside.end(), inside.begin(), [](wchar_t ch) { return std::towlower(ch); });
    for (const std::wstring& path : machine.files.AllPaths()) {
        if (std::find(before.begin(), before.end(), path) == before.end()) {
            EXPECT_TRUE(path.starts_with(inside)) << platform::WideToUtf8(path) << " is outside";
            EXPECT_TRUE(machine.files.FolderExists(path) || path.size() == linkFile.size())
                << platform::WideToUtf8(path);
        }
    }
    EXPECT_TRUE(ui.AllStepsTaken());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ShortcutLength,
    ::testing::Values(ShortcutLengthCase{"StartMenuFolder247", SpecialFolder::Programs, 247, true},
                      ShortcutLengthCase{"StartMenuFolder248", SpecialFolder::Programs, 248, false},
                      ShortcutLengthCase{"StartMenuFolder249", SpecialFolder::Programs, 249, false},
                      ShortcutLengthCase{"DesktopFile258", SpecialFolder::DesktopDirectory, 258, true},
                      ShortcutLengthCase{"DesktopFile259", SpecialFolder::DesktopDirectory, 259, true},
                      ShortcutLengthCase{"DesktopFile260", SpecialFolder::DesktopDirectory, 260, false}),
    [](const auto& info) { return info.param.name; });

} // namespace
