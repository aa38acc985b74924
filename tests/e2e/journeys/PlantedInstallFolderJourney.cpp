// A recorder installation into a C:\dvr that somebody else made beforehand:
// it holds a control of theirs, and "confi~", the file beside "config" that
// setup writes the settings into before they take config's place, is a second
// name (hard link) of a file of theirs elsewhere. The installed and registered
// control is the payload's, config is whole, and the other file is as it was.
#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "robot/Files.h"

#include <windows.h>

namespace journeys {

using namespace install;

void PlantedInstallFolderJourney(Context& context)
{
    constexpr int kEnglish = 0;
    const std::wstring folder = DefaultFolder(Product::Recorder);
    const std::wstring theirs = L"C:\\theirs.ini";

    robot::log::Step("plant a control and a second name of another file in " + robot::Quote(folder));
    robot::CreateFolderPath(folder);
    robot::WriteBytes(folder + L"\\orvanta.ocx", "a control of somebody else");
    robot::WriteBytes(theirs, "[theirs]\r\nkept=yes\r\n");
    robot::ExpectTrue(CreateHardLinkW((folder + L"\\confi~").c_str(), theirs.c_str(), nullptr) != FALSE,
                      "confi~ planted as a second name of " + robot::Utf8(theirs));

    SetupOnMenu running = StartToMainMenu(context, kEnglish);
    robot::Window menu = RunInstall(context, running, PageTexts(kEnglish), Product::Recorder,
                                    {.pal = true, .listedDrives = L"CD", .untickedDrives = L""});
    // The installed orvanta.ocx is the payload's, and so is the one regsvr32
    // registered (its edition in the marker).
    CheckRecorderInstall(folder, kEnglish, L"CD", true);
    robot::log::Step("the file behind the second name is as it was");
    robot::ExpectTrue(robot::ReadBytes(theirs) == "[theirs]\r\nkept=yes\r\n", "unchanged: " + robot::Utf8(theirs));
    robot::ExpectTrue(!robot::PathExists(folder + L"\\confi~"), "no confi~ left in " + robot::Utf8(folder));
    setup::CloseMainMenu(*running.setup, menu);
}

} // namespace journeys
