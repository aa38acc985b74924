#include "setup/InstallFileChecks.h"

#include "setup/Catalog.h"
#include "shell/FileMessages.h"
#include "ui/Dialog.h"
#include "ui/Messages.h"

namespace keys = catalog_keys;

bool ConfirmTargetsFree(const std::vector<std::wstring>& targets)
{
    const std::wstring heading = GetCatalogText(keys::kFilesInUse);
    const std::wstring usedBy = GetCatalogText(keys::kFilesUsedBy);
    const std::wstring more = GetCatalogText(keys::kFilesMore);
    const std::wstring retry = GetCatalogText(keys::kFilesInUseRetry);
    return WaitUntilFilesFree(targets, {heading, usedBy, more, retry}, [](const std::wstring& text) {
        return ui::AppMessageBox(text, ui::kMbRetryCancel | ui::kMbIconWarning) == ui::kIdRetry;
    });
}

bool ReportFilesNotInstalled(const std::vector<std::wstring>& failed)
{
    if (failed.empty()) {
        return false;
    }
    ui::AppMessageBox(GetCatalogText(keys::kFilesNotInstalled) + L"\n\n" +
                          FileLines(failed, GetCatalogText(keys::kFilesMore)) + L"\n" +
                          GetCatalogText(keys::kFilesNotInstalledEnd),
                      ui::kMbOk | ui::kMbIconWarning);
    return true;
}
