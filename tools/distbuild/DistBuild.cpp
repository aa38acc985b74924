#include "tools/distbuild/DistBuild.h"

#include "platform/PathRules.h"
#include "setup/Products.h"
#include "tools/distbuild/CatalogCheck.h"
#include "tools/distbuild/DriverCheck.h"
#include "tools/distbuild/HostMachine.h"
#include "tools/distbuild/LogoCheck.h"
#include "tools/distbuild/PayloadChecks.h"
#include "tools/distbuild/PayloadTree.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace distbuild {

namespace fs = std::filesystem;

namespace {

// A Windows program starts with the DOS header "MZ", whose field at 0x3C
// points at the PE signature.
bool IsPeFile(std::string_view bytes)
{
    if (bytes.size() < 0x40 || bytes.substr(0, 2) != "MZ") {
        return false;
    }
    std::uint32_t offset = 0;
    for (int i = 3; i >= 0; --i) {
        offset = (offset << 8) | static_cast<unsigned char>(bytes[0x3C + static_cast<std::size_t>(i)]);
    }
    return offset <= bytes.size() - 4 && bytes.substr(offset, 4) == std::string_view("PE\0\0", 4);
}

void CheckProgram(const fs::path& path, const std::string& shown, const char* what, Report& report)
{
    const auto bytes = ReadHostFile(path);
    if (!bytes) {
        report.Error(shown, 0, std::string("cannot be read (") + what + ")");
    } else if (!IsPeFile(*bytes)) {
        report.Error(shown, 0, std::string("not a Windows program (no MZ/PE header): ") + what);
    }
}

void CheckReadable(const fs::path& path, const char* what, Report& report)
{
    if (!path.empty() && !ReadHostFile(path)) {
        report.Error(path.string(), 0, std::string("cannot be read (") + what + ")");
    }
}

// Whether a file's name (its last level) is the uninstaller's, as Windows compares names.
bool IsUninstaller(std::wstring_view name) { return WindowsNameKey(name) == WindowsNameKey(kUninstaller); }

void CheckPayload(const Options& options, Report& report)
{
    const PayloadTree tree = PayloadTree::Scan(options.payload, options.payload.string(), report);
    CheckEntryNames(tree, report);
    CheckFileLists(tree, report);
    CheckLanguageFolders(tree, report);
    CheckDriver(tree, report);
    const PayloadItem* info = tree.Find(L"info");
    if (info == nullptr || info->folder) {
        report.Warning(tree.Shown("info"), 0,
                       "missing: the payload's catalog; after unpacking every text shows in English");
    } else {
        CheckCatalog(CatalogFile::Info, tree.HostPath(*info), tree.Shown(info->relative), report);
    }
    if (options.signing) {
        for (const PayloadItem& item : tree.Items()) {
            if (!item.folder && IsUninstaller(platform::PathLevels(item.name).back())) {
                CheckProgram(tree.HostPath(item), tree.Shown(item.relative), "it is signed with setup.exe", report);
            }
        }
    }
}

// ---- writing ---------------------------------------------------------------

class BuildFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A folder made for this run only (mode 0700), removed with all it holds.
class ScratchFolder {
public:
    explicit ScratchFolder(const fs::path& parent, const std::string& prefix)
    {
        std::string pattern = (parent / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw BuildFailure("cannot make a folder in " + parent.string() + ": " + std::strerror(errno));
        }
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        if (!m_path.empty()) {
            std::error_code ignored;
            fs::remove_all(m_path, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return m_path; }
    // The folder stays: it has been renamed into its place.
    void Keep() { m_path.clear(); }

private:
    fs::path m_path;
};

void WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        throw BuildFailure("cannot write " + path.string());
    }
}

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

// The payload's files and folders, copied for signing; the vendor's folder
// stays as it is.
void StagePayload(const fs::path& from, const fs::path& to)
{
    fs::create_directory(to);
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / item.path().lexically_relative(from);
        if (item.is_directory()) {
            fs::create_directory(target);
        } else {
            CopyFile(item.path(), target);
        }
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
    return !relative.empty() && *relative.begin() != "..";
}

std::optional<std::string> OutputProblem(const Options& options)
{
    std::error_code error;
    if (Inside(options.out, options.payload)) {
        return "OUT_DIR " + options.out.string() + " lies inside the payload folder " + options.payload.string();
    }
    if (fs::is_directory(options.payload, error) && Inside(options.payload, options.out)) {
        return "the payload folder " + options.payload.string() + " lies inside OUT_DIR " + options.out.string();
    }
    if (fs::exists(fs::symlink_status(options.out, error))) {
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

std::size_t Write(const Options& options, std::ostream& out)
{
    const long long time = UnixOfDosTime(options.dosTime);
    fs::path parent = options.out.parent_path();
    if (parent.empty()) {
        parent = ".";
    }
    fs::create_directories(parent);
    ScratchFolder folder(parent, "." + options.out.filename().string() + ".distbuild-");
    const fs::path& dist = folder.Path();
    fs::create_directory(dist / "data");
    CopyFile(options.setup, dist / "setup.exe");
    CopyFile(options.versionCatalog, dist / "version");
    if (!options.logo.empty()) {
        fs::create_directory(dist / "logo");
        CopyFile(options.logo, dist / "logo" / "logo.bmp");
    }

    fs::path packed = options.payload;
    std::optional<ScratchFolder> stage;
    if (options.signing) {
        const char* tmp = std::getenv("TMPDIR");
        stage.emplace(tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::path("/tmp"), "distbuild-sign-");
        packed = stage->Path() / "payload";
        StagePayload(options.payload, packed);
        const fs::path scratch = stage->Path() / "scratch";
        fs::create_directory(scratch);
        Sign(*options.signing, dist / "setup.exe", "setup.exe", scratch, out);
        for (const fs::path& uninstaller : Uninstallers(packed)) {
            Sign(*options.signing, uninstaller, uninstaller.lexically_relative(packed).generic_string(), scratch, out);
        }
    }

    std::vector<rarpack::Entry> entries = rarpack::CollectFolder(packed, "data");
    for (rarpack::Entry& entry : entries) {
        // Nothing of the host: the installs make every file normal anyway.
        entry.readOnly = false;
        entry.dosTime = options.dosTime;
    }
    WriteBytes(dist / "data" / "data.rar", rarpack::WriteArchive(entries, options.format));

    for (const char* name : {"setup.exe", "version", "logo/logo.bmp", "logo", "data/data.rar", "data"}) {
        if (fs::exists(dist / name)) {
            SetTime(dist / name, time);
        }
    }
    ::chmod(dist.c_str(), 0755); // mkdtemp made it private
    SetTime(dist, time);
    std::error_code error;
    if (fs::exists(fs::symlink_status(options.out, error))) {
        fs::remove_all(options.out);
    }
    fs::rename(dist, options.out);
    folder.Keep();
    return entries.size();
}

} // namespace

std::optional<std::uint32_t> DosTimeOfUnix(long long seconds)
{
    using namespace std::chrono;
    if (seconds < 315532800LL) { // 1980-01-01
        return std::nullopt;
    }
    const sys_days day{days{seconds / 86400}};
    const year_month_day date{day};
    const long long inDay = seconds % 86400;
    const int year = static_cast<int>(date.year());
    if (year > 2107) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(year - 1980) << 25 | static_cast<unsigned>(date.month()) << 21 |
           static_cast<unsigned>(date.day()) << 16 | static_cast<std::uint32_t>(inDay / 3600) << 11 |
           static_cast<std::uint32_t>(inDay % 3600 / 60) << 5 | static_cast<std::uint32_t>(inDay % 60 / 2);
}

long long UnixOfDosTime(std::uint32_t dosTime)
{
    using namespace std::chrono;
    const year_month_day date{year{1980 + static_cast<int>(dosTime >> 25)}, month{(dosTime >> 21) & 0x0F},
                              day{(dosTime >> 16) & 0x1F}};
    return sys_days{date}.time_since_epoch() / 1s + ((dosTime >> 11) & 0x1F) * 3600 + ((dosTime >> 5) & 0x3F) * 60 +
           (dosTime & 0x1F) * 2;
}

Report CheckInputs(const Options& options)
{
    HostMachineScope machine;
    Report report;
    CheckProgram(options.setup, options.setup.string(), "the setup program", report);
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
    CheckPayload(options, report);
    return report;
}

int BuildDistribution(const Options& options, std::ostream& out, std::ostream& err)
{
    if (!options.checkOnly) {
        if (const auto problem = OutputProblem(options)) {
            err << "distbuild: " << *problem << '\n';
            return kExitUsage;
        }
    }
    const Report report = CheckInputs(options);
    Print(report, err);
    const std::size_t errors = report.Count(Severity::Error);
    const std::size_t warnings = report.Count(Severity::Warning);
    if (errors + warnings > 0) {
        err << "distbuild: " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
            << (warnings == 1 ? " warning" : " warnings") << '\n';
    }
    if (errors > 0 || (options.warningsAreErrors && warnings > 0)) {
        err << "distbuild: nothing written\n";
        return kExitPayloadProblems;
    }
    if (options.checkOnly) {
        return kExitOk;
    }
    try {
        const std::size_t entries = Write(options, out);
        out << "distbuild: wrote " << options.out.string() << " (data/data.rar: " << entries << " entries, "
            << (options.format == rarpack::Format::Rar4   ? "RAR 4"
                : options.format == rarpack::Format::Rar5 ? "RAR 5"
                                                          : "RAR 5, solid, compressed")
            << ")\n";
        return kExitOk;
    } catch (const std::exception& failure) {
        err << "distbuild: " << failure.what() << '\n';
        return kExitBuildFailed;
    }
}

} // namespace distbuild
