// The files beside setup.exe against the record the distribution builder put
// into the signed program: the payload archive, the "version" catalog and the
// logo are each read from the one handle they were checked on. Another
// process of the user may change the distribution folder (a download folder,
// a share, a USB stick) before setup reads a file, or between its check and
// any later opening by name; what does not match is never used.

#include "setup/DistributionRecord.h"
#include "setup/LanguageDialog.h"
#include "setup/MainMenuDialog.h"
#include "support/PayloadWorld.h"

#include <cwctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::PayloadWorld;
using testing_support::Screen;
using ui::headless::kMessageBox;

constexpr std::wstring_view kVersionCatalog = L"[Portuguese]\nSetup=Instalação\nNext=Seguinte >\n";
constexpr std::wstring_view kOtherCatalog = L"[Portuguese]\nSetup=Instale isto\nNext=Clique >\n";

// Another payload archive, as someone else would make it: a program of
// theirs where the recorder belongs.
std::string ForeignArchive()
{
    return rarpack::WriteArchive({testing_support::File("data/dvr/dvr.exe", "someone else's program"),
                                  testing_support::File("data/info", "[version]\n")},
                                 rarpack::Format::Rar5);
}

class DistributionCheck : public PayloadWorld {
protected:
    std::wstring Beside(std::wstring_view name) const { return std::wstring(kSetupFolder) + std::wstring(name); }
    std::wstring ArchivePath() const { return Beside(L"data\\data.rar"); }
    std::wstring VersionPath() const { return Beside(L"version"); }
    std::wstring LogoPath() const { return Beside(L"logo\\logo.bmp"); }

    // The record distbuild writes into setup.exe, of the files beside the
    // program now.
    void RecordDistribution()
    {
        DistributionRecord record;
        for (const DistributionFile file :
             {DistributionFile::Archive, DistributionFile::VersionCatalog, DistributionFile::Logo}) {
            if (const auto bytes = machine.files.Contents(Beside(DistributionFileName(file)))) {
                record.Of(file) = {true, bytes->size(), platform::Sha256Of(*bytes)};
            }
        }
        machine.system.resources[IDR_DISTRIBUTION_RECORD] = SerializeDistributionRecord(record);
    }

    // Nothing at all below the work folder.
    void ExpectNothingUnpacked()
    {
        std::wstring below;
        for (const wchar_t c : WorkFolder()) {
            below.push_back(static_cast<wchar_t>(std::towlower(c)));
        }
        for (const std::wstring& path : machine.files.AllPaths()) {
            EXPECT_NE(path.compare(0, below.size(), below), 0) << "unpacked: " << Narrow(path);
        }
    }

    int RunMenuUntilExit() { return RunUntilExit(menu); }

    CSetupDlg menu;
};

// ---------------------------------------------------------------------------
// The payload archive

struct ArchiveChange {
    const char* name;
    std::function<std::string(const std::string& genuine)> change;
};

class ChangedArchive : public DistributionCheck, public ::testing::WithParamInterface<ArchiveChange> {};

TEST_P(ChangedArchive, IsNotUnpackedAndEndsTheProgram)
{
    AddInfo(L"[version]\n");
    AddPayloadFile("dvr/dvr.exe", "the vendor's recorder");
    ShipPayload();
    RecordDistribution();
    // While the language dialog is up, another process puts its archive there.
    const std::string genuine = *machine.files.Contents(ArchivePath());
    ASSERT_TRUE(machine.files.IntruderReplace(ArchivePath(), GetParam().change(genuine)));

    ExtractionRunsAfterWorkerMessage(ArchivePath() + L" is not the archive this setup program was made with.");
    ExpectPreparationFailsBefore(menu);
    ExpectNothingUnpacked();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedArchive,
    ::testing::Values(ArchiveChange{"another_archive", [](const std::string&) { return ForeignArchive(); }},
                      ArchiveChange{"one_byte_changed",
                                    [](const std::string& genuine) {
                                        std::string changed = genuine;
                                        changed[changed.size() / 2] ^= 0x20;
                                        return changed;
                                    }},
                      ArchiveChange{"cut_after_its_first_entry",
                                    [](const std::string& genuine) { return genuine.substr(0, genuine.size() - 7); }},
                      ArchiveChange{"with_an_entry_more",
                                    [](const std::string& genuine) { return genuine + ForeignArchive(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DistributionCheck, TheArchiveIsUnpackedFromTheHandleItWasCheckedOn)
{
    AddInfo(L"[version]\n");
    AddPayloadFile("dvr/dvr.exe", "the vendor's recorder");
    ShipPayload();
    RecordDistribution();
    // Once setup has opened the archive, another process tries to swap it: a
    // check and a later opening by name would meet two different files.
    bool swapped = false;
    machine.files.AfterOpened(ArchivePath(),
                              [&] { swapped = machine.files.IntruderReplace(ArchivePath(), ForeignArchive()); });
    ExtractionRuns();
    ui.Then(IDD_SETUP_DIALOG, [this](Screen& s) {
        EXPECT_EQ(machine.files.Contents(PayloadFolder() + L"dvr\\dvr.exe"), "the vendor's recorder");
        s.CloseBox();
    });
    menu.DoModal();
    EXPECT_FALSE(swapped) << "the archive is held while setup reads it";
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(DistributionCheck, WithoutARecordTheArchiveIsUnpackedAsItIs)
{
    AddInfo(L"[version]\n");
    ShipPayload();
    ASSERT_TRUE(machine.files.IntruderReplace(ArchivePath(), ForeignArchive()));
    ExtractionRuns();
    ui.Then(IDD_SETUP_DIALOG, [this](Screen& s) {
        EXPECT_EQ(machine.files.Contents(PayloadFolder() + L"dvr\\dvr.exe"), "someone else's program");
        s.CloseBox();
    });
    menu.DoModal();
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(DistributionCheck, AMissingArchiveCannotBeOpened)
{
    AddInfo(L"[version]\n");
    ShipPayload();
    RecordDistribution();
    ASSERT_TRUE(machine.files.Delete(ArchivePath()));
    ExtractionRunsAfterWorkerMessage(L"Cannot open " + ArchivePath() + L".");
    ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    EXPECT_EQ(RunMenuUntilExit(), -1);
}

// ---------------------------------------------------------------------------
// The "version" catalog

class VersionCheck : public DistributionCheck {
protected:
    VersionCheck() { machine.system.languageId = 2070; } // Portuguese preselected

    static std::wstring CaptionAfterRelabelling(Screen& s)
    {
        s.Select(IDC_LANGUAGE, 0);
        s.Select(IDC_LANGUAGE, 1);
        return s.Caption();
    }
};

TEST_F(VersionCheck, ACatalogThatDoesNotMatchIsReadAsAbsent)
{
    WriteUtf16Catalog(VersionPath(), kVersionCatalog);
    RecordDistribution();
    ASSERT_TRUE(machine.files.IntruderReplace(VersionPath(), Utf16Catalog(kOtherCatalog)));
    ui.Then(IDD_LANGUAGE, [](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Setup");
        EXPECT_EQ(s.Text(IDC_NEXT), L"Next >");
        EXPECT_EQ(CaptionAfterRelabelling(s), L"Setup");
        s.CloseBox();
    });
    CLanguageDlg dlg;
    dlg.DoModal();
    EXPECT_TRUE(ui.AllStepsTaken());
}

struct VersionRun {
    const char* name;
    bool recorded;
};

class VersionSwappedLater : public VersionCheck, public ::testing::WithParamInterface<VersionRun> {};

TEST_P(VersionSwappedLater, IsNeverRead)
{
    WriteUtf16Catalog(VersionPath(), kVersionCatalog);
    if (GetParam().recorded) {
        RecordDistribution();
    }
    // Right after setup first read the catalog, someone else changes it; every
    // later label still comes from what was read (and checked) then.
    machine.files.AfterOpened(VersionPath(),
                              [this] { machine.files.IntruderReplace(VersionPath(), Utf16Catalog(kOtherCatalog)); });
    ui.Then(IDD_LANGUAGE, [](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Instalação");
        EXPECT_EQ(CaptionAfterRelabelling(s), L"Instalação");
        EXPECT_EQ(s.Text(IDC_NEXT), L"Seguinte >");
        s.CloseBox();
    });
    CLanguageDlg dlg;
    dlg.DoModal();
    EXPECT_TRUE(ui.AllStepsTaken());
}

INSTANTIATE_TEST_SUITE_P(Records, VersionSwappedLater,
                         ::testing::Values(VersionRun{"recorded", true}, VersionRun{"without_a_record", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The logo

class LogoCheck : public DistributionCheck {
protected:
    LogoCheck()
    {
        AddInfo(L"[version]\n");
        AddFolderEntry("Setup");
        AddFolderEntry("Setup/dvr");
        AddFolderEntry("Setup/dvr/bmp");
        AddFolderEntry("Setup/lumaris");
    }

    // Runs the menu once the payload is unpacked and returns what each of the
    // two copies holds (nothing for a copy that was not made).
    std::vector<std::optional<std::string>> LogoCopies()
    {
        std::vector<std::optional<std::string>> copies;
        ExtractionRuns();
        ui.Then(IDD_SETUP_DIALOG, [&](Screen& s) {
            for (const wchar_t* copy : {L"Setup\\dvr\\bmp\\logo.bmp", L"Setup\\lumaris\\logo.bmp"}) {
                copies.push_back(machine.files.Contents(WorkFolder() + copy));
            }
            s.CloseBox();
        });
        menu.DoModal();
        EXPECT_TRUE(ui.AllStepsTaken());
        return copies;
    }

    using Copies = std::vector<std::optional<std::string>>;
};

TEST_F(LogoCheck, ALogoThatDoesNotMatchIsNotCopied)
{
    machine.files.AddFile(LogoPath(), "BM the vendor's logo");
    ShipPayload();
    RecordDistribution();
    ASSERT_TRUE(machine.files.IntruderReplace(LogoPath(), "BM someone else's picture"));
    EXPECT_EQ(LogoCopies(), (Copies{std::nullopt, std::nullopt}));
    EXPECT_TRUE(ui.MessageBoxes().empty()) << "the logo is optional: nothing to report";
}

TEST_F(LogoCheck, ALogoTheDistributionDidNotHaveIsNotCopied)
{
    ShipPayload();
    RecordDistribution();
    machine.files.AddFile(LogoPath(), "BM someone else's picture");
    EXPECT_EQ(LogoCopies(), (Copies{std::nullopt, std::nullopt}));
}

TEST_F(LogoCheck, BothCopiesAreTheBytesThatWereChecked)
{
    machine.files.AddFile(LogoPath(), "BM the vendor's logo");
    ShipPayload();
    RecordDistribution();
    machine.files.AfterOpened(LogoPath(),
                              [this] { machine.files.IntruderReplace(LogoPath(), "BM someone else's picture"); });
    EXPECT_EQ(LogoCopies(), (Copies{"BM the vendor's logo", "BM the vendor's logo"}));
}

} // namespace
