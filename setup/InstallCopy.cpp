#include "setup/InstallCopy.h"

#include "platform/Machine.h"
#include "platform/PathRules.h"
#include "setup/InstallFolder.h"
#include "setup/InstallState.h"

#include <utility>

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

// The source and target of a list entry, when the list rules accept it.
std::optional<std::pair<std::wstring, std::wstring>> ListedCopy(const std::wstring& entry,
                                                                std::wstring_view payloadFolder)
{
    // The payload's list is read by the rule the payload's archive entries
    // follow: nothing is read from outside the payload or made outside the
    // destination, and nothing is cut to fit.
    const auto source = platform::SafeEntryPath(g_szPayloadDir.Str() + std::wstring(payloadFolder), entry);
    const auto target = platform::SafeEntryPath(g_szInstallDir.View(), entry);
    if (!source || !target) {
        return std::nullopt;
    }
    return std::make_pair(*source, *target);
}

// Makes the missing folders between the destination and `target`, outermost
// first, the way the install makes its own sub-folders: protected like the
// install folder. A folder that is there already keeps its access list (the
// recorder's data folders stay open to Users). A level that cannot be made
// (too deep, a file in its place) makes the copy fail, which names the file.
// Nothing is made through a level that is a link: it leads out of the
// destination, and the copy refuses it too.
void MakeFoldersAbove(const std::wstring& target)
{
    platform::IFiles& files = platform::Files();
    const std::size_t start = g_szInstallDir.Str().size() + 1;
    for (std::size_t end = target.find(L'\\', start); end != std::wstring::npos; end = target.find(L'\\', end + 1)) {
        const auto attributes = files.GetAttributes(target.substr(0, end));
        if (!attributes) {
            if (!CreateInstallSubFolder(std::wstring_view(target).substr(start, end - start), false)) {
                return;
            }
        } else if ((*attributes & platform::kAttributeReparsePoint) != 0 ||
                   (*attributes & platform::kAttributeDirectory) == 0) {
            return;
        }
    }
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

std::vector<std::wstring> CopyListedFiles(const std::vector<std::wstring>& entries, int count,
                                          std::wstring_view payloadFolder)
{
    std::vector<std::wstring> failed;
    while (g_nFileIndex < count && g_nFileIndex < static_cast<int>(entries.size())) {
        const std::wstring& entry = entries[static_cast<std::size_t>(g_nFileIndex)];
        ++g_nFileIndex;
        if (const auto copy = ListedCopy(entry, payloadFolder)) {
            MakeFoldersAbove(copy->second);
            if (!CopyInstallFile(copy->first, copy->second)) {
                failed.push_back(copy->second);
            }
        }
    }
    return failed;
}

std::vector<std::wstring> ListedTargets(const std::vector<std::wstring>& entries, int count,
                                        std::wstring_view payloadFolder)
{
    std::vector<std::wstring> targets;
    for (int i = g_nFileIndex; i < count && i < static_cast<int>(entries.size()); ++i) {
        if (const auto copy = ListedCopy(entries[static_cast<std::size_t>(i)], payloadFolder)) {
            targets.push_back(copy->second);
        }
    }
    return targets;
}

std::optional<std::wstring> LanguagePayloadPath(std::wstring_view productFolder, std::wstring_view name)
{
    return FitPath(g_szPayloadDir.Str() + std::wstring(productFolder) + L"\\" + g_szLanguageName.Str() + L"\\" +
                   std::wstring(name));
}
