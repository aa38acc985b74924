// A recorder installation into a folder somebody else prepared, then its
// removal, on a Simplified Chinese system. Before setup.exe starts, C:\dvr
// holds links planted by the machine's shaping script: "bmp" and "help" lead
// to folders on D: with files named like the recorder's, "english.chm" to a
// file on D:, and "portuguese.chm" is a second name of a file on D:. The
// elevated install writes nothing behind them (the second name loses its name
// to the new file; the files that would go behind a link are named as not
// installed, and no finish page claims success), and the uninstaller deletes
// nothing behind them.
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "journeys/UninstallSteps.h"
#include "robot/Files.h"

namespace journeys {

namespace {

struct Planted {
    const wchar_t* path;
    const char* bytes;
};

// What lies behind the links, as the shaping script wrote it.
constexpr Planted kBehindTheLinks[] = {
    {L"D:\\photos\\background.bmp", "the user's photo"},
    {L"D:\\manuals\\english.htm", "the user's manual"},
    {L"D:\\notes.chm", "the user's notes"},
    {L"D:\\letter.chm", "the user's letter"},
};

// Files of the recorder's list that would have landed behind the links.
constexpr const wchar_t* kNeverBehindTheLinks[] = {
    L"D:\\photos\\record.bmp",       L"D:\\photos\\playback.bmp",     L"D:\\manuals\\portuguese.htm",
    L"D:\\manuals\\sim_chinese.htm", L"D:\\manuals\\tra_chinese.htm",
};

void CheckNothingBehindTheLinksChanged(const std::string& when)
{
    for (const Planted& planted : kBehindTheLinks)
        robot::ExpectTrue(robot::ReadBytes(planted.path) == planted.bytes,
                          when + ": unchanged: " + robot::Utf8(planted.path));
    for (const wchar_t* path : kNeverBehindTheLinks)
        robot::ExpectTrue(!robot::PathExists(path), when + ": nothing written to " + robot::Utf8(path));
}

// The folder links, which Wine reports as reparse points (a file link it
// reports as the file it leads to).
void CheckStillLinks(const std::wstring& folder, const std::string& when)
{
    for (const wchar_t* name : {L"\\bmp", L"\\help"}) {
        const auto attributes = robot::FileAttributes(folder + name);
        robot::ExpectTrue(attributes && (*attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
                          when + ": still a link: " + robot::Utf8(folder + name));
    }
}

} // namespace

void LinksJourney(Context& context)
{
    constexpr int kSimplifiedChinese = 2;
    const std::wstring folder = install::DefaultFolder(install::Product::Recorder);

    robot::log::Step("the links planted in " + robot::Quote(folder));
    CheckStillLinks(folder, "before the install");
    CheckNothingBehindTheLinksChanged("before the install");

    install::SetupOnMenu running = install::StartToMainMenu(context, kSimplifiedChinese);
    const install::PageTexts texts(kSimplifiedChinese);
    install::RecorderPagesToTheCopy(running, texts, true);
    robot::log::Step("the files behind the links are named as not installed");
    std::vector<std::wstring> refused;
    for (const wchar_t* entry :
         {L"english.chm", L"bmp\\background.bmp", L"bmp\\record.bmp", L"bmp\\playback.bmp", L"help\\english.htm",
          L"help\\portuguese.htm", L"help\\sim_chinese.htm", L"help\\tra_chinese.htm"})
        refused.push_back(folder + L"\\" + entry);
    robot::Window box = robot::WaitForMessageBox(*running.setup, 30s);
    robot::ExpectEq("the message of files not installed", install::NotInstalledText(texts, refused),
                    robot::MessageBoxText(box));
    robot::AnswerMessageBox(box, IDOK);
    const robot::Window& menu = running.menu;
    robot::WaitUntil(30s, "the main menu shown again", [&] { return menu.Visible(); });
    robot::ExpectTrue(!robot::FindDialog(running.setup->Id(), install::kFinishRun), "no finish page");
    robot::log::Step("the install wrote nothing behind the links, and the rest of the list");
    CheckNothingBehindTheLinksChanged("after the install");
    CheckStillLinks(folder, "after the install");
    // Windows opens a file link as itself and it loses its name to the new
    // file; Wine follows a Unix symbolic link even then, so setup cannot take
    // the link away and leaves the file out.
    robot::ExpectTrue(robot::ReadBytes(folder + L"\\english.chm") == "the user's notes",
                      "english.chm still the link to the user's notes, not a copy");
    for (const wchar_t* name : {L"\\dvr.exe", L"\\uninstall.exe", L"\\sim_chinese.chm", L"\\portuguese.chm", L"\\file"})
        robot::ExpectTrue(robot::PathExists(folder + name), "installed: " + robot::Utf8(folder + name));
    setup::CloseMainMenu(*running.setup, menu);

    const uninstall::Installation installation = uninstall::RecorderInstallation(folder, false);
    robot::log::Step("remove the installation");
    robot::Process& uninstaller = context.Start(installation.folder + L"uninstall.exe");
    robot::Window main = uninstall::WaitForMainDialog(uninstaller);
    uninstall::RunProgress(context, uninstaller, main, installation);
    // Wine shows the file link as the file it leads to; the deletion, on the
    // handle it checked, finds the link and leaves it, and says so.
    robot::Window left = robot::WaitForMessageBox(uninstaller, 30s);
    robot::ExpectEq("the message of files left", L"These files could not be removed:\n\n" + folder + L"\\english.chm\n",
                    robot::MessageBoxText(left));
    robot::AnswerMessageBox(left, IDOK);
    robot::Window finish = uninstall::WaitForFinishDialog(uninstaller, main);
    uninstall::PressFinish(uninstaller, finish);

    robot::log::Step("the removal deleted nothing behind the links, and the rest of the list");
    CheckNothingBehindTheLinksChanged("after the removal");
    CheckStillLinks(folder, "after the removal");
    for (const wchar_t* name : {L"\\dvr.exe", L"\\sim_chinese.chm", L"\\portuguese.chm", L"\\file"})
        robot::ExpectTrue(!robot::PathExists(folder + name), "removed: " + robot::Utf8(folder + name));
}

} // namespace journeys
