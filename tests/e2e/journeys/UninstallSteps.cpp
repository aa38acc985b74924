#include "journeys/UninstallSteps.h"

#include <algorithm>
#include <array>

#include "journeys/InstallChecks.h"
#include "robot/Files.h"
#include "robot/ShellLink.h"

namespace journeys::uninstall {

namespace {

// 201 ticks of a 10 ms timer, however slowly Wine delivers them.
constexpr robot::Duration kProgressTimeout = 30s;

const std::array<const wchar_t*, 4> kEmptiedFolders = {L"bmp", L"driver", L"help", L"language"};
// What the recorder setup leaves beside the listed files, and what the
// recorder itself makes there: none of it is the uninstaller's to remove.
const std::array<const wchar_t*, 9> kUnlistedEntries = {L"config",        L"run.cmd",   L"orvanta.ocx",
                                                        L"orvanta.exe",   L"index.htm", L"picture",
                                                        L"alarm picture", L"backup",    L"picture\\ch01-0001.avi"};

// "Processing completed N%" gives N; anything else -1.
int PercentOf(const std::wstring& text)
{
    const std::wstring prefix = L"Processing completed ";
    if (!text.starts_with(prefix) || !text.ends_with(L"%"))
        return -1;
    std::wstring number = text.substr(prefix.size(), text.size() - prefix.size() - 1);
    if (number.empty() || number.size() > 3 || !std::all_of(number.begin(), number.end(), iswdigit))
        return -1;
    return std::stoi(number);
}

// Waits until the program has taken every message posted so far to the
// dialog's thread off its queue: posts a pushed state to `button` (same
// thread, same queue, handled in order) and waits until the button reports
// it, then releases it. Nothing here throws when the button goes away: the
// keys before the marker may have ended the dialog, and the caller's checks
// say so.
void WaitForPostedMessages(const Window& button)
{
    auto pushed = [&](bool& isPushed) {
        DWORD_PTR state = 0;
        if (!SendMessageTimeoutW(button.Handle(), BM_GETSTATE, 0, 0, SMTO_ABORTIFHUNG, 5000, &state))
            return false;
        isPushed = (state & BST_PUSHED) != 0;
        return true;
    };
    if (!PostMessageW(button.Handle(), BM_SETSTATE, TRUE, 0))
        return;
    robot::WaitUntil(10s, "the program to take its posted messages off the queue", [&] {
        bool isPushed = false;
        return !pushed(isPushed) || isPushed;
    });
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(button.Handle(), BM_SETSTATE, FALSE, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

} // namespace

Installation RecorderInstallation(const std::wstring& folder, bool finished)
{
    log::Step("note what the recorder setup left in " + robot::Quote(folder));
    Installation installation;
    installation.folder = folder + L"\\";
    // The list as the build staged it: the uninstaller must remove what setup
    // installed, not whatever the installed list says.
    installation.listed = install::StagedList(L"dvr");
    for (const wchar_t* name : {L"uninstall.exe", L"file"})
        ExpectTrue(std::find(installation.listed.begin(), installation.listed.end(), name) != installation.listed.end(),
                   "the recorder's list naming " + robot::Utf8(name));
    ExpectTrue(robot::ReadBytes(installation.folder + L"uninstall.exe").starts_with("MZ"),
               "the installed uninstall.exe a program of this build, not the "
               "demo's placeholder");

    robot::log::Info("the recorder makes a recording in \"picture\"");
    robot::WriteBytes(installation.folder + L"picture\\ch01-0001.avi", "a recording");

    installation.desktopShortcut = robot::DesktopFolder() + L"\\dvr.lnk";
    installation.startMenuParent = robot::ProgramsFolder() + L"\\DVR";
    installation.startMenuFolder = installation.startMenuParent + L"\\DVR";
    for (const wchar_t* name : {L"\\help.lnk", L"\\dvr.lnk", L"\\uninstall.lnk"})
        installation.startMenuShortcuts.push_back(installation.startMenuFolder + name);

    installation.kept = {folder};
    for (const wchar_t* name : kUnlistedEntries)
        if (finished || std::wstring_view(name) != L"run.cmd")
            installation.kept.push_back(installation.folder + name);
    if (!finished)
        ExpectTrue(!robot::PathExists(installation.folder + L"run.cmd"), "no run.cmd: the finish page never came");
    for (const std::wstring& path : installation.kept)
        ExpectTrue(robot::PathExists(path), "installed: " + robot::Utf8(path));
    log::Ok(std::to_string(installation.listed.size()) + " listed files, " + std::to_string(installation.kept.size()) +
            " entries the removal must leave");
    return installation;
}

Window WaitForMainDialog(const robot::Process& uninstaller)
{
    return robot::WaitForDialog(uninstaller, kUninstallButton, kStartTimeout, "uninstaller's main dialog");
}

void CheckMainDialog(const Window& main)
{
    log::Step("check the main dialog");
    ExpectEq("caption", L"Uninstall", main.Text());
    ExpectEq("text 1001", L"Uninstall DVR", main.RequireItem(kMainTitle, "main dialog").Text());
    ExpectEq("button 1003", L"Uninstall", main.RequireItem(kUninstallButton, "main dialog").Text());
    ExpectEq("button 1 (the OK command)", L"Cancel", main.RequireItem(kMainCancel, "main dialog").Text());
    ExpectTrue(main.HasStyle(WS_MINIMIZEBOX) && main.HasStyle(WS_SYSMENU), "a system menu and a minimize box",
               main.Describe());
    // The icon is not asked for here: Wine does not answer WM_GETICON from
    // another process. The screenshot shows it in the caption.
}

void CheckEnterAndEscapeIgnored(const robot::Process& uninstaller, const Window& dialog, int marker)
{
    log::Step("type Enter and Escape into " + dialog.Describe());
    robot::PostKey(dialog, VK_RETURN);
    robot::PostKey(dialog, VK_ESCAPE);
    WaitForPostedMessages(dialog.RequireItem(marker, "dialog"));
    // Give whatever the keys might have set off (a dialog ending, another one
    // opening) time to show.
    robot::Sleep(500ms);
    ExpectTrue(uninstaller.Running(), "uninstall.exe still running after Enter and Escape", "it ended");
    ExpectTrue(dialog.Visible(), "the dialog still shown after Enter and Escape", dialog.Describe());
    Window other = robot::OtherVisibleWindow(uninstaller.Id(), dialog);
    ExpectTrue(!other, "no other window after Enter and Escape", other.Describe());
}

void RunProgress(Context& context, const robot::Process& uninstaller, const Window& main,
                 const Installation& installation)
{
    // Every listed file on disk now must stay until the progress dialog has
    // closed (a file the install left out, behind a link, is not there).
    std::vector<std::wstring> watched;
    for (const std::wstring& entry : installation.listed) {
        if (robot::PathExists(installation.folder + entry))
            watched.push_back(installation.folder + entry);
    }
    ExpectTrue(!watched.empty(), "listed files on disk to watch during the removal", "none");
    log::Step("press Uninstall, watching " + std::to_string(watched.size()) + " listed files");
    robot::ClickPosted(main, kUninstallButton);
    Window progress = robot::WaitForDialog(uninstaller, kProgressBar, kStartTimeout, "progress dialog");
    ExpectTrue(!main.Visible(), "the main dialog hidden", main.Describe());
    ExpectTrue(!progress.HasStyle(WS_CAPTION), "a progress dialog without caption", progress.Describe());
    ExpectEq("progress line 1005", L"Deleting DVR files ...",
             progress.RequireItem(kProgressLine, "progress dialog").Text());
    Window bar = progress.RequireItem(kProgressBar, "progress dialog");

    std::vector<int> seen;
    bool pictured = false;
    robot::Deadline deadline(kProgressTimeout);
    for (;;) {
        // The files first, the dialog after: a file gone while the dialog was
        // still up was removed before its time.
        auto gone = std::find_if(watched.begin(), watched.end(),
                                 [](const std::wstring& path) { return !robot::PathExists(path); });
        DWORD_PTR length = 0;
        std::wstring text(64, L'\0');
        bool answered = SendMessageTimeoutW(bar.Handle(), WM_GETTEXT, text.size(),
                                            reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &length);
        if (!answered || !progress.Visible())
            break;
        text.resize(length);
        if (gone != watched.end())
            Fail(robot::Quote(*gone) + " removed while the progress dialog was shown");
        int percent = PercentOf(text);
        if (!text.empty() && percent < 0)
            Fail("the bar shows " + robot::Quote(text));
        if (percent >= 0 && (seen.empty() || seen.back() != percent)) {
            if (!seen.empty() && percent < seen.back())
                Fail("the bar went back from " + std::to_string(seen.back()) + "% to " + std::to_string(percent) + "%");
            seen.push_back(percent);
        }
        if (!pictured && percent >= 30) {
            context.Shots().Take(progress, "uninstall-progress");
            pictured = true;
        }
        if (deadline.Passed())
            Fail("the progress dialog still up after " + std::to_string(kProgressTimeout.count()) + " ms");
        robot::Sleep(robot::kPollInterval);
    }
    std::string values;
    for (int percent : seen)
        values += std::to_string(percent) + " ";
    log::Info("bar texts seen: " + values);
    ExpectTrue(seen.size() >= 10 && seen.front() <= 10 && seen.back() >= 90,
               "the bar counting from near 0% to near 100% in many steps", values);
    ExpectTrue(pictured, "a picture of the running bar");
    log::Ok("the progress dialog closed by itself");
}

Window WaitForFinishDialog(const robot::Process& uninstaller, const Window& main)
{
    Window finish = robot::WaitForDialog(uninstaller, kResultText, kStartTimeout, "finish dialog");
    ExpectTrue(!main.Visible(), "the main dialog still hidden", main.Describe());
    return finish;
}

void CheckFinishDialog(const Window& finish)
{
    log::Step("check the finish dialog");
    ExpectEq("caption", L"Finish", finish.Text());
    ExpectEq("result text 1008", L"Uninstall DVR success!", finish.RequireItem(kResultText, "finish dialog").Text());
    ExpectEq("button 1", L"Finish", finish.RequireItem(kFinishButton, "finish dialog").Text());
    Window box = finish.RequireItem(kDeleteFolderBox, "finish dialog");
    ExpectTrue(!box.HasStyle(WS_VISIBLE), "check box 1007 hidden", box.Describe());
    ExpectEq("check box 1007 text", L"Delete DVR folder", box.Text());
    ExpectEq("check box 1007 state", BST_UNCHECKED, static_cast<long long>(box.Send(BM_GETCHECK)));
    finish.RequireItem(kFinishFrame, "finish dialog");
}

void PressFinish(const robot::Process& uninstaller, const Window& finish)
{
    log::Step("press Finish");
    robot::ClickPosted(finish, kFinishButton);
    DWORD code = uninstaller.WaitForExit(kEndTimeout);
    ExpectEq("exit code of uninstall.exe", 0, static_cast<long long>(code));
}

void CheckRemoved(const Installation& installation)
{
    log::Step("check what the removal took and what it left");
    ExpectTrue(!robot::PathExists(installation.desktopShortcut),
               "desktop shortcut gone: " + robot::Utf8(installation.desktopShortcut));
    for (const std::wstring& shortcut : installation.startMenuShortcuts)
        ExpectTrue(!robot::PathExists(shortcut), "Start-menu shortcut gone: " + robot::Utf8(shortcut));
    ExpectTrue(!robot::PathExists(installation.startMenuFolder),
               "Start-menu folder gone: " + robot::Utf8(installation.startMenuFolder));
    ExpectTrue(!robot::PathExists(installation.startMenuParent),
               "its parent gone: " + robot::Utf8(installation.startMenuParent));
    for (const std::wstring& entry : installation.listed) {
        if (entry == L"uninstall.exe") {
            // The system keeps a running program's file open: like any listed file
            // in use, the uninstaller's own file stays.
            ExpectTrue(robot::PathExists(installation.folder + entry),
                       "the uninstaller's own file still there: it was running");
            continue;
        }
        ExpectTrue(!robot::PathExists(installation.folder + entry), "listed file gone: " + robot::Utf8(entry));
    }
    for (const wchar_t* sub : kEmptiedFolders)
        ExpectTrue(!robot::PathExists(installation.folder + sub), "emptied folder gone: " + robot::Utf8(sub));
    for (const std::wstring& path : installation.kept)
        ExpectTrue(robot::PathExists(path), "still there: " + robot::Utf8(path));
}

void Uninstall(Context& context, const Installation& installation)
{
    log::Step("start the installed uninstall.exe");
    robot::Process& uninstaller = context.Start(installation.folder + L"uninstall.exe");
    Window main = WaitForMainDialog(uninstaller);
    CheckMainDialog(main);
    context.Shots().Take(main, "uninstall");
    RunProgress(context, uninstaller, main, installation);
    Window finish = WaitForFinishDialog(uninstaller, main);
    CheckFinishDialog(finish);
    context.Shots().Take(finish, "uninstall-finish");
    PressFinish(uninstaller, finish);
    CheckRemoved(installation);
}

} // namespace journeys::uninstall
