// Payload preparation: the worker unpacks "data\data.rar" into the work folder
// and stamps the language into "info" while the extraction dialog runs; the
// work folder goes again when the main menu closes.

#include "platform/sim/FileRecorder.h"
#include "platform/sim/SimSystem.h"
#include "setup/Catalog.h"
#include "setup/IniFile.h"
#include "setup/MainMenuDialog.h"
#include "support/AddedPaths.h"
#include "support/PayloadWorld.h"

#include <vector>

namespace {

using testing_support::PayloadWorld;
using testing_support::Screen;
using ui::headless::kMessageBox;

class PayloadPreparation : public PayloadWorld {
protected:
    // Runs the menu over the shipped payload; `step` acts on the unpacked state
    // while the menu is up, then the menu closes.
    void RunMenu(const ui::headless::Step& step)
    {
        OnMenuThenClose(step);
        menu.DoModal();
        EXPECT_TRUE(ui.AllStepsTaken());
    }

    int RunMenuUntilExit() { return RunUntilExit(menu); }

    std::wstring ArchivePath() const { return std::wstring(kSetupFolder) + L"data\\data.rar"; }

    // Every path added since `before` lies in the work folder.
    void ExpectNothingAddedOutsideTheWorkFolder(const std::vector<std::wstring>& before)
    {
        testing_support::ExpectAddedOnlyInside(machine.files, before, WorkFolder());
    }

    void ExpectPreparationFails() { ExpectPreparationFailsBefore(menu); }

    CSetupDlg menu;
};

TEST_F(PayloadPreparation, TheChosenLanguageIsStampedIntoInfoAndPicksItsSection)
{
    g_nLanguage = 2;
    AddInfo(L"[version]\nlanguage=0\n[simplified]\nSetup=安装程序\n[english]\nSetup=Setup\n");
    RunMenu([this](Screen& s) {
        EXPECT_EQ(s.Caption(), L"安装程序");
        EXPECT_EQ(g_szPayloadDir.Str(), PayloadFolder());
        EXPECT_EQ(g_strExeDir, kSetupFolder);
        EXPECT_EQ(g_strCatalogSection, L"simplified");
        EXPECT_EQ(g_strCatalogFile, PayloadFolder() + L"info");
        EXPECT_EQ(ReadProfileInt(PayloadFolder() + L"info", L"version", L"language", -1), 2);
        const auto info = machine.files.Contents(PayloadFolder() + L"info");
        ASSERT_TRUE(info.has_value());
        EXPECT_TRUE(platform::StartsWithUtf16LeBom(*info)) << "the catalog stays UTF-16";
    });
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(PayloadPreparation, AReadOnlyInfoStillTakesTheLanguage)
{
    g_nLanguage = 3;
    AddPayloadFile("info", Utf16Catalog(L"[version]\n[traditional]\nSetup=安裝程式\n"), true);
    RunMenu([](Screen& s) { EXPECT_EQ(s.Caption(), L"安裝程式"); });
}

TEST_F(PayloadPreparation, ClosingTheMenuRemovesTheWholeWorkFolder)
{
    AddInfo(L"[version]\n");
    AddPayloadFile("dvr/file", "dvr.exe\r\n");
    AddPayloadFile("dvr/bmp/logo.bmp", "BM", true);
    AddPayloadFile("orvanta/Traditional Chinese/index.htm", "<html></html>");
    RunMenu([this](Screen&) {
        const auto attributes = machine.files.GetAttributes(PayloadFolder() + L"dvr\\bmp\\logo.bmp");
        ASSERT_TRUE(attributes.has_value());
        EXPECT_NE(*attributes & platform::kAttributeReadOnly, 0u) << "the archive's read-only entry";
    });
    EXPECT_FALSE(machine.files.Exists(WorkFolder()));
    EXPECT_TRUE(machine.files.FolderExists(machine.system.tempPath));
}

struct LogoCase {
    const char* name;
    bool archiveHasFolders;
};

class LogoCopies : public PayloadPreparation, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(LogoCopies, LandOnlyWhereTheArchiveMadeTheFolders)
{
    machine.files.AddFile(std::wstring(kSetupFolder) + L"logo\\logo.bmp", "BM-logo");
    machine.files.SetAttributes(std::wstring(kSetupFolder) + L"logo\\logo.bmp", platform::kAttributeReadOnly);
    if (GetParam().archiveHasFolders) {
        AddFolderEntry("Setup");
        AddFolderEntry("Setup/dvr");
        AddFolderEntry("Setup/dvr/bmp");
        AddFolderEntry("Setup/lumaris");
    }
    const bool expected = GetParam().archiveHasFolders;
    RunMenu([this, expected](Screen&) {
        for (const wchar_t* copy : {L"Setup\\dvr\\bmp\\logo.bmp", L"Setup\\lumaris\\logo.bmp"}) {
            const std::wstring path = WorkFolder() + copy;
            EXPECT_EQ(machine.files.Contents(path).has_value(), expected) << Narrow(path);
            if (expected) {
                EXPECT_EQ(machine.files.GetAttributes(path), platform::kAttributeNormal);
            }
        }
    });
    EXPECT_TRUE(ui.MessageBoxes().empty()) << "a missing folder is not reported";
}

INSTANTIATE_TEST_SUITE_P(Folders, LogoCopies,
                         ::testing::Values(LogoCase{"with_folders", true}, LogoCase{"without_folders", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PayloadPreparation, WithoutATemporaryFolderTheLogoIsCopiedNowhere)
{
    machine.system.tempPath.clear();
    machine.files.AddFile(std::wstring(kSetupFolder) + L"logo\\logo.bmp", "BM-logo");
    ShipPayload();
    ExtractionRuns();
    ExpectPreparationFails();
    // A path without its drive would be taken relative to the current folder.
    for (const std::wstring& path : machine.recorder.PathsAsked()) {
        EXPECT_TRUE(path.size() > 3 && path[1] == L':' && path[2] == L'\\') << Narrow(path);
    }
}

TEST_F(PayloadPreparation, AMissingArchiveEndsTheProgramWithStatusMinusOne)
{
    ui.Then(IDD_EXTRACT, [this](Screen& s) {
        EXPECT_EQ(s.WaitForWorkerMessageBox(), L"Cannot open " + ArchivePath() + L".");
        s.Advance(Ticks(600));
        EXPECT_FALSE(s.Ended()) << "the bar keeps cycling while the worker's message is up";
        s.AnswerWorkerMessageBox(ui::kIdOk);
        WaitForPayloadReady();
        s.Advance(Ticks(200));
        EXPECT_TRUE(s.Ended());
    });
    ui.Then(kMessageBox, [](Screen& s) {
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"Extract setup files Failed!");
        EXPECT_EQ(s.Caption(), L"setup");
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(RunMenuUntilExit(), -1);
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    // The worker's box has no owner: owned by the extraction dialog it would
    // disable a window of another thread. It stays on top so the user sees it.
    EXPECT_EQ(ui.MessageBoxes()[0].ownerTemplate, -1);
    EXPECT_EQ(ui.MessageBoxes()[0].type, ui::kMbOk | ui::kMbTopmost);
    EXPECT_EQ(ui.MessageBoxes()[1].ownerTemplate, IDD_SETUP_DIALOG) << "the menu, whose start shows it";
    EXPECT_TRUE(machine.files.FolderExists(WorkFolder())) << "nothing cleans up on this path";
    EXPECT_EQ(ui.DialogsShown(), std::vector<int>{IDD_EXTRACT}) << "the menu is never shown";
}

TEST_F(PayloadPreparation, ClosingTheExtractionDialogBeforeTheWorkerHasAResultFails)
{
    ui.Then(IDD_EXTRACT, [](Screen& s) {
        s.WaitForWorkerMessageBox(); // the worker is held by its own message
        s.CloseBox();
    });
    ui.Then(kMessageBox, [](Screen& s) {
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"Extract setup files Failed!");
        s.AnswerWorkerMessageBox(ui::kIdOk);
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(RunMenuUntilExit(), -1);
}

TEST_F(PayloadPreparation, AWorkFolderThatIsALinkIsReplacedByARealFolder)
{
    machine.files.AddFile(L"C:\\Elsewhere\\keep.txt", "precious");
    machine.files.AddFolderLink(WorkFolder(), L"C:\\Elsewhere");
    AddInfo(L"[version]\n");
    RunMenu([this](Screen&) {
        const auto attributes = machine.files.GetAttributes(WorkFolder());
        ASSERT_TRUE(attributes.has_value());
        EXPECT_EQ(*attributes & platform::kAttributeReparsePoint, 0u);
        EXPECT_TRUE(machine.files.FileExists(PayloadFolder() + L"info"));
        EXPECT_FALSE(machine.files.Exists(L"C:\\Elsewhere\\data"));
    });
    EXPECT_EQ(machine.files.Contents(L"C:\\Elsewhere\\keep.txt"), "precious");
    EXPECT_FALSE(machine.files.Exists(WorkFolder()));
}

// What another process of the user, not elevated, tries on the unpacked payload
// while the menu is up: the elevated setup installs and starts what lies there.
struct IntruderCase {
    const char* name;
    bool (*act)(platform::sim::SimFileSystem& files, const std::wstring& workFolder);
};

void PrintTo(const IntruderCase& act, std::ostream* os) { *os << act.name; }

class PayloadAgainstTheUser : public PayloadPreparation, public ::testing::WithParamInterface<IntruderCase> {};

TEST_P(PayloadAgainstTheUser, CannotBeChangedByAnUnelevatedProcess)
{
    AddInfo(L"[version]\n");
    AddPayloadFile("dvr/dvr.exe", "the recorder");
    AddPayloadFile("driver/VID1204.inf", "the driver");
    machine.files.AddFile(L"C:\\Elsewhere\\dvr.exe", "the intruder's program");
    RunMenu([this](Screen&) {
        EXPECT_FALSE(GetParam().act(machine.files, WorkFolder()));
        EXPECT_EQ(machine.files.Contents(PayloadFolder() + L"dvr\\dvr.exe"), "the recorder");
        EXPECT_EQ(machine.files.Contents(PayloadFolder() + L"driver\\VID1204.inf"), "the driver");
        EXPECT_FALSE(machine.files.Exists(PayloadFolder() + L"driver\\evil.sys"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Acts, PayloadAgainstTheUser,
    ::testing::Values(IntruderCase{"replace_the_recorder",
                                   [](platform::sim::SimFileSystem& files, const std::wstring& work) {
                                       return files.IntruderWrite(work + L"data\\dvr\\dvr.exe",
                                                                  "the intruder's program");
                                   }},
                      IntruderCase{"add_a_driver_file",
                                   [](platform::sim::SimFileSystem& files, const std::wstring& work) {
                                       return files.IntruderWrite(work + L"data\\driver\\evil.sys", "evil");
                                   }},
                      IntruderCase{"swap_a_payload_folder",
                                   [](platform::sim::SimFileSystem& files, const std::wstring& work) {
                                       return files.IntruderSwapForLink(work + L"data\\dvr", L"C:\\Elsewhere");
                                   }},
                      IntruderCase{"swap_the_work_folder",
                                   [](platform::sim::SimFileSystem& files, const std::wstring& work) {
                                       return files.IntruderSwapForLink(work, L"C:\\Elsewhere");
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PayloadPreparation, AWorkFolderLeftFromBeforeIsMadeAfresh)
{
    machine.files.AddFile(WorkFolder() + L"data\\dvr\\dvr.exe", "planted");
    machine.files.AddFile(WorkFolder() + L"data\\driver\\evil.sys", "planted");
    AddInfo(L"[version]\n");
    AddPayloadFile("dvr/dvr.exe", "the recorder");
    RunMenu([this](Screen&) {
        EXPECT_EQ(machine.files.Contents(PayloadFolder() + L"dvr\\dvr.exe"), "the recorder");
        EXPECT_FALSE(machine.files.Exists(PayloadFolder() + L"driver")) << "nothing of the old folder is left";
    });
}

TEST_F(PayloadPreparation, WithoutElevationTheWorkFolderKeepsTheUsualAccessList)
{
    machine.files.elevated = false;
    AddInfo(L"[version]\n");
    AddPayloadFile("dvr/dvr.exe", "the recorder");
    RunMenu([this](Screen&) {
        EXPECT_EQ(machine.files.Contents(PayloadFolder() + L"dvr\\dvr.exe"), "the recorder");
        EXPECT_TRUE(machine.files.IntruderWrite(PayloadFolder() + L"dvr\\note.txt", "x"))
            << "the user's processes are as strong as this setup";
        EXPECT_FALSE(machine.files.IntruderSwapForLink(WorkFolder(), L"C:\\Elsewhere")) << "still held in place";
    });
    EXPECT_FALSE(machine.files.Exists(WorkFolder()));
}

TEST_F(PayloadPreparation, AWorkFolderThatCannotBeMadeAfreshGetsNothingUnpacked)
{
    machine.files.AddFile(WorkFolder() + L"busy.dat", "held open by another program");
    machine.files.MakeInUse(WorkFolder() + L"busy.dat");
    AddInfo(L"[version]\n");
    AddPayloadFile("dvr/dvr.exe", "the recorder");
    ShipPayload();
    ExtractionRuns();
    ExpectPreparationFails();
    EXPECT_FALSE(machine.files.Exists(PayloadFolder())) << "nothing unpacked into a folder others can change";
    EXPECT_EQ(machine.files.Contents(WorkFolder() + L"busy.dat"), "held open by another program");
}

// Another process of the user tries to swap the work folder, or a folder the
// archive made in it, for a link to a folder of its own just before the worker
// writes an entry there. The work folder is closed to it and held in place, so
// the swap fails and nothing is written behind a link.
struct SwapDuringUnpackingCase {
    const char* name;
    const wchar_t* swapped; // below the work folder; empty: the work folder itself
    const wchar_t* when;    // the entry about to be written, below the work folder
};

class SwapDuringUnpacking : public PayloadPreparation, public ::testing::WithParamInterface<SwapDuringUnpackingCase> {};

TEST_P(SwapDuringUnpacking, FailsAndNothingLandsOutside)
{
    const auto& c = GetParam();
    machine.files.AddFile(L"C:\\Elsewhere\\keep.txt", "the intruder's");
    AddInfo(L"[version]\n");
    AddPayloadFile("dvr/dvr.exe", "the recorder");
    AddPayloadFile("dvr/bmp/logo.bmp", "BM");
    bool swapped = true;
    machine.files.BeforeAct(WorkFolder() + c.when, [this, &c, &swapped] {
        swapped = machine.files.IntruderSwapForLink(WorkFolder() + c.swapped, L"C:\\Elsewhere");
    });
    RunMenu([this](Screen&) {
        EXPECT_EQ(machine.files.Contents(PayloadFolder() + L"dvr\\dvr.exe"), "the recorder");
        EXPECT_EQ(machine.files.Contents(PayloadFolder() + L"dvr\\bmp\\logo.bmp"), "BM");
    });
    EXPECT_FALSE(swapped);
    std::vector<platform::FolderEntry> outside;
    ASSERT_TRUE(machine.files.ListFolder(L"C:\\Elsewhere", outside));
    ASSERT_EQ(outside.size(), 1u) << "nothing written behind a link";
    EXPECT_EQ(machine.files.Contents(L"C:\\Elsewhere\\keep.txt"), "the intruder's");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SwapDuringUnpacking,
    ::testing::Values(SwapDuringUnpackingCase{"work_folder_before_the_first_entry", L"", L"data"},
                      SwapDuringUnpackingCase{"payload_folder_before_an_entry", L"data", L"data\\dvr\\dvr.exe"},
                      SwapDuringUnpackingCase{"sub_folder_before_its_file", L"data\\dvr\\bmp",
                                              L"data\\dvr\\bmp\\logo.bmp"},
                      SwapDuringUnpackingCase{"work_folder_before_info_is_stamped", L"", L"data\\info"}),
    [](const auto& info) { return std::string(info.param.name); });

// The machine fails while the worker unpacks: the disk fills up, or the archive
// stops reading in a file's data or in a header. The worker's message comes
// first; a failed file leaves no part of itself, and only a failure that puts
// the rest of the archive out of reach ends the program.
struct UnpackFaultCase {
    const char* name;
    void (*fault)(platform::sim::SimFileSystem& files, const std::wstring& archive, const std::string& bytes);
    const wchar_t* message;
    bool menuShown;
};

class UnpackFault : public PayloadPreparation, public ::testing::WithParamInterface<UnpackFaultCase> {};

const std::string kRecorderBytes(5000, 'r');

TEST_P(UnpackFault, ShowsItsMessageAndLeavesOnlyWholeFilesInTheWorkFolder)
{
    const auto& c = GetParam();
    AddInfo(L"[version]\n");
    AddPayloadFile("dvr/dvr.exe", kRecorderBytes);
    ShipPayload();
    c.fault(machine.files, ArchivePath(), *machine.files.Contents(ArchivePath()));
    const auto before = machine.files.AllPaths();
    ExtractionRunsAfterWorkerMessage(c.message);
    const auto noPartOfTheRecorder = [this, &before] {
        EXPECT_FALSE(machine.files.Exists(PayloadFolder() + L"dvr\\dvr.exe")) << "no part of the file";
        ExpectNothingAddedOutsideTheWorkFolder(before);
    };
    if (c.menuShown) {
        ui.Then(IDD_SETUP_DIALOG, [&noPartOfTheRecorder](Screen& s) {
            noPartOfTheRecorder();
            s.CloseBox();
        });
        menu.DoModal();
    } else {
        ExpectPreparationFails();
        noPartOfTheRecorder();
    }
    EXPECT_TRUE(ui.AllStepsTaken());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnpackFault,
    ::testing::Values(UnpackFaultCase{"disk_full_in_the_recorder",
                                      [](auto& files, const std::wstring&, const std::string&) {
                                          files.freeSpace[L'C'] = 1000; // the catalog fits, the recorder does not
                                      },
                                      L"Write error", true},
                      UnpackFaultCase{"read_error_in_the_recorder",
                                      [](auto& files, const std::wstring& archive, const std::string& bytes) {
                                          files.FailReadsAfter(archive, bytes.find(kRecorderBytes) + 100);
                                      },
                                      L"Read error", true},
                      UnpackFaultCase{"read_error_in_the_recorders_header",
                                      [](auto& files, const std::wstring& archive, const std::string& bytes) {
                                          files.FailReadsAfter(archive, bytes.find("dvr.exe") + 2);
                                      },
                                      L"File header broken", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The two paths the worker forms from the system's answers at the limits: the
// archive beside the program (the program's folder and "data\data.rar") and
// the work folder (the temporary folder and "SETUP"). An archive path of 259
// characters is opened and one of 260 cannot be; a work folder of 247
// characters or more holds nothing, since no payload folder fits below it.
// Whatever does not fit ends with a message, the menu never comes up, and
// nothing lands outside the work folder.
struct PreparationLengthCase {
    std::string name;
    bool workFolder;    // which path has the length: the work folder, or the archive's
    std::size_t length; // the work folder without its backslash, or the archive's whole path
    std::vector<std::wstring> workerMessages;
    bool menuShown;
};

void PrintTo(const PreparationLengthCase& c, std::ostream* os) { *os << c.name; }

class PreparationPathLength : public PayloadPreparation, public ::testing::WithParamInterface<PreparationLengthCase> {};

TEST_P(PreparationPathLength, UnpacksWithinTheLimitsAndEndsWithAMessagePastThem)
{
    const auto& c = GetParam();
    std::wstring program = kSetupFolder;
    if (c.workFolder) {
        machine.system.tempPath = L"C:\\" + std::wstring(c.length - 9, L't') + L"\\";
        machine.files.AddFolder(machine.system.tempPath);
        ASSERT_EQ(WorkFolder().size() - 1, c.length);
    } else {
        program = L"C:\\" + std::wstring(c.length - 17, L'p') + L"\\";
        ASSERT_EQ((program + L"data\\data.rar").size(), c.length);
    }
    machine.system.modulePath = program + L"setup.exe";
    machine.files.AddFile(program + L"data\\data.rar",
                          rarpack::WriteArchive({testing_support::File(
                                                    "data/info", Utf16Catalog(L"[version]\n[english]\nSetup=Ready\n"))},
                                                rarpack::Format::Rar5));
    const std::wstring archive = program + L"data\\data.rar";
    const auto before = machine.files.AllPaths();
    ui.Then(IDD_EXTRACT, [&c, &archive](Screen& s) {
        for (std::wstring message : c.workerMessages) {
            if (message == L"Cannot open ") {
                // Formed in a buffer of 260 characters: a long path cuts it.
                message = (message + archive + L".").substr(0, 259);
            }
            EXPECT_EQ(s.WaitForWorkerMessageBox(), message);
            s.AnswerWorkerMessageBox(ui::kIdOk);
        }
        WaitForPayloadReady();
        s.Advance(Ticks(201));
        EXPECT_TRUE(s.Ended());
    });
    if (c.menuShown) {
        ui.Then(IDD_SETUP_DIALOG, [this, &before](Screen& s) {
            EXPECT_EQ(s.Caption(), L"Ready");
            EXPECT_TRUE(machine.files.FileExists(PayloadFolder() + L"info"));
            ExpectNothingAddedOutsideTheWorkFolder(before);
            s.CloseBox();
        });
        menu.DoModal();
    } else {
        ExpectPreparationFails();
        ExpectNothingAddedOutsideTheWorkFolder(before);
        EXPECT_FALSE(machine.files.Exists(PayloadFolder() + L"info"));
    }
    EXPECT_TRUE(ui.AllStepsTaken());
}

INSTANTIATE_TEST_SUITE_P(Limits, PreparationPathLength,
                         ::testing::Values(PreparationLengthCase{"Archive258", false, 258, {}, true},
                                           PreparationLengthCase{"Archive259", false, 259, {}, true},
                                           PreparationLengthCase{"Archive260", false, 260, {L"Cannot open "}, false},
                                           PreparationLengthCase{"WorkFolder247", true, 247, {}, false},
                                           PreparationLengthCase{"WorkFolder248", true, 248, {}, false},
                                           PreparationLengthCase{"WorkFolder249", true, 249, {}, false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
