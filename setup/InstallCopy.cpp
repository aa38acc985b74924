#include "setup/InstallCopy.h"

#include "platform/Machine.h"
#include "platform/PathRules.h"
#include "setup/InstallFolder.h"
#include "setup/InstallState.h"

namespace {

// The path when it fits a path buffer with its terminator; a path cut short
// would name another file.
std::optional<std::wstring> FitPath(std::wstring path)
{
    if (!platform::FitsFilePath(path)) {
        return std::nullopt;
    }
    return path;
}

} // namespace

std::optional<std::wstring> InstallPath(std::wstring_view name)
{
    return FitPath(g_szInstallDir.Str() + L"\\" + std::wstring(name));
}

bool CopyInstallFile(const std::wstring& source, const std::wstring& target)
{
    const std::wstring prefix = g_szInstallDir.Str() + L"\\";
    if (target.size() <= prefix.size() || !target.starts_with(prefix)) {
        return false; // every target is built below the destination folder
    }
    const std::wstring relative = target.substr(prefix.size());
    return InInstallFolder([&](platform::IInstallFolder& folder) { return folder.ReplaceWithCopy(source, relative); });
}

void CopyListedFiles(const std::vector<std::wstring>& entries, int count, std::wstring_view payloadFolder)
{
    const std::wstring sourceFolder = g_szPayloadDir.Str() + std::wstring(payloadFolder);
    while (g_nFileIndex < count && g_nFileIndex < static_cast<int>(entries.size())) {
        const std::wstring& entry = entries[static_cast<std::size_t>(g_nFileIndex)];
        ++g_nFileIndex;
        // The payload's list is read by the rule the payload's archive entries
        // follow: nothing is read from outside the payload or made outside the
        // destination, and nothing is cut to fit.
        const auto source = platform::SafeEntryPath(sourceFolder, entry);
        const auto target = platform::SafeEntryPath(g_szInstallDir.View(), entry);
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
