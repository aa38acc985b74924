// The uninstaller on a recorder installation: "Cancel" first (nothing goes),
// then the whole way: main dialog, about box, the keys it ignores, a second
// copy that ends by itself, the progress dialog, the finish dialog, and the
// disk afterwards.
#include "journeys/Journey.h"
#include "journeys/UninstallSteps.h"

namespace journeys {

using namespace uninstall;
namespace log = robot::log;

void UninstallJourney(Context& context) {
  const Installation installation = InstallRecorder(StagedPayload(), L"C:\\dvr\\");
  const std::wstring exe = installation.folder + L"uninstall.exe";

  log::Step("start the installed uninstall.exe and press Cancel");
  robot::Process& cancelled = context.Start(exe);
  robot::Window first = WaitForMainDialog(cancelled);
  robot::ClickPosted(first, kMainCancel);
  robot::ExpectEq("exit code after Cancel", 0, static_cast<long long>(cancelled.WaitForExit(std::chrono::seconds(15))));
  for (const std::wstring& entry : installation.listed)
    robot::ExpectTrue(GetFileAttributesW((installation.folder + entry).c_str()) != INVALID_FILE_ATTRIBUTES,
                      "still there after Cancel: " + robot::Utf8(entry));

  log::Step("start it again");
  robot::Process& uninstaller = context.Start(exe);
  robot::Window main = WaitForMainDialog(uninstaller);
  CheckMainDialog(main);
  context.Shots().Take(main, "main");
  CheckAboutBox(context, uninstaller, main);
  CheckEnterAndEscapeIgnored(uninstaller, main, kUninstallButton);
  robot::ExpectTrue(GetFileAttributesW(installation.desktopShortcut.c_str()) != INVALID_FILE_ATTRIBUTES,
                    "Enter did not start the removal: the desktop shortcut still there");
  CheckSecondCopyEndsSilently(context, exe, uninstaller, main);

  RunProgress(context, uninstaller, main, installation);
  robot::Window finish = WaitForFinishDialog(uninstaller, main);
  CheckFinishDialog(finish);
  context.Shots().Take(finish, "finish");
  CheckEnterAndEscapeIgnored(uninstaller, finish, kFinishButton);
  PressFinish(uninstaller, finish);
  CheckRemoved(installation);
}

}  // namespace journeys
