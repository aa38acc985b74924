#include "setup/InstallSequence.h"

#include "setup/InstallFileChecks.h"
#include "setup/InstallFolder.h"

SequenceEnd RunInstallSequence(const InstallPages& pages, bool withRecordPage, const InstallDepth& depth,
                               const std::function<std::vector<std::wstring>()>& targets,
                               const std::function<std::vector<std::wstring>()>& install)
{
    pages.dir.SetInstallDepth(depth);
    if (const auto end = RunInstallPages(pages, withRecordPage)) {
        return *end;
    }
    if (!ConfirmTargetsFree(targets())) {
        return SequenceEnd::BackToMenu;
    }
    const InstallFolderHold hold;
    if (ReportFilesNotInstalled(install())) {
        return SequenceEnd::BackToMenu;
    }
    pages.finish.DoModal();
    return SequenceEnd::Finished;
}
