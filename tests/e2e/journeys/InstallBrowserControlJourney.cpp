// A browser-control installation in Traditional Chinese over an older,
// read-only control; then the copy and its registration through regsvr32.
#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "robot/Files.h"

namespace journeys {

using namespace install;

void InstallBrowserControlJourney(Context& context)
{
    constexpr int kTraditionalChinese = 3;
    const std::wstring folder = DefaultFolder(Product::BrowserControl);

    robot::log::Step("leave an older, read-only control in " + robot::Quote(folder));
    robot::CreateFolderPath(folder);
    robot::WriteBytes(folder + L"\\orvanta.ocx", "an older control");
    robot::SetFileAttributesOrFail(folder + L"\\orvanta.ocx", FILE_ATTRIBUTE_READONLY);

    SetupOnMenu running = StartToMainMenu(context, kTraditionalChinese);
    const PageTexts texts(kTraditionalChinese);
    robot::Window menu = RunInstall(context, running, texts, Product::BrowserControl, {});

    CheckBrowserControlInstall(folder, kTraditionalChinese);
    setup::CloseMainMenu(*running.setup, menu);
}

} // namespace journeys
