// The recorder's pages on a Taiwanese system, in Traditional Chinese: NTSC
// preselected; a choice made on the destination page is forgotten after
// "< Back" on the record drive page; leaving on the copy page ends setup.exe
// with nothing installed.
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/PayloadSteps.h"
#include "journeys/SetupSteps.h"
#include "robot/Files.h"
#include "robot/ShellLink.h"

namespace journeys {

using namespace install;

// Walks forward to the record drive page, back to the destination page, and forward again to the
// copy page, where it leaves. Each page is waited for anew after every press, so no check relies
// on the handle of a page already left.
void RecorderBackAndLeaveJourney(Context& context)
{
    constexpr LANGID kTaiwan = 1028;
    constexpr int kTraditionalChinese = 3;
    setup::RequireSystemLanguage(kTaiwan, "a system whose default language preselects NTSC");
    const std::wstring folder = DefaultFolder(Product::Recorder);

    SetupOnMenu running = StartToMainMenu(context, kTraditionalChinese);
    const PageTexts texts(kTraditionalChinese);
    PressInstall(running, Product::Recorder);

    robot::Window dir = WaitForDirPage(*running.setup);
    CheckDirPage(dir, texts, Product::Recorder, false, running.menu);
    context.Shots().Take(dir, "destination-page");
    // Picks the opposite of the format just checked (true against false), so that the second check
    // can tell a reset page from one that kept the choice.
    ChooseVideoFormat(dir, true);
    Press(dir, IDOK, "Next");

    robot::Window record = WaitForRecordPage(*running.setup);
    CheckRecordPage(record, texts, L"CD");
    // Changes this page before Back as well; its second visit is held to the same check as the
    // first.
    SetDriveTicked(record, L'D', false);
    context.Shots().Take(record, "record-page");
    Press(record, kRecordBack, "< Back");

    robot::log::Step("the destination page again, with its defaults");
    dir = WaitForDirPage(*running.setup);
    CheckDirPage(dir, texts, Product::Recorder, false, running.menu);
    Press(dir, IDOK, "Next");

    record = WaitForRecordPage(*running.setup);
    CheckRecordPage(record, texts, L"CD");
    Press(record, IDOK, "Next");

    robot::Window copy = WaitForCopyPage(*running.setup);
    CheckCopyPage(copy, texts);
    context.Shots().Take(copy, "copy-page");
    LeaveOnCopyPage(context, *running.setup, copy, "leave-question");

    robot::log::Step("setup.exe ends, with nothing installed");
    // The process must be gone before the absence checks, which would prove little while it could
    // still write or clean up. They also need a session in which the folder, the shortcut and the
    // Start-menu folder did not exist beforehand.
    DWORD code = running.setup->WaitForExit(kEndTimeout);
    ExpectEq("exit code of setup.exe", 0, static_cast<long>(code));
    ExpectTrue(!robot::PathExists(folder), "no " + robot::Utf8(folder));
    ExpectTrue(!robot::PathExists(robot::DesktopFolder() + L"\\dvr.lnk"), "no desktop shortcut");
    ExpectTrue(!robot::PathExists(robot::ProgramsFolder() + L"\\DVR"), "no Start-menu folder DVR");
    payload::CheckWorkFolderAbsent("after setup.exe ended (the unpacked payload removed)");
}

} // namespace journeys
