// A recorder installation whose browser control needs a DLL of its own
// beside it (the payload of dist-dependent-control: "orvhelp.dll" in the
// recorder's list). Setup loads no installed file into itself: the system's
// regsvr32 unregisters the control in a process of its own, where the DLL is
// found beside it, then registers it through run.cmd; both markers name the
// helper the control loaded.
#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "robot/Catalog.h"
#include "robot/Files.h"

namespace journeys {

using namespace install;

void DependentControlJourney(Context& context)
{
    constexpr int kEnglish = 0;
    const std::wstring folder = DefaultFolder(Product::Recorder);

    SetupOnMenu running = StartToMainMenu(context, kEnglish);
    robot::Window menu = RunInstall(context, running, PageTexts(kEnglish), Product::Recorder,
                                    {.pal = true, .listedDrives = L"CD", .untickedDrives = L""});
    CheckRecorderInstall(folder, kEnglish, L"CD", true);
    robot::log::Step("the control ran with its DLL beside it, in regsvr32");
    for (const wchar_t* marker : {L".unregistered", L".registered"}) {
        const std::wstring section = marker + 1;
        const robot::Catalog notes(folder + L"\\orvanta.ocx" + marker);
        robot::ExpectTrue(notes.Text(section, L"helper") == L"orvhelp.dll",
                          "the control's own DLL loaded for " + robot::Utf8(section));
    }
    setup::CloseMainMenu(*running.setup, menu);
}

} // namespace journeys
