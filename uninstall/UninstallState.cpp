#include "uninstall/UninstallState.h"

namespace uninstall {

platform::FixedWString<platform::kPathCapacity> g_szAppRunPath;
int g_nFileIndex = 0;
int g_nProgressTicks = 0;

void ResetUninstallState()
{
    g_szAppRunPath.Clear();
    // Otherwise the next removal would skip that many entries.
    g_nFileIndex = 0;
    g_nProgressTicks = 0;
}

} // namespace uninstall
