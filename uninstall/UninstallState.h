#pragma once
// The uninstaller's process-wide state. It lives from process start to process
// end on the one user-interface thread; nothing persists it.

#include "platform/FixedString.h"
#include "platform/PathRules.h"

namespace uninstall {

// The installation folder with its trailing backslash: the folder of the
// running program file, filled by GetAppRunPath.
extern platform::FixedWString<platform::kPathCapacity> g_szAppRunPath;
// Position of the next list entry to delete; never reset, the removal runs once.
extern int g_nFileIndex;
// Timer ticks of the progress display, back to 0 when it closes itself.
extern int g_nProgressTicks;

// Back to the process-start values; for tests, which run many journeys in one process.
void ResetUninstallState();

} // namespace uninstall
