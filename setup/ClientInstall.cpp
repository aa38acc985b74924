// The client's installation sequence: destination page, the paced copy page,
// then the destination folder, files and shortcuts, and the finish page.

#include "setup/ClientInstall.h"

#include "setup/InstallCopy.h"
#include "setup/InstallFolder.h"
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

bool CopyClientFiles(const std::vector<std::wstring>& files, int count)
{
    CopyListedFiles(files, count, kClient.payloadFolder);
    const auto source = LanguagePayloadPath(kClient.payloadFolder, kClient.program);
    const auto target = InstallPath(kClient.program);
    if (source && target) {
        CopyInstallFile(*source, *target);
    }
    return true;
}

void CreateClientShortcuts() { CreateProductShortcuts(kClient, {}); }

SequenceEnd InstallClient(const std::vector<std::wstring>& files, int count, const InstallPages& pages)
{
    pages.dir.SetInstallDepth(ClientDepth(files, count));
    if (const auto end = RunInstallPages(pages, false)) {
        return *end;
    }
    const InstallFolderHold hold;
    CopyClientFiles(files, count);
    CreateClientShortcuts();
    pages.finish.DoModal();
    return SequenceEnd::Finished;
}
