// The client's installation sequence: destination page, the paced copy page,
// then the destination folder, files and shortcuts, and the finish page.

#include "setup/ClientInstall.h"

#include "setup/InstallCopy.h"
#include "setup/InstallSequence.h"
#include "setup/InstallShortcuts.h"
#include "setup/InstallState.h"
#include "setup/Products.h"

#include <string_view>

namespace {

constexpr const Product& kClient = kProducts[kProductClient];

} // namespace

InstallDepth ClientDepth(const std::vector<std::wstring>& files, int count)
{
    InstallDepth depth;
    depth.AddFile(kClient.program);
    depth.AddFile(kUninstaller);
    depth.AddListedFiles(files, count);
    return depth;
}

std::vector<std::wstring> CopyClientFiles(const std::vector<std::wstring>& files, int count)
{
    std::vector<std::wstring> failed = CopyListedFiles(files, count, kClient.payloadFolder);
    const auto source = LanguagePayloadPath(kClient.payloadFolder, kClient.program);
    const auto target = InstallPath(kClient.program);
    if (source && target && !CopyInstallFile(*source, *target)) {
        failed.push_back(*target);
    }
    return failed;
}

std::vector<std::wstring> ClientTargets(const std::vector<std::wstring>& files, int count)
{
    std::vector<std::wstring> targets = ListedTargets(files, count, kClient.payloadFolder);
    if (const auto target = InstallPath(kClient.program)) {
        targets.push_back(*target);
    }
    return targets;
}

void CreateClientShortcuts() { CreateProductShortcuts(kClient, {}); }

SequenceEnd InstallClient(const std::vector<std::wstring>& files, int count, const InstallPages& pages)
{
    return RunInstallSequence(
        pages, false, ClientDepth(files, count), [&] { return ClientTargets(files, count); },
        [&] {
            std::vector<std::wstring> failed = CopyClientFiles(files, count);
            CreateClientShortcuts();
            return failed;
        });
}
