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

std::wstring InUseLine(const platform::FileInUse& file)
{
    std::wstring line = file.path;
    for (std::size_t i = 0; i < file.programs.size(); ++i) {
        line += (i == 0 ? L" (used by " : L", ") + file.programs[i];
    }
    return file.programs.empty() ? line : line + L")";
}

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
    for (;;) {
        const std::vector<platform::FileInUse> inUse = platform::Files().FilesInUse(paths);
        if (inUse.empty()) {
            return true;
        }
        std::vector<std::wstring> lines;
        for (const platform::FileInUse& file : inUse) {
            lines.push_back(InUseLine(file));
        }
        const std::wstring text = L"These files are in use by a running program and cannot be removed:\n\n" +
                                  FileLines(lines, kMore) +
                                  L"\nClose the program, then press Retry. Press Cancel to stop the "
                                  L"uninstallation; nothing has been removed.";
        if (MessageBox(text, {}, ui::kMbRetryCancel | ui::kMbIconWarning) != ui::kIdRetry) {
            return false;
        }
    }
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
