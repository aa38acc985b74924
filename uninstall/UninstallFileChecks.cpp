// What the uninstaller tells about the files it cannot remove now: before
// anything goes, the listed files a running program holds; afterwards, the
// files left for the next restart. Fixed English, as all its texts.

#include "uninstall/UninstallDialog.h"

#include "platform/Machine.h"
#include "platform/PathRules.h"
#include "shell/FileMessages.h"
#include "ui/Messages.h"
#include "uninstall/UninstallState.h"

namespace uninstall {

namespace {

constexpr std::wstring_view kMore = L"and %d more";

constexpr FilesInUseTexts kInUse = {
    L"These files are in use by a running program and cannot be removed:",
    L"(used by %s)",
    kMore,
    L"Close the program, then press Retry. Press Cancel to stop the uninstallation; nothing has been removed.",
};

} // namespace

bool CUninstallDlg::ConfirmListedFilesFree()
{
    const std::wstring folder = g_szAppRunPath.Str();
    const std::wstring self = platform::System().ModulePath();
    std::vector<std::wstring> paths;
    for (const std::wstring& entry : m_arrFiles) {
        const std::wstring path = folder + entry;
        // The uninstaller holds its own file while it runs; that one goes at
        // the next restart, whatever the user does.
        if (platform::EntryStaysInside(entry) && !SameFile(path, self)) {
            paths.push_back(path);
        }
    }
    return WaitUntilFilesFree(paths, kInUse, [this](const std::wstring& text) {
        return MessageBox(text, {}, ui::kMbRetryCancel | ui::kMbIconWarning) == ui::kIdRetry;
    });
}

void CUninstallDlg::ReportFilesLeft()
{
    std::wstring text;
    if (!m_arrFilesAtRestart.empty()) {
        text += L"These files are in use and will be removed when Windows restarts:\n\n" +
                FileLines(m_arrFilesAtRestart, kMore);
    }
    if (!m_arrFilesNotRemoved.empty()) {
        text += std::wstring(text.empty() ? L"" : L"\n") + L"These files could not be removed:\n\n" +
                FileLines(m_arrFilesNotRemoved, kMore);
    }
    if (!text.empty()) {
        MessageBox(text, {}, ui::kMbOk | ui::kMbIconWarning);
    }
}

} // namespace uninstall
