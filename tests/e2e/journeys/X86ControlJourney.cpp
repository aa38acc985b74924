// The 64-bit setup installs the recorder twice with a 32-bit browser control
// that needs a DLL of its own beside it (the payload of dist-control32). A
// 32-bit DLL cannot load into a 64-bit program at all, so only regsvr32 in a
// process of its own can unregister it: the system's regsvr32 starts the one
// in SysWOW64, where the control loads with its DLL. The class the control
// registers lands in the 32-bit registry view; the second install's
// unregistration finds the first one's there and removes it, and the
// registration after it finds nothing left.
#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "robot/Catalog.h"
#include "robot/Files.h"

#include <windows.h>

namespace journeys {

using namespace install;

namespace {

// One install's markers: both entry points ran with the control's own DLL
// loaded, and found the class as `beforeUnregistration` and
// `beforeRegistration` ("registered" or "absent").
void CheckControlRan(const std::wstring& control, const std::wstring& beforeUnregistration,
                     const std::wstring& beforeRegistration)
{
    log::Step("the 32-bit control ran with its DLL, in the 32-bit regsvr32");
    for (const auto& [marker, before] :
         {std::pair{L".unregistered", beforeUnregistration}, std::pair{L".registered", beforeRegistration}}) {
        const std::wstring section = marker + 1;
        const robot::Catalog notes(control + marker);
        ExpectEq("the control's own DLL loaded for " + robot::Utf8(section), L"orvhelp.dll",
                 notes.Text(section, L"helper"));
        ExpectEq("the class when " + robot::Utf8(section) + " began", before, notes.Text(section, L"class before"));
    }
}

// The install checks found the class in the 32-bit view; the 64-bit one has none.
void CheckNoClassIn64BitView()
{
    ExpectTrue(!robot::MachineKeyText(kControlClassServerKey, KEY_WOW64_64KEY),
               "no class of the control in the 64-bit registry view");
}

// The markers of the next registration are written anew.
void RemoveMarkers(const std::wstring& folder)
{
    for (const wchar_t* marker : {L"\\orvanta.ocx.unregistered", L"\\orvanta.ocx.registered", L"\\dvr.exe.started"}) {
        const std::wstring path = folder + marker;
        ExpectTrue(DeleteFileW(path.c_str()) != FALSE, "removed " + robot::Quote(path));
    }
}

} // namespace

void X86ControlJourney(Context& context)
{
    constexpr int kEnglish = 0;
    const std::wstring folder = DefaultFolder(Product::Recorder);
    const std::wstring control = folder + L"\\orvanta.ocx";
    const InstallChoices choices = {.pal = true, .listedDrives = L"CD", .untickedDrives = L""};

    SetupOnMenu running = StartToMainMenu(context, kEnglish);
    log::Step("first install: nothing to unregister yet");
    running.menu = RunInstall(context, running, PageTexts(kEnglish), Product::Recorder, choices);
    CheckRecorderInstall(folder, kEnglish, L"CD", true, Registrar::Wow64);
    CheckControlRan(control, L"absent", L"absent");
    CheckNoClassIn64BitView();

    RemoveMarkers(folder);
    log::Step("second install: the first one's registration is unregistered");
    running.menu = RunInstall(context, running, PageTexts(kEnglish), Product::Recorder, choices);
    CheckRecorderInstall(folder, kEnglish, L"CD", true, Registrar::Wow64);
    CheckControlRan(control, L"registered", L"absent");
    CheckNoClassIn64BitView();
    setup::CloseMainMenu(*running.setup, running.menu);
}

} // namespace journeys
