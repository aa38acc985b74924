// A client installation in Simplified Chinese, then what it left, checked
// while setup.exe still holds its payload.
#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"

namespace journeys {

using namespace install;

void InstallClientJourney(Context& context)
{
    constexpr int kSimplifiedChinese = 2;
    SetupOnMenu running = StartToMainMenu(context, kSimplifiedChinese);
    const PageTexts texts(kSimplifiedChinese);
    robot::Window menu = RunInstall(context, running, texts, Product::Client, {});

    CheckClientInstall(DefaultFolder(Product::Client), kSimplifiedChinese);
    setup::CloseMainMenu(*running.setup, menu);
}

} // namespace journeys
