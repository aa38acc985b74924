// An install over files a running program holds, and files that cannot be
// installed: before anything is replaced the user is told which installed
// files are in use (Retry, Cancel); after copying, the files that failed are
// named instead of a finish page. A listed file's folders are made.

#include "support/InstallWorld.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
using ui::headless::kMessageBox;

// Messages spell the folder in lower case as here, while many checks use "C:\\dvr". Both reach the
// same files, because the simulated file system ignores case.
constexpr const wchar_t* kFolder = L"c:\\dvr";
const std::wstring kInUseIntro = L"These files are in use by a running program and cannot be replaced:\n\n";
// Every listed path ends with a line break of its own, so the one at the start here leaves a blank
// line between the list and the closing words.
const std::wstring kInUseEnd =
    L"\nClose the program, then press Retry. Press Cancel to stop the installation; nothing has been copied.";
const std::wstring kFailedIntro = L"These files could not be installed:\n\n";
const std::wstring kFailedEnd = L"\nThe installation is not complete. Nothing has been started or registered.";

// The box that names the files below the install folder that could not be
// installed: ten of them, and a count of the rest.
std::wstring NotInstalledText(const std::vector<std::wstring>& names)
{
    std::wstring text = kFailedIntro;
    for (std::size_t i = 0; i < names.size() && i < 10; ++i) {
        text += std::wstring(kFolder) + L"\\" + names[i] + L"\n";
    }
    // The count appears from the eleventh name on: ten names give no such line, eleven give "and 1
    // more".
    if (names.size() > 10) {
        text += L"and " + std::to_wstring(names.size() - 10) + L" more\n";
    }
    return text + kFailedEnd;
}

// The tests queue the user's steps first, one for each page or box in the order they appear, and
// RunMenu then plays them. The machine must be prepared before that call, except for faults that
// hook into a later moment of the installation.
class InstallOverRunningRecorder : public InstallWorld {
protected:
    InstallOverRunningRecorder() { AddRecorderPayload(); }

    // What the first install left, with the recorder running from it.
    void EarlierInstallRuns()
    {
        // Each listed file gets the contents "older", which differ from the payload's, so a later
        // comparison tells a file that was replaced from one left alone.
        for (const std::string& entry : RecorderEntries()) {
            machine.files.AddFile(std::wstring(kFolder) + L"\\" + platform::Utf8ToWide(entry), "older");
        }
        // Just dvr.exe is held by the running program. The other listed files are there but free,
        // so the box has to name this one alone.
        machine.files.RunProgram(std::wstring(kFolder) + L"\\dvr.exe", L"DVR Recorder");
    }

    // This queues steps and performs none. What follows the copy page, a box or the finish page,
    // has to be queued after this call.
    void ToTheEndOfTheCopyPage()
    {
        StartOnMenu(IDC_INSTALL_DVR);
        OnPage(IDD_DIR, ui::kIdOk);
        OnPage(IDD_RECORD, ui::kIdOk);
        CopyPageCompletes();
    }

    // The box, as the user sees it: its text and buttons; then `button`.
    void Box(const std::wstring& text, unsigned type, int button, std::function<void()> before = {})
    {
        // Everything is captured by value, because the step runs inside RunMenu, long after Box
        // has returned and its parameters are gone. The hook `before` runs while the box is still
        // open, so what it changes is in place when the button is pressed.
        ui.Then(kMessageBox, [this, text, type, button, before](Screen& s) {
            EXPECT_FALSE(menu.IsWindowVisible());
            EXPECT_EQ(s.Text(ui::kMessageBoxTextId), text);
            // The box on screen is the newest one, so its type is the last entry of the record.
            EXPECT_EQ(ui.MessageBoxes().back().type, type);
            if (before) {
                before();
            }
            s.Click(button);
        });
    }

    // The payload's bytes of a listed entry: its origin, or the list itself.
    static std::string PayloadText(const std::string& entry)
    {
        // The entry "file" is the list of the payload's files. Its expected contents are put
        // together from the entries, each ended by CR LF, the last one too.
        if (entry != "file") {
            return Origin("dvr/" + Slashes(entry));
        }
        std::string list;
        for (const std::string& line : RecorderEntries()) {
            list += line + "\r\n";
        }
        return list;
    }

    void ExpectEveryListedFile(const std::string& state)
    {
        for (const std::string& entry : RecorderEntries()) {
            const std::wstring path = std::wstring(kFolder) + L"\\" + platform::Utf8ToWide(entry);
            // The state "older" stands for an untouched file. Any other word compares with the
            // payload, so a misspelt state would silently check for installed files.
            EXPECT_EQ(ContentsOf(path), state == "older" ? "older" : PayloadText(entry)) << entry;
        }
    }
};

const unsigned kRetryCancel = ui::kMbRetryCancel | ui::kMbIconWarning;
const std::wstring kRecorderInUse = kInUseIntro + L"c:\\dvr\\dvr.exe (used by DVR Recorder)\n" + kInUseEnd;

TEST_F(InstallOverRunningRecorder, CancelEndsTheInstallAtTheMenuWithNothingReplaced)
{
    EarlierInstallRuns();
    ToTheEndOfTheCopyPage();
    Box(kRecorderInUse, kRetryCancel, ui::kIdCancel);
    // Cancelling the box leads back to the menu, which therefore needs a closing step of its own.
    // That step is why RunMenu returns kIdCancel, also in the tests where the installation
    // succeeds.
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);

    ExpectEveryListedFile("older");
    EXPECT_EQ(PagesShown(), (std::vector<int>{IDD_DIR, IDD_RECORD, IDD_COPY})) << "no finish page";
    // The configuration and orvanta.ocx are not among the listed entries the earlier install left.
    // Their absence shows that the work after the listed files did not begin either.
    EXPECT_FALSE(machine.files.Exists(L"C:\\dvr\\config")) << "nothing written";
    EXPECT_FALSE(machine.files.Exists(L"C:\\dvr\\orvanta.ocx"));
    EXPECT_TRUE(machine.shell.links.empty());
    EXPECT_TRUE(machine.shell.executed.empty());
}

TEST_F(InstallOverRunningRecorder, RetryAsksAgainWhileItRunsAndInstallsEverythingOnceItEnded)
{
    EarlierInstallRuns();
    ToTheEndOfTheCopyPage();
    Box(kRecorderInUse, kRetryCancel, ui::kIdRetry); // still running
    // The program ends while the second box is open, so this Retry finds nothing in use and the
    // copying goes ahead.
    Box(kRecorderInUse, kRetryCancel, ui::kIdRetry, [this] { machine.files.EndProgram(L"DVR Recorder"); });
    FinishPage();
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);

    // Exactly two boxes: no third warning came after the program ended, and no report of failed
    // files after the copying.
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
    ExpectEveryListedFile("payload");
    EXPECT_EQ(PagesShown(), (std::vector<int>{IDD_DIR, IDD_RECORD, IDD_COPY, IDD_FINISH}));
}

TEST_F(InstallOverRunningRecorder, WithoutTheRestartManagerTheFileIsNamedWithoutItsProgram)
{
    EarlierInstallRuns();
    // Without the restart manager the file is still found to be in use. What is missing is the
    // holder's name, so the line ends after the path, without the "used by" part.
    machine.files.restartManager = false;
    ToTheEndOfTheCopyPage();
    Box(kInUseIntro + L"c:\\dvr\\dvr.exe\n" + kInUseEnd, kRetryCancel, ui::kIdCancel);
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);
    ExpectEveryListedFile("older");
}

TEST_F(InstallOverRunningRecorder, TenFilesAreNamedAndTheRestCounted)
{
    std::vector<std::string> list;
    for (int i = 0; i < 12; ++i) {
        list.push_back("part" + std::to_string(i) + ".dll");
    }
    // The fixture has already added the usual payload. This call, made before the menu starts,
    // brings in the list of twelve files that the test is about.
    AddRecorderPayload(list);
    std::wstring named;
    for (int i = 0; i < 12; ++i) {
        const std::wstring path = std::wstring(kFolder) + L"\\part" + std::to_wstring(i) + L".dll";
        machine.files.AddFile(path, "older");
        machine.files.MakeInUse(path); // held, by a program the system cannot name
        // The expected text takes part0.dll to part9.dll. The two left over, 12 - 10, appear as
        // the count in the box.
        if (i < 10) {
            named += path + L"\n";
        }
    }
    ToTheEndOfTheCopyPage();
    Box(kInUseIntro + named + L"and 2 more\n" + kInUseEnd, kRetryCancel, ui::kIdCancel);
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);
}

TEST_F(InstallOverRunningRecorder, TheCatalogsTextsAreShownAndNeverUsedAsAFormat)
{
    // The %s in the brackets of Files_used_by is replaced by the program's name. The %s, %n and %d
    // elsewhere must come out as they are, since used as a format they would read arguments that
    // nobody passed.
    AddInfo(L"[version]\n[english]\nFiles_in_use=Busy %s %n:\nFiles_used_by=[%s] %s %d\nFiles_in_use_retry=Again?\n");
    EarlierInstallRuns();
    ToTheEndOfTheCopyPage();
    Box(L"Busy %s %n:\n\nc:\\dvr\\dvr.exe [DVR Recorder] %s %d\n\nAgain?", kRetryCancel, ui::kIdCancel);
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);
}

// --- the client and the browser control ask the same -------------------------

struct ProductInUseCase {
    // Becomes the last part of the test's name, so it has to be unique within the list and made of
    // letters, digits and underscores.
    const char* name;
    int button;
    const wchar_t* held; // below the product's default folder
    const wchar_t* folder;
};

class ProductFilesInUse : public InstallWorld, public ::testing::WithParamInterface<ProductInUseCase> {};

TEST_P(ProductFilesInUse, AreNamedBeforeAnythingIsReplaced)
{
    // Both payloads are present in each case, so the menu button alone decides which product is
    // installed.
    AddClientPayload();
    AddBrowserControlPayload();
    const std::wstring held = std::wstring(GetParam().folder) + L"\\" + GetParam().held;
    // The held file is the one file put in place beforehand, and so the one the box can name.
    machine.files.AddFile(held, "older");
    machine.files.RunProgram(held, L"Holder");
    StartOnMenu(GetParam().button);
    OnPage(IDD_DIR, ui::kIdOk);
    CopyPageCompletes();
    // A capture by reference is enough here, because RunMenu plays the step before the test
    // returns and `held` goes out of scope.
    ui.Then(kMessageBox, [&held](Screen& s) {
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), kInUseIntro + held + L" (used by Holder)\n" + kInUseEnd);
        s.Click(ui::kIdCancel);
    });
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);
    EXPECT_EQ(ContentsOf(held), "older");
    // These two products have no recording page, so the copy page follows the folder page
    // directly.
    EXPECT_EQ(PagesShown(), (std::vector<int>{IDD_DIR, IDD_COPY}));
    EXPECT_TRUE(machine.shell.links.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Products, ProductFilesInUse,
    ::testing::Values(ProductInUseCase{"client_program", IDC_INSTALL_CLIENT, L"Lumaris.exe", L"c:\\lumaris"},
                      ProductInUseCase{"client_listed_file", IDC_INSTALL_CLIENT, L"readme.txt", L"c:\\lumaris"},
                      ProductInUseCase{"browser_control", IDC_INSTALL_IE_CONTROL, L"orvanta.ocx", L"c:\\orvanta"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- files that cannot be installed -----------------------------------------

// Another user makes a folder of their own below C:\ and writes a file there
// that leaves `room` bytes of the disk free.
void AnotherUserFillsTheDisk(platform::sim::SimFileSystem& files, std::uint64_t room)
{
    files.IntruderCreateFolder(L"C:\\Shared");
    // The free space is read after the folder is made, so that whatever the folder takes is
    // already counted. A drive without a known size counts as 0 and fails the next check unless
    // room is 0 too.
    const std::uint64_t free = files.FreeSpaceOn(L'C').value_or(0);
    // The numbers are unsigned: with less free than `room` the subtraction below would wrap round
    // to a huge length. The assertion leaves just this function, and the test goes on as failed.
    ASSERT_GE(free, room);
    EXPECT_TRUE(files.IntruderWrite(L"C:\\Shared\\video.avi", std::string(free - room, 'v')));
}

// The disk's room for the first two listed files and a part of the third (its
// files are short texts), and what fails then.
const std::uint64_t kRoomForTwoFiles =
    std::string("payload dvr/dvr.exe").size() + std::string("payload dvr/uninstall.exe").size() + 5;
// The room is 19 + 25 + 5 = 49 bytes. The first two files use 44 of them, and "payload
// dvr/english.chm" needs 23 where 5 are left. There are eleven names, so the box shows ten, up to
// index.htm, and counts the configuration as "and 1 more".
const std::vector<std::wstring> kFailedAfterTwoFiles = {L"english.chm",
                                                        L"portuguese.chm",
                                                        L"sim_chinese.chm",
                                                        L"tra_chinese.chm",
                                                        L"bmp\\background.bmp",
                                                        L"help\\english.htm",
                                                        L"file",
                                                        L"orvanta.ocx",
                                                        L"orvanta.exe",
                                                        L"index.htm",
                                                        L"config"};

struct CopyFailureCase {
    const char* name;
    // Called before the menu starts. It either changes the disk at once or leaves a hook that acts
    // when setup reaches a certain path.
    std::function<void(platform::sim::SimFileSystem&)> fault;
    std::vector<std::wstring> failed; // below the install folder, in copy order
    int failedShortcuts = 0;          // each says so in a box of its own first
};

class RecorderCopyFailures : public InstallOverRunningRecorder,
                             public ::testing::WithParamInterface<CopyFailureCase> {};

TEST_P(RecorderCopyFailures, AreNamedAndNoFinishPageClaimsSuccess)
{
    GetParam().fault(machine.files);
    ToTheEndOfTheCopyPage();
    // The boxes about the shortcuts come before the one that names the files, so their steps must
    // be queued first.
    for (int i = 0; i < GetParam().failedShortcuts; ++i) {
        Box(L"Save failed!", ui::kMbOk, ui::kIdOk);
    }
    Box(NotInstalledText(GetParam().failed), ui::kMbOk | ui::kMbIconWarning, ui::kIdOk);
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);

    EXPECT_EQ(PagesShown(), (std::vector<int>{IDD_DIR, IDD_RECORD, IDD_COPY})) << "no finish page";
    EXPECT_TRUE(machine.shell.executed.empty()) << "nothing started or registered";
    // The finish page is what writes run.cmd, so the file must be missing when that page was not
    // shown.
    EXPECT_FALSE(machine.files.Exists(L"C:\\dvr\\run.cmd"));
    // The recorder gets four shortcuts. The difference is turned into an unsigned size, so a case
    // must not claim more than four failures.
    EXPECT_EQ(machine.shell.links.size(), static_cast<std::size_t>(4 - GetParam().failedShortcuts))
        << "the shortcuts are still made";
    for (const std::string& entry : RecorderEntries()) {
        const std::wstring name = platform::Utf8ToWide(entry);
        const bool failed =
            std::find(GetParam().failed.begin(), GetParam().failed.end(), name) != GetParam().failed.end();
        const auto contents = machine.files.Contents(std::wstring(kFolder) + L"\\" + name);
        // A file that was not named must match the payload exactly. A named one may be missing,
        // cut short or hold something else, but it must not have arrived whole.
        if (!failed) {
            EXPECT_EQ(contents, PayloadText(entry)) << entry;
        } else if (contents) {
            EXPECT_NE(*contents, PayloadText(entry)) << entry << " is named but arrived";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RecorderCopyFailures,
    ::testing::Values(
        CopyFailureCase{"a_folder_where_a_file_goes",
                        [](platform::sim::SimFileSystem& files) { files.AddFolder(L"C:\\dvr\\english.chm"); },
                        {L"english.chm"}},
        CopyFailureCase{"a_folder_where_the_configuration_goes",
                        [](platform::sim::SimFileSystem& files) { files.AddFolder(L"C:\\dvr\\config"); },
                        {L"config"}},
        CopyFailureCase{"a_file_where_a_listed_folder_goes",
                        [](platform::sim::SimFileSystem& files) { files.AddFile(L"C:\\dvr\\help", "a file"); },
                        {L"help\\english.htm"}},
        CopyFailureCase{"in_use_after_all",
                        [](platform::sim::SimFileSystem& files) {
                            // The hook fires when setup turns to this file, after the check for
                            // files in use has found nothing. The user therefore sees no Retry
                            // box, and the file is reported with the failed ones.
                            files.BeforeAct(L"c:\\dvr\\portuguese.chm", [&files] {
                                files.AddFile(L"C:\\dvr\\portuguese.chm", "a reader's");
                                files.RunProgram(L"C:\\dvr\\portuguese.chm", L"Help viewer");
                            });
                        },
                        {L"portuguese.chm"}},
        // Once the payload is unpacked.
        CopyFailureCase{"the_disk_fills_part_way",
                        [](platform::sim::SimFileSystem& files) {
                            // The hook waits for setup's first step on the install folder. A limit
                            // set from the start would also hit the unpacking, which needs more
                            // than these 49 bytes.
                            files.BeforeAct(L"c:\\dvr", [&files] { files.freeSpace[L'C'] = kRoomForTwoFiles; });
                        },
                        kFailedAfterTwoFiles, 4},
        // The disk had room when the pages came up; another user fills it
        // once setup has checked the files it replaces.
        CopyFailureCase{"another_user_fills_the_disk_part_way",
                        [](platform::sim::SimFileSystem& files) {
                            // A definite size of 1,048,576 bytes leaves room for the unpacking. It
                            // also bounds the file of the other user, which is built in memory as
                            // one string of nearly that length.
                            files.freeSpace[L'C'] = 1 << 20;
                            files.BeforeAct(L"c:\\dvr", [&files] { AnotherUserFillsTheDisk(files, kRoomForTwoFiles); });
                        },
                        kFailedAfterTwoFiles, 4},
        // Every file arrived; the last of the disk goes just before the
        // configuration is written. Without it the recorder would start
        // without the choices of the pages.
        CopyFailureCase{"another_user_leaves_no_room_for_the_configuration",
                        [](platform::sim::SimFileSystem& files) {
                            files.freeSpace[L'C'] = 1 << 20;
                            // With a room of 0 the other user takes every byte left. The
                            // configuration cannot be written, and the four shortcuts made after
                            // it find no room either.
                            files.BeforeAct(L"c:\\dvr\\config", [&files] { AnotherUserFillsTheDisk(files, 0); });
                        },
                        {L"config"},
                        4}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the folders a listed file lies in ----------------------------------------

TEST_F(InstallOverRunningRecorder, TheFoldersOfAListedFileAreMadeAndItIsInstalled)
{
    // The entries lie one, two and three folders deep, and one is written with forward slashes.
    // Both separators have to lead to nested folders below the destination.
    const std::vector<std::string> list = {"dvr.exe", "plugins\\codec.dll", "bmp\\icons\\record.bmp", "a/b/c/deep.txt",
                                           "file"};
    AddRecorderPayload(list);
    ToTheEndOfTheCopyPage();
    FinishPage();
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);

    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\plugins\\codec.dll"), Origin("dvr/plugins/codec.dll"));
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\bmp\\icons\\record.bmp"), Origin("dvr/bmp/icons/record.bmp"));
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\a\\b\\c\\deep.txt"), Origin("dvr/a/b/c/deep.txt"));
}

TEST_F(InstallOverRunningRecorder, NoFolderIsMadeThroughALinkWhereAListedFolderGoes)
{
    AddRecorderPayload({"dvr.exe", "plugins\\codecs\\x.dll", "file"});
    machine.files.AddFolder(L"D:\\Photos");
    // A folder made below "plugins" would really be made in D:\Photos. Setup has to notice the
    // link and give up this file instead of following it.
    machine.files.AddFolderLink(L"C:\\dvr\\plugins", L"D:\\Photos");
    ToTheEndOfTheCopyPage();
    Box(kFailedIntro + L"c:\\dvr\\plugins\\codecs\\x.dll\n" + kFailedEnd, ui::kMbOk | ui::kMbIconWarning, ui::kIdOk);
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);
    EXPECT_FALSE(machine.files.Exists(L"D:\\Photos\\codecs")) << "nothing made outside the destination";
    // The refusal costs just the file behind the link; dvr.exe is installed as usual.
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\dvr.exe"), Origin("dvr/dvr.exe"));
}

} // namespace
