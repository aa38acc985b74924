#include "uninstall/AppRunPath.h"

#include "platform/Machine.h"
#include "uninstall/UninstallState.h"

#include <string>

namespace uninstall {

bool GetAppRunPath()
{
    g_szAppRunPath.Clear();
    const std::wstring program = platform::System().ModulePath();
    // The loader writes the path into 260 characters, terminator included, and
    // cuts a longer one to 259. A cut path may end inside a folder name, and its
    // last backslash would then name a folder above the installation: the
    // removal would work on somebody else's files. Such a path is refused.
    if (program.size() >= g_szAppRunPath.capacity() - 1) {
        return false;
    }
    const auto slash = program.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        return false;
    }
    return g_szAppRunPath.AssignWhole(std::wstring_view(program).substr(0, slash + 1));
}

} // namespace uninstall
