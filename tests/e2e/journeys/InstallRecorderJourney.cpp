// A full recorder installation on a Portuguese system with a capture card and
// the fixed disks C and D: Portuguese chosen, PAL, recording on D only, over
// an older read-only, hidden recorder; then everything it left is checked
// while setup.exe still holds its payload.
#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "robot/Files.h"

namespace journeys {

using namespace install;

void InstallRecorderJourney(Context& context)
{
    constexpr LANGID kPortugal = 2070;
    constexpr int kPortuguese = 1;
    setup::RequireSystemLanguage(kPortugal, "a system whose default language preselects PAL");
    const std::wstring folder = DefaultFolder(Product::Recorder);

    robot::log::Step("leave an older, read-only and hidden recorder in " + robot::Quote(folder));
    robot::CreateFolderPath(folder);
    robot::WriteBytes(folder + L"\\dvr.exe", "an older recorder");
    robot::SetFileAttributesOrFail(folder + L"\\dvr.exe", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);

    SetupOnMenu running = StartToMainMenu(context, kPortuguese);
    const PageTexts texts(kPortuguese);
    robot::Window menu = RunInstall(context, running, texts, Product::Recorder,
                                    {.pal = true, .listedDrives = L"CD", .untickedDrives = L"C"});

    CheckRecorderInstall(folder, kPortuguese, L"D", true);
    context.Shots().Take(menu, "main-menu-again");
    setup::CloseMainMenu(*running.setup, menu);
}

} // namespace journeys
