/*
 * Checks the inputs of a distribution and, when no error stands against them, writes it.
 * BuildDistribution first tests OUT_DIR, then Prepare settles where the payload lies (the given
 * folder, a staged copy or an unpacked archive), CheckPrepared gathers the findings into one
 * Report, and Write builds the result in a scratch folder that takes OUT_DIR's place at the end.
 * PreparedPayload carries the root and its scratch folder through these steps, so it has to
 * outlive them. Problems of the inputs are findings in the Report, while failures in staging or
 * writing are exceptions. CheckInputs runs the checks alone.
 */
#include "tools/distbuild/DistBuild.h"

#include "platform/PathRules.h"
#include "setup/Products.h"
#include "tools/distbuild/CatalogCheck.h"
#include "tools/distbuild/DriverCheck.h"
#include "tools/distbuild/HostMachine.h"
#include "tools/distbuild/LogoCheck.h"
#include "tools/distbuild/PayloadChecks.h"
#include "tools/distbuild/PayloadTree.h"
#include "tools/distbuild/ArchiveInput.h"
#include "tools/distbuild/ProgramRecord.h"
#include "tools/distbuild/Progress.h"
#include "tools/distbuild/ScratchFolder.h"
#include "tools/distbuild/StagedPayload.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace distbuild {

namespace fs = std::filesystem;

namespace {

// A program of the distribution: a Windows program (the DOS header "MZ",
// whose field at 0x3C points at the PE signature) for the processor asked.
// Windows refuses to start a PE32+ program on 32-bit Windows, and a 32-bit
// setup program cannot install the card's driver on 64-bit Windows.
void CheckProgramBytes(std::string_view bytes, const std::string& shown, const char* what, WindowsArch arch,
                       Report& report)
{
    const std::optional<std::uint16_t> machine = PeMachine(bytes);
    if (!machine) {
        report.Error(shown, 0, std::string("not a Windows program (no MZ/PE header): ") + what);
    } else if (*machine != PeMachineOf(arch)) {
        report.Error(shown, 0,
                     std::string("a program for ") + PeMachineName(*machine) + ", not for " +
                         PeMachineName(PeMachineOf(arch)) + " as --arch " + std::string(ArchName(arch)) +
                         " asks: " + what);
    }
}

void CheckProgram(const fs::path& path, const std::string& shown, const char* what, WindowsArch arch, Report& report)
{
    const auto bytes = ReadHostFile(path);
    if (!bytes) {
        report.Error(shown, 0, std::string("cannot be read (") + what + ")");
    } else {
        CheckProgramBytes(*bytes, shown, what, arch, report);
    }
}

void CheckReadable(const fs::path& path, const char* what, Report& report)
{
    // An empty path is an option that was not given, so CheckPrepared can pass all four signing
    // files without asking which are set.
    if (!path.empty() && !ReadHostFile(path)) {
        report.Error(path.string(), 0, std::string("cannot be read (") + what + ")");
    }
}

// Whether a file's name (its last level) is the uninstaller's, as Windows compares names.
bool IsUninstaller(std::wstring_view name) { return WindowsNameKey(name) == WindowsNameKey(kUninstaller); }

// Where the payload lies that is checked and packed: the vendor's folder, a
// staged copy of it (the built uninstaller put in), or what the vendor's own
// archive holds.
struct PreparedPayload {
    fs::path root;       // empty: there is none to check (the archive was refused)
    std::string shown;   // how messages name the root
    bool staged = false; // root is a copy the build may change
    // Filled when the payload is unpacked or copied; root, unless empty, then points below its
    // path, so the two belong together.
    std::optional<ScratchFolder> scratch;
};

// Fills in the payload for one of three cases: an archive is unpacked, a payload with
// --uninstaller is copied and changed, and a plain payload folder is used where it lies.
void Prepare(const Options& options, PreparedPayload& prepared, Progress& progress, Report& report)
{
    if (!options.archive.empty()) {
        prepared.scratch.emplace(TemporaryFolder(), "distbuild-archive-");
        const std::string shown = options.archive.string();
        // Only a successful unpacking sets root; otherwise it stays empty and CheckPayload has
        // nothing to do. It points at "data", the top folder the payload is packed below, so paths
        // in the tree match those of a payload folder.
        if (UnpackArchive(options.archive, prepared.scratch->Path(), shown, progress, report)) {
            prepared.root = prepared.scratch->Path() / "data";
            prepared.shown = shown + "/data";
        }
        return;
    }
    prepared.root = options.payload;
    prepared.shown = options.payload.string();
    if (options.uninstaller.empty()) {
        return;
    }
    CheckProgram(options.uninstaller, options.uninstaller.string(), "the uninstaller (--uninstaller)", options.arch,
                 report);
    std::error_code error;
    // Nothing is copied once the uninstaller has failed its check or the payload is no folder.
    // root still names the vendor's folder, so the payload is checked all the same and both kinds
    // of problem show in one run.
    if (report.HasErrors() || !fs::is_directory(options.payload, error)) {
        return; // the payload's own check says what is wrong with it
    }
    progress.Step("staging the payload");
    prepared.scratch.emplace(TemporaryFolder(), "distbuild-stage-");
    prepared.root = prepared.scratch->Path() / "payload";
    // The copy has to come first: PlaceUninstaller is given the copy's root, and the vendor's
    // folder stays as it was.
    StagePayload(options.payload, prepared.root);
    PlaceUninstaller(options.uninstaller, prepared.root);
    // Tells Write that it may sign in this copy and needs no second one.
    prepared.staged = true;
}

// RAR 4 keeps a file's size in 31 bits: the packer refuses a file of 2 GiB or
// more, so the check does, before anything is packed.
void CheckSizes(const Options& options, const PayloadTree& tree, Report& report)
{
    // Only RAR 4 has the limit, and an archive made elsewhere is copied as it is, so neither other
    // case needs the test.
    if (options.format != rarpack::Format::Rar4 || !options.archive.empty()) {
        return;
    }
    for (const PayloadItem& item : tree.Items()) {
        std::error_code error;
        // On failure file_size returns the largest value of its type, so `error` must be looked at
        // before the size, or such a file would be reported as too big. 0x7FFFFFFF is 2147483647:
        // that size still passes and 2147483648 does not.
        const auto size = item.folder ? 0 : fs::file_size(tree.HostPath(item), error);
        if (!error && size > 0x7FFFFFFFu) {
            report.Error(tree.Shown(item.relative), 0,
                         std::to_string(size) +
                             " bytes: RAR 4 holds no file of 2 GiB or more; build RAR 5 (--rar5), which has no "
                             "such limit");
        }
    }
}

void CheckPayload(const Options& options, const PreparedPayload& prepared, Report& report)
{
    if (prepared.root.empty()) {
        return;
    }
    const PayloadTree tree = PayloadTree::Scan(prepared.root, prepared.shown, report);
    CheckEntryNames(tree, report);
    CheckSizes(options, tree, report);
    CheckFileLists(tree, options.listCodePage, report);
    CheckLanguageFolders(tree, report);
    CheckDriver(tree, options.arch, report);
    const PayloadItem* info = tree.Find(L"info");
    if (info == nullptr || info->folder) {
        report.Warning(Warning::CatalogMissing, tree.Shown("info"), 0,
                       "missing: the payload's catalog; after unpacking every text shows in English");
    } else {
        CheckCatalog(CatalogFile::Info, tree.HostPath(*info), tree.Shown(info->relative), report);
    }
    // An uninstaller is signed with setup.exe, so it must then be a program;
    // a program, it must start on the Windows the distribution is for. Those
    // inside a vendor's own archive are the vendor's to sign.
    for (const PayloadItem& item : tree.Items()) {
        if (item.folder || !IsUninstaller(platform::PathLevels(item.name).back())) {
            continue;
        }
        // With signing, an unreadable file or one that is no program is an error. Without it, such
        // a file draws no finding here, and only a program for another processor does.
        if (options.signing && options.archive.empty()) {
            CheckProgram(tree.HostPath(item), tree.Shown(item.relative), "it is signed with setup.exe", options.arch,
                         report);
        } else if (const auto bytes = ReadHostFile(tree.HostPath(item)); bytes && PeMachine(*bytes)) {
            CheckProgramBytes(*bytes, tree.Shown(item.relative), "the uninstaller of the distribution", options.arch,
                              report);
        }
    }
}

// Takes the report that Prepare may have written to and returns it complete. A finding does not
// stop the checks after it, so one run can show problems of several inputs.
Report CheckPrepared(const Options& options, const PreparedPayload& prepared, Report report)
{
    CheckProgram(options.setup, options.setup.string(), "the setup program", options.arch, report);
    if (const auto setup = ReadHostFile(options.setup)) {
        CheckRecordSlot(*setup, options.setup.string(), report);
    }
    if (!ReadHostFile(options.versionCatalog)) {
        report.Error(options.versionCatalog.string(), 0, "cannot be read (the catalog \"version\")");
    } else {
        CheckCatalog(CatalogFile::Version, options.versionCatalog, options.versionCatalog.string(), report);
    }
    if (!options.logo.empty()) {
        if (const auto logo = ReadHostFile(options.logo)) {
            CheckLogo(*logo, options.logo.string(), report);
        } else {
            report.Error(options.logo.string(), 0, "cannot be read (the logo)");
        }
    }
    if (options.signing) {
        CheckReadable(options.signing->pkcs12, "the signing certificate", report);
        CheckReadable(options.signing->certificate, "the signing certificate", report);
        CheckReadable(options.signing->key, "the signing key", report);
        CheckReadable(options.signing->passwordFile, "the password of the signing key", report);
    }
    CheckPayload(options, prepared, report);
    // After the last check, so that it reaches all the findings, and before BuildDistribution
    // counts: a silenced warning then does not stop a build under --warnings-are-errors.
    report.Silence(options.silenced);
    report.Sort();
    return report;
}

// ---- writing ---------------------------------------------------------------

void WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Tested after close, because buffered bytes may be written only then and a full disk may show
    // no earlier.
    if (!file) {
        throw BuildFailure("cannot write " + path.string());
    }
}

// Copies the content alone: the new file gets a fresh mode and time, not those of the source.
void CopyFile(const fs::path& from, const fs::path& to)
{
    const auto bytes = ReadHostFile(from);
    if (!bytes) {
        throw BuildFailure("cannot read " + from.string());
    }
    WriteBytes(to, *bytes);
}

void SetTime(const fs::path& path, long long seconds)
{
    const struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        throw BuildFailure("cannot set the time of " + path.string() + ": " + std::strerror(errno));
    }
}

std::vector<fs::path> Uninstallers(const fs::path& root)
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
        if (item.is_regular_file() && IsUninstaller(HostWide(item.path().filename()))) {
            found.push_back(item.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the signing and its messages follow
    // the same order each time.
    std::sort(found.begin(), found.end());
    return found;
}

// `shown` names the file as the vendor knows it (setup.exe, dvr/uninstall.exe).
void Sign(const SigningOptions& signing, const fs::path& file, const std::string& shown, const fs::path& scratch,
          std::ostream& out)
{
    if (auto problem = SignFile(signing, file, scratch)) {
        throw BuildFailure("signing " + shown + ": " + *problem);
    }
    out << "distbuild: signed " << shown << '\n';
}

// What a distribution folder holds; an existing OUT_DIR holding anything else
// is not replaced.
bool HoldsOnlyADistribution(const fs::path& folder)
{
    // Paths relative to the folder, with forward slashes. Any other name, such as "data/old.rar",
    // ends the test, while an absent one does not: an empty folder or half a distribution may be
    // replaced.
    static const std::set<std::string> kLayout = {"setup.exe",     "version", "logo",
                                                  "logo/logo.bmp", "data",    "data/data.rar"};
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder)) {
        if (kLayout.count(item.path().lexically_relative(folder).generic_string()) == 0) {
            return false;
        }
    }
    return true;
}

bool Inside(const fs::path& path, const fs::path& folder)
{
    const fs::path relative = fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(folder));
    // Looks at the first element alone: /p/out against /p gives "out", inside; /q against /p gives
    // "../q", outside. The folder itself gives "." and counts as inside. An empty result means
    // that no relative path exists.
    return !relative.empty() && *relative.begin() != "..";
}

std::optional<std::string> OutputProblem(const Options& options)
{
    std::error_code error;
    if (Inside(options.out, options.payload)) {
        return "OUT_DIR " + options.out.string() + " lies inside the payload folder " + options.payload.string();
    }
    // The other way round matters as much: Write removes an existing OUT_DIR with all it holds,
    // and the payload would go with it.
    if (fs::is_directory(options.payload, error) && Inside(options.payload, options.out)) {
        return "the payload folder " + options.payload.string() + " lies inside OUT_DIR " + options.out.string();
    }
    if (fs::exists(fs::symlink_status(options.out, error))) {
        // symlink_status looks at the link itself, so an OUT_DIR that is a link to a folder is
        // refused as no folder.
        if (!fs::is_directory(fs::symlink_status(options.out, error))) {
            return "OUT_DIR " + options.out.string() + " exists and is not a folder";
        }
        if (!HoldsOnlyADistribution(options.out)) {
            return "OUT_DIR " + options.out.string() +
                   " holds files that are no part of a distribution: not replacing it (empty it or name another)";
        }
    }
    return std::nullopt;
}

// The archive's bytes into `path`, a piece at a time so that the progress
// line moves.
void WriteArchiveFile(const fs::path& path, std::string_view bytes, Progress& progress)
{
    // 8388608 bytes: an archive of 20000000 bytes is written in two full pieces and a last one of
    // 3222784. A failed write ends the loop early, and the test after close reports it.
    constexpr std::size_t kPiece = 8 << 20;
    progress.Step("writing data/data.rar", 0, bytes.size());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (std::size_t at = 0; at < bytes.size() && file; at += kPiece) {
        const std::size_t length = std::min(kPiece, bytes.size() - at);
        file.write(bytes.data() + at, static_cast<std::streamsize>(length));
        progress.Advance(at + length);
    }
    file.close();
    if (!file) {
        throw BuildFailure("cannot write " + path.string());
    }
}

// The size of the files below `root`, for the progress line.
std::uint64_t PayloadBytes(const fs::path& root)
{
    std::uint64_t total = 0;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
        if (item.is_regular_file()) {
            total += item.file_size();
        }
    }
    return total;
}

// Writes the distribution; returns what data/data.rar holds, for the last line.
std::string Write(const Options& options, PreparedPayload& prepared, Progress& progress, std::ostream& out)
{
    // Taken back from dosTime, so the files carry the same even second as the archive's entries.
    const long long time = UnixOfDosTime(options.dosTime);
    fs::path parent = options.out.parent_path();
    if (parent.empty()) {
        parent = ".";
    }
    fs::create_directories(parent);
    // Beside OUT_DIR and not in the temporary folder, because the rename at the end works only
    // within one file system. For "dist" its name starts with ".dist.distbuild-".
    ScratchFolder folder(parent, "." + options.out.filename().string() + ".distbuild-");
    const fs::path& dist = folder.Path();
    fs::create_directory(dist / "data");
    CopyFile(options.setup, dist / "setup.exe");
    CopyFile(options.versionCatalog, dist / "version");
    if (!options.logo.empty()) {
        fs::create_directory(dist / "logo");
        CopyFile(options.logo, dist / "logo" / "logo.bmp");
    }

    const bool ownArchive = !options.archive.empty();
    // Signing changes the uninstallers, so it needs a copy. If Prepare has already staged one for
    // --uninstaller, that one is used; a vendor's archive is left alone.
    if (options.signing && !ownArchive && !prepared.staged) {
        progress.Step("staging the payload");
        prepared.scratch.emplace(TemporaryFolder(), "distbuild-sign-");
        prepared.root = prepared.scratch->Path() / "payload";
        StagePayload(options.payload, prepared.root);
        prepared.staged = true;
    }
    std::optional<ScratchFolder> signingScratch;
    if (options.signing) {
        signingScratch.emplace(TemporaryFolder(), "distbuild-sign-");
        progress.Step("signing");
        // The uninstallers have to be signed before the payload is packed, or data.rar would hold
        // them unsigned.
        if (!ownArchive) {
            for (const fs::path& uninstaller : Uninstallers(prepared.root)) {
                Sign(*options.signing, uninstaller, uninstaller.lexically_relative(prepared.root).generic_string(),
                     signingScratch->Path(), out);
            }
        }
    }

    std::string holds;
    if (ownArchive) {
        progress.Step("copying " + options.archive.string());
        CopyFile(options.archive, dist / "data" / "data.rar");
        holds = options.archive.string() + " unchanged";
    } else {
        // The packer reads the files whole: the line names how much, not how far.
        progress.Step("reading the payload (" + std::to_string(PayloadBytes(prepared.root) / 1000000) + " MB)");
        std::vector<rarpack::Entry> entries = rarpack::CollectFolder(prepared.root, "data");
        for (rarpack::Entry& entry : entries) {
            // Nothing of the host: the installs make every file normal anyway.
            entry.readOnly = false;
            entry.dosTime = options.dosTime;
        }
        progress.Step("packing data/data.rar");
        const std::string archive = rarpack::WriteArchive(entries, options.format);
        WriteArchiveFile(dist / "data" / "data.rar", archive, progress);
        holds = std::to_string(entries.size()) + " entries, " +
                (options.format == rarpack::Format::Rar4   ? "RAR 4"
                 : options.format == rarpack::Format::Rar5 ? "RAR 5"
                                                           : "RAR 5, solid, compressed");
    }

    // setup.exe carries the record of the files beside it before it is
    // signed, so that its signature covers them too.
    if (const auto problem = RecordDistribution(dist)) {
        throw BuildFailure(*problem);
    }
    if (options.signing) {
        Sign(*options.signing, dist / "setup.exe", "setup.exe", signingScratch->Path(), out);
    }

    // The times come after recording and signing, which change setup.exe. Folders get theirs too,
    // since creating files in them has moved it; a build without a logo skips the two logo names.
    for (const char* name : {"setup.exe", "version", "logo/logo.bmp", "logo", "data/data.rar", "data"}) {
        if (fs::exists(dist / name)) {
            SetTime(dist / name, time);
        }
    }
    ::chmod(dist.c_str(), 0755); // mkdtemp made it private
    SetTime(dist, time);
    std::error_code error;
    // The old distribution goes only now, when the new one is complete, so a failure in an earlier
    // step leaves it as it was.
    if (fs::exists(fs::symlink_status(options.out, error))) {
        fs::remove_all(options.out);
    }
    fs::rename(dist, options.out);
    folder.Keep();
    return holds;
}

} // namespace

// Packs a time into the 32-bit DOS form: from the top, 7 bits for the year since 1980, 4 for the
// month, 5 for the day, 5 for the hour, 6 for the minute and 5 for half the seconds. 2025-04-14
// 11:32:00 gives 45, 4, 14, 11, 32 and 0, which is 0x5A8E5C00. Halving the seconds rounds the time
// down to an even one.
std::optional<std::uint32_t> DosTimeOfUnix(long long seconds)
{
    using namespace std::chrono;
    // This also keeps out negative numbers, for which the division and remainder below would round
    // towards zero and give the wrong day.
    if (seconds < 315532800LL) { // 1980-01-01
        return std::nullopt;
    }
    const sys_days day{days{seconds / 86400}};
    const year_month_day date{day};
    const long long inDay = seconds % 86400;
    const int year = static_cast<int>(date.year());
    // Seven bits hold 0 to 127, and 1980 + 127 is 2107.
    if (year > 2107) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(year - 1980) << 25 | static_cast<unsigned>(date.month()) << 21 |
           static_cast<unsigned>(date.day()) << 16 | static_cast<std::uint32_t>(inDay / 3600) << 11 |
           static_cast<std::uint32_t>(inDay % 3600 / 60) << 5 | static_cast<std::uint32_t>(inDay % 60 / 2);
}

// The reverse of DosTimeOfUnix, field by field; an odd second is lost on the way, so 59 comes back
// as 58. The fields are not checked: the value has to hold a real date, as DosTimeOfUnix makes it.
long long UnixOfDosTime(std::uint32_t dosTime)
{
    using namespace std::chrono;
    const year_month_day date{year{1980 + static_cast<int>(dosTime >> 25)}, month{(dosTime >> 21) & 0x0F},
                              day{(dosTime >> 16) & 0x1F}};
    return sys_days{date}.time_since_epoch() / 1s + ((dosTime >> 11) & 0x1F) * 3600 + ((dosTime >> 5) & 0x3F) * 60 +
           (dosTime & 0x1F) * 2;
}

// Runs the checks of BuildDistribution without progress or output, and leaves the printing and the
// exit code to the caller. An exception becomes an error in the report it returns.
Report CheckInputs(const Options& options)
{
    HostMachineScope machine;
    Progress quiet(std::cerr, false);
    Report report;
    try {
        PreparedPayload prepared;
        Prepare(options, prepared, quiet, report);
        return CheckPrepared(options, prepared, std::move(report));
    } catch (const std::exception& failure) {
        report.Error(options.payload.string(), 0, std::string("cannot be read: ") + failure.what());
        return report;
    }
}

int BuildDistribution(const Options& options, std::ostream& out, std::ostream& err)
{
    // Tested before the payload is read, as a wrong OUT_DIR needs no check of the inputs; --check
    // writes nothing and so does not ask.
    if (!options.checkOnly) {
        if (const auto problem = OutputProblem(options)) {
            err << "distbuild: " << *problem << '\n';
            return kExitUsage;
        }
    }
    Progress progress(err, options.progress);
    // Declared outside the block below because Write packs from its root and signs in its copy.
    PreparedPayload prepared;
    Report report;
    {
        HostMachineScope machine;
        try {
            Prepare(options, prepared, progress, report);
        } catch (const std::exception& failure) {
            progress.End();
            err << "distbuild: " << failure.what() << '\n';
            return kExitBuildFailed;
        }
        progress.Step("checking the payload");
        report = CheckPrepared(options, prepared, std::move(report));
    }
    progress.End();
    Print(report, err);
    const std::size_t errors = report.Count(Severity::Error);
    const std::size_t warnings = report.Count(Severity::Warning);
    if (errors + warnings > 0) {
        err << "distbuild: " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
            << (warnings == 1 ? " warning" : " warnings") << '\n';
    }
    // Notes are in neither count, so they are printed but stop nothing.
    if (errors > 0 || (options.warningsAreErrors && warnings > 0)) {
        err << "distbuild: nothing written\n";
        return kExitPayloadProblems;
    }
    if (!options.archive.empty() && options.signing) {
        err << "distbuild: " << options.archive.string()
            << " goes out unchanged: the uninstallers inside it are signed as they are, not by distbuild\n";
    }
    if (options.checkOnly) {
        return kExitOk;
    }
    Progress writing(err, options.progress);
    try {
        const std::string holds = Write(options, prepared, writing, out);
        writing.End();
        out << "distbuild: wrote " << options.out.string() << " (data/data.rar: " << holds << ")\n";
        return kExitOk;
    } catch (const std::exception& failure) {
        writing.End();
        err << "distbuild: " << failure.what() << '\n';
        return kExitBuildFailed;
    }
}

} // namespace distbuild
