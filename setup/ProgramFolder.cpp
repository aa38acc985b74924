#include "setup/ProgramFolder.h"

#include "platform/Machine.h"
#include "platform/PathRules.h"

std::wstring ProgramFolder()
{
    const std::wstring program = platform::System().ModulePath();
    // The loader cuts a path longer than its buffer to 259 characters. A cut
    // path may end inside a folder name, and its last backslash would then
    // stand above the distribution folder: the catalog, the logo and the
    // payload would be read from somebody else's folder. Such a path is refused.
    if (program.size() >= platform::kLongestFilePath) {
        return {};
    }
    const auto slash = program.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        return {};
    }
    return program.substr(0, slash + 1);
}
