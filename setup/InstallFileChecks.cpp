#include "setup/InstallFileChecks.h"

#include "platform/Machine.h"
#include "setup/Catalog.h"
#include "shell/FileMessages.h"
#include "ui/Dialog.h"
#include "ui/Messages.h"

namespace {

namespace keys = catalog_keys;

// A file in use, followed by the programs that hold it where they are known.
std::wstring InUseLine(const platform::FileInUse& file)
{
    if (file.programs.empty()) {
        return file.path;
    }
    std::wstring programs;
    for (const std::wstring& program : file.programs) {
        programs += (programs.empty() ? L"" : L", ") + program;
    }
    return file.path + L" " + ReplaceFirst(GetCatalogText(keys::kFilesUsedBy), L"%s", programs);
}

} // namespace

bool ConfirmTargetsFree(const std::vector<std::wstring>& targets)
{
    for (;;) {
        const std::vector<platform::FileInUse> inUse = platform::Files().FilesInUse(targets);
        if (inUse.empty()) {
            return true;
        }
        std::vector<std::wstring> lines;
        for (const platform::FileInUse& file : inUse) {
            lines.push_back(InUseLine(file));
        }
        const std::wstring text = GetCatalogText(keys::kFilesInUse) + L"\n\n" +
                                  FileLines(lines, GetCatalogText(keys::kFilesMore)) + L"\n" +
                                  GetCatalogText(keys::kFilesInUseRetry);
        if (ui::AppMessageBox(text, ui::kMbRetryCancel | ui::kMbIconWarning) != ui::kIdRetry) {
            return false;
        }
    }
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
