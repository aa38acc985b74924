// The browser control's installation sequence: destination page, the paced
// copy page, then the destination folder and the control, and the finish page,
// which registers it. No file list, no shortcuts.

#include "setup/BrowserControlInstall.h"

#include "setup/InstallCopy.h"
#include "setup/InstallSequence.h"
#include "setup/InstallState.h"
#include "setup/Products.h"

InstallDepth BrowserControlDepth()
{
    InstallDepth depth;
    depth.AddFile(kControlFile);
    depth.AddFile(L"run.cmd");
    return depth;
}

std::vector<std::wstring> CopyBrowserControl()
{
    const auto source = LanguagePayloadPath(kProducts[kProductBrowserControl].payloadFolder, kControlFile);
    const auto target = InstallPath(kControlFile);
    if (source && target && !CopyInstallFile(*source, *target)) {
        return {*target};
    }
    return {};
}

SequenceEnd InstallBrowserControl(const InstallPages& pages)
{
    // The finish page registers the control: it is not registered when its copy failed.
    return RunInstallSequence(
        pages, false, BrowserControlDepth(),
        [] {
            std::vector<std::wstring> targets;
            if (const auto target = InstallPath(kControlFile)) {
                targets.push_back(*target);
            }
            return targets;
        },
        CopyBrowserControl);
}
