// The browser control's installation sequence: destination page, the paced
// copy page, then the destination folder and the control, and the finish page,
// which registers it. No file list, no shortcuts.

#include "setup/BrowserControlInstall.h"

#include "setup/InstallCopy.h"
#include "setup/InstallFolder.h"
#include "setup/InstallState.h"
#include "setup/Products.h"

InstallDepth BrowserControlDepth()
{
    InstallDepth depth;
    depth.AddFile(kControlFile);
    depth.AddFile(L"run.cmd");
    return depth;
}

void CopyBrowserControl()
{
    const auto source = LanguagePayloadPath(kProducts[kProductBrowserControl].payloadFolder, kControlFile);
    const auto target = InstallPath(kControlFile);
    if (source && target) {
        CopyInstallFile(*source, *target);
    }
}

SequenceEnd InstallBrowserControl(const InstallPages& pages)
{
    pages.dir.SetInstallDepth(BrowserControlDepth());
    if (const auto end = RunInstallPages(pages, false)) {
        return *end;
    }
    const InstallFolderHold hold;
    CopyBrowserControl();
    pages.finish.DoModal();
    return SequenceEnd::Finished;
}
