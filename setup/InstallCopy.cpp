#include "setup/InstallCopy.h"

#include "platform/Machine.h"
#include "platform/archive/LibArchiveFacility.h"
#include "setup/InstallState.h"

namespace {

constexpr std::size_t kPathCapacity = 260;

// The full path of a list entry below `folder`, by the same rule the payload's
// archive entries follow (see SafeEntryLevels); nothing for an entry that could
// leave the folder or does not fit.
std::optional<std::wstring> EntryPath(std::wstring_view folder, std::wstring_view entry)
{
    const auto levels = platform::SafeEntryLevels(folder, entry);
    if (!levels) {
        return std::nullopt;
    }
    return levels->back();
}

// The path when it fits a path buffer with its terminator; a path cut short
// would name another file.
std::optional<std::wstring> FitPath(std::wstring path)
{
    if (path.size() >= kPathCapacity) {
        return std::nullopt;
    }
    return path;
}

} // namespace

std::optional<std::wstring> InstallPath(std::wstring_view name)
{
    return FitPath(g_szInstallDir.Str() + L"\\" + std::wstring(name));
}

void CopyInstallFile(const std::wstring& source, const std::wstring& target)
{
    const std::wstring folder = g_szInstallDir.Str();
    const std::wstring prefix = folder + L"\\";
    if (target.size() <= prefix.size() || !target.starts_with(prefix)) {
        return; // every target is built below the destination folder
    }
    platform::Files().CopyBelow(source, folder, target.substr(prefix.size()));
}

void CopyListedFiles(const std::vector<std::wstring>& entries, int count, std::wstring_view payloadFolder)
{
    const std::wstring sourceFolder = g_szPayloadDir.Str() + std::wstring(payloadFolder);
    while (g_nFileIndex < count && g_nFileIndex < static_cast<int>(entries.size())) {
        const std::wstring& entry = entries[static_cast<std::size_t>(g_nFileIndex)];
        ++g_nFileIndex;
        const auto source = EntryPath(sourceFolder, entry);
        const auto target = EntryPath(g_szInstallDir.View(), entry);
        if (source && target) {
            CopyInstallFile(*source, *target);
        }
    }
}

std::optional<std::wstring> LanguagePayloadPath(std::wstring_view productFolder, std::wstring_view name)
{
    return FitPath(g_szPayloadDir.Str() + std::wstring(productFolder) + L"\\" + g_szLanguageName.Str() + L"\\" +
                   std::wstring(name));
}
