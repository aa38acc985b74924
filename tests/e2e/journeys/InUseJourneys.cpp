// Files a running program holds, and a file that cannot be installed, as a
// user meets them: a second install while the recorder runs (Cancel replaces
// nothing; once the recorder has ended, Retry installs every listed file), the
// uninstaller while it runs (Cancel removes nothing; Retry removes every listed
// file, and the uninstaller's own file goes at the next restart, which a Wine
// restart performs), and a folder standing where a listed file or the
// configuration goes (named, and no finish page). Each new box is pictured, in the session's language.
#include <windows.h>

#include <string>
#include <vector>

#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "journeys/UninstallSteps.h"
#include "robot/Files.h"

namespace journeys {

namespace {

// Shared limit for the waits on message boxes, on the recorder's hold of its file and on the
// menu's return, so a missing box fails a journey after 30 seconds.
constexpr robot::Duration kBoxTimeout = 30s;
constexpr LANGID kTaiwan = 1028;
// The capacities of the new catalog texts.
constexpr size_t kLineCapacity = 256;
constexpr size_t kUsedByCapacity = 128;
// The fixture programs' way to be told to end (tests/fixtures/products/Program.cpp).
constexpr const wchar_t* kEndEvent = L"DVR fixture program: end";

// The session's language and its video standard, as the pages preselect them.
int SessionLanguage() { return setup::PreselectedLanguage(setup::SystemLanguage()); }
// True for every system language but 1028. The pages are then expected with PAL preselected, and a
// session in 1028 expects the other standard.
bool SessionPal() { return setup::SystemLanguage() != kTaiwan; }

// The recorder started from its installed file, running on until told.
robot::Process& StartRecorder(Context& context, const std::wstring& folder)
{
    log::Step("start the installed recorder, which runs on");
    const std::wstring exe = folder + L"\\dvr.exe";
    robot::Process& recorder = context.Start(exe, L"--stay");
    // Its image is held once the loader has mapped it: no open for writing then.
    robot::WaitUntil(kBoxTimeout, "the recorder to hold its file", [&] {
        // A probe that writes nothing: OPEN_EXISTING creates no file, and asking for
        // FILE_WRITE_DATA is enough to be refused once the program's image is mapped. Without this
        // wait, setup or the uninstaller could reach dvr.exe before it is held, and no box would
        // come up.
        const HANDLE file = CreateFileW(exe.c_str(), FILE_WRITE_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // A sharing violation alone counts as held. Any other failure, such as a missing file,
        // keeps the wait going until it times out. The error is read at once, before another call
        // can change it.
        if (file == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_SHARING_VIOLATION;
        // The probe got the file, so the recorder does not hold it yet. The handle was opened with
        // share mode 0 and would itself block the next probe if it stayed open.
        CloseHandle(file);
        return false;
    });
    return recorder;
}

// Needs a recorder from StartRecorder that is still running. It returns after the process has
// exited, so a caller can press Retry right afterwards without meeting the old hold on dvr.exe.
void EndRecorder(robot::Process& recorder)
{
    log::Step("tell the recorder to end");
    // OpenEventW finds an existing event and creates none, so a null handle means no running
    // program offers that name. EVENT_MODIFY_STATE is the one right SetEvent needs.
    const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, kEndEvent);
    if (event == nullptr)
        Fail("the recorder's end event cannot be opened");
    SetEvent(event);
    CloseHandle(event);
    ExpectEq("the recorder's exit code", 0, static_cast<long long>(recorder.WaitForExit(kEndTimeout)));
}

// The first line of a box, the files, and its last line: the box's text.
std::wstring BoxText(const std::wstring& first, const std::vector<std::wstring>& files, const std::wstring& last)
{
    // With first "A", files {"f", "g"} and last "Z" the result is "A\n\nf\ng\n\nZ": a blank line
    // on either side of the file list.
    std::wstring text = first + L"\n\n";
    for (const std::wstring& file : files)
        text += file + L"\n";
    // The last file has already ended its own line, so this one newline makes the blank line
    // before the closing text.
    return text + L"\n" + last;
}

// The box that came up: its text in the language (the programs a file is used
// by, where Wine's Restart Manager names them, stand after its path), its
// buttons, a picture; then `answer`.
void AnswerBox(Context& context, const robot::Process& program, const std::wstring& expected,
               const std::vector<int>& buttons, const std::string& shotName, int answer)
{
    Window box = robot::WaitForMessageBox(program, kBoxTimeout);
    const std::wstring text = robot::MessageBoxText(box);
    // Logged ahead of the comparison, so the log holds the real wording even when the check fails.
    log::Info("the box says " + robot::Quote(text));
    ExpectEq("the box's text", expected, text);
    // Checks that the named buttons are present; a further button on the box would not be noticed
    // here.
    for (int button : buttons)
        ExpectTrue(static_cast<bool>(box.Item(button)), "the box has button " + std::to_string(button), box.Describe());
    // The picture has to come before the answer, which takes the box away.
    context.Shots().Take(box, shotName);
    robot::AnswerMessageBox(box, answer);
}

// The menu is back without a finish page, and nothing else of setup.exe is up.
void MenuBackWithoutFinishPage(const robot::Process& setup, const Window& menu)
{
    // Wait for the menu first: until it is shown, setup may still be between windows, and finding
    // no finish page would prove nothing.
    robot::WaitUntil(kBoxTimeout, "the main menu shown again", [&] { return menu.Visible(); });
    ExpectTrue(!robot::FindDialog(setup.Id(), install::kFinishRun), "no finish page");
    robot::ExpectStandsAlone(setup, menu, 1s, "the main menu after the box");
}

} // namespace

void InstallOverRunningRecorderJourney(Context& context)
{
    const int language = SessionLanguage();
    const bool pal = SessionPal();
    const std::wstring folder = install::DefaultFolder(install::Product::Recorder);
    const install::PageTexts texts(language);
    install::SetupOnMenu running = install::StartToMainMenu(context, language);
    Window menu = install::RunInstall(context, running, texts, install::Product::Recorder,
                                      {.pal = pal, .listedDrives = L"CD", .untickedDrives = L""});

    // The marks differ from what setup installs, so the contents tell whether a later run replaced
    // a file. They are written before the recorder starts, and dvr.exe is left out because it must
    // stay a program that can run.
    log::Step("mark every installed listed file but the recorder, which runs from its own");
    const std::vector<std::wstring> listed = install::StagedList(L"dvr");
    for (const std::wstring& entry : listed)
        if (entry != L"dvr.exe")
            robot::WriteBytes(folder + L"\\" + entry, "the first install's");
    robot::Process& recorder = StartRecorder(context, folder);
    // dvr.exe carries no mark, so its present bytes are kept to compare with after Cancel.
    const std::string recorderBytes = robot::ReadBytes(folder + L"\\dvr.exe");

    const std::wstring intro = texts.Text(L"Files_in_use", kLineCapacity);
    const std::wstring retry = texts.Text(L"Files_in_use_retry", kLineCapacity);
    log::Step("install again while the recorder runs, and press Cancel");
    install::RecorderPagesToTheCopy(running, texts, pal);
    // AnswerBox compares with one exact text, but two forms are accepted here, so the box is read
    // and answered step by step.
    Window box = robot::WaitForMessageBox(*running.setup, kBoxTimeout);
    const std::wstring text = robot::MessageBoxText(box);
    log::Info("the box says " + robot::Quote(text));
    // Wine's Restart Manager names no program; where one is named, it stands
    // after the file in the catalog's words.
    const std::wstring line = folder + L"\\dvr.exe";
    const std::wstring usedBy = texts.Text(L"Files_used_by", kUsedByCapacity);
    // Either the bare path, or the path followed by the catalog's words up to "%s". If the catalog
    // said "used by %s", the text after the path would have to begin with "used by ", whatever
    // program name follows. The closing line is checked in both forms.
    ExpectTrue(text == BoxText(intro, {line}, retry) ||
                   (text.starts_with(intro + L"\n\n" + line + L" " + usedBy.substr(0, usedBy.find(L"%s"))) &&
                    text.ends_with(L"\n\n" + retry)),
               "the box names the recorder's file", robot::Quote(text));
    ExpectTrue(static_cast<bool>(box.Item(IDRETRY)) && static_cast<bool>(box.Item(IDCANCEL)),
               "the box has Retry and Cancel", box.Describe());
    context.Shots().Take(box, "files-in-use");
    robot::AnswerMessageBox(box, IDCANCEL);
    MenuBackWithoutFinishPage(*running.setup, menu);
    log::Step("nothing was replaced");
    for (const std::wstring& entry : listed)
        ExpectTrue(robot::ReadBytes(folder + L"\\" + entry) ==
                       (entry == L"dvr.exe" ? recorderBytes : std::string("the first install's")),
                   "still the first install's: " + robot::Utf8(entry));

    log::Step("install again, end the recorder at the box, and press Retry");
    install::RecorderPagesToTheCopy(running, texts, pal);
    Window again = robot::WaitForMessageBox(*running.setup, kBoxTimeout);
    // The first box's text was checked against the catalog, so comparing with it covers both
    // accepted forms and shows that the cancelled run changed nothing in the message.
    ExpectEq("the box's text again", text, robot::MessageBoxText(again));
    // The recorder must be gone before Retry is pressed, or the retry would meet the same held
    // file.
    EndRecorder(recorder);
    robot::AnswerMessageBox(again, IDRETRY);
    Window finish = install::WaitForFinishPage(*running.setup);
    install::CheckFinishPage(finish, texts, install::Product::Recorder);
    install::PressFinish(*running.setup, finish);
    // Every listed file but dvr.exe held the mark until now, so a file the retry skipped would
    // still carry it.
    install::CheckListedFiles(folder, L"dvr");
    setup::CloseMainMenu(*running.setup, menu);
}

void UninstallOverRunningRecorderJourney(Context& context)
{
    const int language = SessionLanguage();
    const std::wstring folder = install::DefaultFolder(install::Product::Recorder);
    install::SetupOnMenu running = install::StartToMainMenu(context, language);
    Window menu = install::RunInstall(context, running, install::PageTexts(language), install::Product::Recorder,
                                      {.pal = SessionPal(), .listedDrives = L"CD", .untickedDrives = L""});
    setup::CloseMainMenu(*running.setup, menu);
    const uninstall::Installation installation = uninstall::RecorderInstallation(folder);
    // installation.folder already ends in a backslash, unlike folder, so the file name is appended
    // directly.
    const std::wstring exe = installation.folder + L"uninstall.exe";
    robot::Process& recorder = StartRecorder(context, folder);

    // The uninstaller's texts are fixed English, so no catalog is read and the match is exact in
    // every session language.
    const std::wstring inUse =
        BoxText(L"These files are in use by a running program and cannot be removed:", {folder + L"\\dvr.exe"},
                L"Close the program, then press Retry. Press Cancel to stop the "
                L"uninstallation; nothing has been removed.");
    log::Step("uninstall while the recorder runs, and press Cancel");
    robot::Process& cancelled = context.Start(exe);
    Window first = uninstall::WaitForMainDialog(cancelled);
    robot::ClickPosted(first, uninstall::kUninstallButton);
    AnswerBox(context, cancelled, inUse, {IDRETRY, IDCANCEL}, "uninstall-files-in-use", IDCANCEL);
    // Wait for the process to end before looking at the files, so that a removal done on its way
    // out would be seen too. Its exit code is not checked.
    cancelled.WaitForExit(kEndTimeout);
    for (const std::wstring& entry : installation.listed)
        ExpectTrue(robot::PathExists(installation.folder + entry), "still there after Cancel: " + robot::Utf8(entry));
    ExpectTrue(robot::PathExists(installation.desktopShortcut), "the desktop shortcut still there after Cancel");

    log::Step("uninstall again, end the recorder at the box, and press Retry");
    // Cancel ended the first uninstaller, so the second attempt needs a new process and its own
    // main dialog.
    robot::Process& uninstaller = context.Start(exe);
    Window main = uninstall::WaitForMainDialog(uninstaller);
    robot::ClickPosted(main, uninstall::kUninstallButton);
    Window box = robot::WaitForMessageBox(uninstaller, kBoxTimeout);
    ExpectEq("the box's text again", inUse, robot::MessageBoxText(box));
    EndRecorder(recorder);
    robot::AnswerMessageBox(box, IDRETRY);
    Window finish = uninstall::WaitForFinishDialog(uninstaller, main);
    uninstall::CheckFinishDialog(finish);
    uninstall::PressFinish(uninstaller, finish);
    uninstall::CheckRemoved(installation);

    log::Step("the uninstaller's own file is left to the next restart");
    bool scheduled = false;
    for (const auto& [source, destination] : robot::PendingFileRenames()) {
        log::Info("pending at restart: " + robot::Quote(source) + " to " + robot::Quote(destination));
        scheduled = scheduled || (install::EqualIgnoringCase(source, L"\\??\\" + exe) && destination.empty());
    }
    ExpectTrue(scheduled, "the uninstaller's file scheduled for deletion in PendingFileRenameOperations");
    log::Step("restart Wine (wineboot -r)");
    robot::Process& restart = context.Start(robot::SystemFolder() + L"\\wineboot.exe", L"-r");
    restart.WaitForExit(60s);
    ExpectTrue(!robot::PathExists(exe), "the uninstaller's file gone after the restart");
    // The restart carries out every pending operation, so the paths meant to outlive the removal
    // are checked again after it.
    for (const std::wstring& path : installation.kept)
        ExpectTrue(robot::PathExists(path), "still there after the restart: " + robot::Utf8(path));
}

void FolderInTheWayJourney(Context& context)
{
    const int language = SessionLanguage();
    const bool pal = SessionPal();
    const std::wstring folder = install::DefaultFolder(install::Product::Recorder);
    const install::PageTexts texts(language);
    const std::wstring blocked = L"english.chm";
    log::Step("a folder stands where the listed file " + robot::Utf8(blocked) + " goes");
    // Made before setup starts, so the folder is already in place when the copy reaches that name.
    robot::CreateFolderPath(folder + L"\\" + blocked);

    install::SetupOnMenu running = install::StartToMainMenu(context, language);
    install::RecorderPagesToTheCopy(running, texts, pal);
    AnswerBox(context, *running.setup, install::NotInstalledText(texts, {folder + L"\\" + blocked}), {IDOK},
              "files-not-installed", IDOK);
    MenuBackWithoutFinishPage(*running.setup, running.menu);
    ExpectTrue(robot::FolderExists(folder + L"\\" + blocked), "the folder in the way stays");
    // The started marker and run.cmd would be traces of steps after the copy; their absence shows
    // that setup stopped at the box.
    ExpectTrue(!robot::PathExists(folder + L"\\dvr.exe.started"), "the recorder was not started");
    ExpectTrue(!robot::PathExists(folder + L"\\run.cmd"), "nothing was registered");
    // The blocked name is passed along because a folder stands there instead of the listed file.
    // The other listed files are still expected, so one failure does not undo the rest of the
    // copy.
    install::CheckListedFiles(folder, L"dvr", blocked);
    setup::CloseMainMenu(*running.setup, running.menu);
}

void ConfigurationInTheWayJourney(Context& context)
{
    const int language = SessionLanguage();
    const bool pal = SessionPal();
    const std::wstring folder = install::DefaultFolder(install::Product::Recorder);
    const install::PageTexts texts(language);
    const std::wstring config = folder + L"\\config";
    log::Step("a folder stands where the configuration goes");
    // Setup needs a file of this name for its configuration, and a folder cannot be overwritten by
    // one.
    robot::CreateFolderPath(config);

    install::SetupOnMenu running = install::StartToMainMenu(context, language);
    install::RecorderPagesToTheCopy(running, texts, pal);
    AnswerBox(context, *running.setup, install::NotInstalledText(texts, {config}), {IDOK},
              "configuration-not-installed", IDOK);
    MenuBackWithoutFinishPage(*running.setup, running.menu);
    ExpectTrue(robot::FolderExists(config), "the folder in the way stays");
    ExpectTrue(!robot::PathExists(folder + L"\\dvr.exe.started"), "the recorder was not started");
    ExpectTrue(!robot::PathExists(folder + L"\\run.cmd"), "nothing was registered");
    // No exception is passed this time: the configuration is not among the listed files, so all of
    // those must be in place although the box reported a failure.
    install::CheckListedFiles(folder, L"dvr");
    setup::CloseMainMenu(*running.setup, running.menu);
}

} // namespace journeys
