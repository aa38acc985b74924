/*
 * Cuts the running module's path after its last backslash: C:\a\setup.exe gives C:\a\.
 */
#include "setup/ProgramFolder.h"

#include "platform/Machine.h"

std::wstring ProgramFolder()
{
    const std::wstring program = platform::System().ModulePath();
    const auto slash = program.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        return {};
    }
    return program.substr(0, slash + 1);
}
