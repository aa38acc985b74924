// What a shortcut reports when one of its steps is refused, and the messages
// setup shows for that report: the refused step's message, "OK" only.

#include "setup/ShortcutMessages.h"
#include "shell/Shortcuts.h"
#include "support/PageWorld.h"
#include "support/UserFolders.h"

#include <functional>

namespace {

using testing_support::kDesktop;
using testing_support::PageWorld;
using testing_support::Screen;
using ui::headless::kMessageBox;

// The folder the shortcuts start in and name as their description.
const std::wstring kInstallFolder = L"C:\\dvr";

struct FailureCase {
    const char* name;
    std::function<void(platform::sim::SimShell&)> fail;
    platform::HResult result;
    std::vector<std::wstring> messages;
    bool saved;
};

class ShortcutFailures : public PageWorld, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Answers the next message box with OK.
    void ExpectMessage()
    {
        ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    }
};

TEST_P(ShortcutFailures, ReportTheStepThatFailed)
{
    GetParam().fail(machine.shell);
    for (std::size_t i = 0; i < GetParam().messages.size(); ++i) {
        ExpectMessage();
    }
    const std::wstring linkFile = kDesktop + L"\\dvr.lnk";
    const ShortcutReport report = CreateShortcut(L"C:\\dvr\\dvr.exe", linkFile, kInstallFolder);
    EXPECT_EQ(report.result, GetParam().result);
    EXPECT_EQ(report.Saved(), GetParam().saved);
    EXPECT_TRUE(ui.MessageBoxes().empty()) << "the shortcut itself shows nothing";
    ShowShortcutFailures(report);
    EXPECT_EQ(MessageTexts(), GetParam().messages);
    EXPECT_EQ(machine.shell.LinkAt(linkFile) != nullptr, GetParam().saved);
    EXPECT_EQ(machine.files.FileExists(linkFile), GetParam().saved);
    for (const auto& box : ui.MessageBoxes()) {
        EXPECT_EQ(box.type, ui::kMbOk);
        EXPECT_EQ(box.caption, L"setup");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ShortcutFailures,
    ::testing::Values(FailureCase{"no_link_object",
                                  [](auto& shell) { shell.createResult = platform::kClassNotRegistered; },
                                  platform::kClassNotRegistered,
                                  {},
                                  false},
                      FailureCase{"no_persist_file",
                                  [](auto& shell) { shell.persistFileResult = platform::kENoInterface; },
                                  platform::kENoInterface,
                                  {},
                                  false},
                      FailureCase{"set_path",
                                  [](auto& shell) { shell.setPathResult = platform::kEFail; },
                                  platform::kSOk,
                                  {L"SetPath failed!"},
                                  true},
                      FailureCase{"set_description",
                                  [](auto& shell) { shell.setDescriptionResult = platform::kEFail; },
                                  platform::kSOk,
                                  {L"SetDescription failed!"},
                                  true},
                      FailureCase{"set_working_directory",
                                  [](auto& shell) { shell.setWorkingDirectoryResult = platform::kEFail; },
                                  platform::kSOk,
                                  {L"SetWorkingDirectory failed!"},
                                  true},
                      FailureCase{"save",
                                  [](auto& shell) { shell.saveResult = platform::kAccessDenied; },
                                  platform::kAccessDenied,
                                  {L"Save failed!"},
                                  false},
                      FailureCase{"path_and_save",
                                  [](auto& shell) {
                                      shell.setPathResult = platform::kEFail;
                                      shell.saveResult = platform::kEFail;
                                  },
                                  platform::kEFail,
                                  {L"SetPath failed!", L"Save failed!"},
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
