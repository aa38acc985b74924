#include "tools/distbuild/DriverCheck.h"

#include "platform/TextEncoding.h"
#include "setup/CardDriver.h"
#include "tools/distbuild/InfFile.h"

#include <optional>
#include <string>

namespace distbuild {

namespace {

using platform::WideToUtf8;

constexpr std::wstring_view kInfPath = L"driver\\VID1204.inf";
constexpr std::wstring_view kDriverFolder = L"driver";

bool IsGuid(std::wstring_view text)
{
    if (text.size() != 38 || text.front() != L'{' || text.back() != L'}') {
        return false;
    }
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        const bool hex = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
        if (dash ? c != L'-' : !hex) {
            return false;
        }
    }
    return true;
}

// The platform of a models section's decoration: the text before the first
// dot ("NTamd64" of "NTamd64.6.1", "NT" of "NT.6.1").
std::wstring_view DecorationPlatform(std::wstring_view decoration)
{
    return decoration.substr(0, decoration.find(L'.'));
}

// Whether Windows on `arch` takes a decorated models section: 64-bit Windows
// only one for NTamd64; 32-bit Windows one for NTx86, or one that names no
// processor ("NT", "NT.6.1").
bool ReadsDecoration(WindowsArch arch, std::wstring_view decoration)
{
    const std::wstring_view platform = DecorationPlatform(decoration);
    if (arch == WindowsArch::X64) {
        return SameInfName(platform, L"NTamd64");
    }
    return SameInfName(platform, L"NTx86") || SameInfName(platform, L"NT");
}

struct ModelsHit {
    bool found = false; // in any models section [Manufacturer] names
    bool read = false;  // in one that Windows on the distribution's processor reads
};

// Looks for the card's id among the hardware and compatible ids of every
// models section [Manufacturer] names. Of each manufacturer's sections,
// Windows reads the decorated ones for its processor, and only when none is
// named the undecorated one, which 64-bit Windows never reads.
ModelsHit FindHardwareId(const InfFile& inf, const InfSection& manufacturer, WindowsArch arch)
{
    ModelsHit hit;
    for (const InfLine& line : manufacturer.lines) {
        if (line.values.empty() || line.values.front().empty()) {
            continue;
        }
        const std::wstring& models = line.values.front();
        std::vector<std::pair<std::wstring, bool>> sections;
        bool decoratedRead = false;
        for (std::size_t i = 1; i < line.values.size(); ++i) {
            const bool read = ReadsDecoration(arch, line.values[i]);
            decoratedRead = decoratedRead || read;
            sections.emplace_back(models + L"." + line.values[i], read);
        }
        sections.emplace_back(models, !decoratedRead && arch == WindowsArch::X86);
        for (const auto& [name, read] : sections) {
            const InfSection* section = inf.Section(name);
            if (section == nullptr) {
                continue;
            }
            for (const InfLine& device : section->lines) {
                for (std::size_t i = 1; i < device.values.size(); ++i) {
                    if (SameInfName(device.values[i], kCardHardwareId)) {
                        hit.found = true;
                        hit.read = hit.read || read;
                    }
                }
            }
        }
    }
    return hit;
}

void CheckNamedFile(const PayloadTree& tree, const std::string& infShown, const InfLine& line, std::wstring name,
                    const std::wstring& subfolder, const char* what, Report& report)
{
    std::wstring relative = std::wstring(kDriverFolder) + L"\\";
    if (!subfolder.empty()) {
        relative += subfolder + L"\\";
    }
    relative += name;
    const PayloadItem* item = tree.Find(relative);
    if (item == nullptr || item->folder) {
        report.Error(infShown, line.number,
                     std::string(what) + " '" + WideToUtf8(name) + "' is not in the payload's driver folder");
    }
}

void CheckSourceFiles(const PayloadTree& tree, const std::string& infShown, const InfFile& inf, Report& report)
{
    for (const InfSection& section : inf.Sections()) {
        const bool sourceFiles =
            SameInfName(section.name, L"SourceDisksFiles") ||
            (section.name.size() > 17 && SameInfName(section.name.substr(0, 17), L"SourceDisksFiles."));
        if (!sourceFiles) {
            continue;
        }
        for (const InfLine& line : section.lines) {
            const std::wstring& name = line.key.empty() ? line.values.front() : line.key;
            // filename = disk id [, subfolder [, size]]
            const std::wstring subfolder = line.key.empty() || line.values.size() < 2 ? L"" : line.values[1];
            if (!name.empty()) {
                CheckNamedFile(tree, infShown, line, name, subfolder, "the driver file", report);
            }
        }
    }
}

} // namespace

void CheckDriver(const PayloadTree& tree, WindowsArch arch, Report& report)
{
    const std::string infShown = tree.Shown("driver/VID1204.inf");
    const std::optional<std::string> bytes = tree.ReadFile(
        kInfPath, infShown, "the card driver's INF (Install driver shows \"Can not find Driver files \")", report);
    if (!bytes) {
        return;
    }
    const std::optional<InfFile> inf = InfFile::Parse(*bytes);
    const InfSection* version = inf ? inf->Section(L"Version") : nullptr;
    const InfLine* signature = version != nullptr ? InfFile::Key(*version, L"Signature") : nullptr;
    if (signature == nullptr || signature->values.empty() ||
        (!SameInfName(signature->values.front(), L"$Windows NT$") &&
         !SameInfName(signature->values.front(), L"$Chicago$"))) {
        report.Error(infShown, version != nullptr ? version->number : 0,
                     "not an INF file: no [Version] section with Signature=\"$Windows NT$\" (UTF-16 LE with a "
                     "byte-order mark or 8-bit text)");
        return;
    }
    const InfLine* className = InfFile::Key(*version, L"Class");
    const InfLine* classGuid = InfFile::Key(*version, L"ClassGuid");
    if (className == nullptr || className->values.front().empty() || className->values.front().size() >= 32) {
        report.Error(infShown, version->number,
                     "[Version] names no setup class (Class=, at most 31 characters): the setup program cannot "
                     "create the card's device node (\"GetINFClass\")");
    }
    if (classGuid == nullptr || !IsGuid(classGuid->values.front())) {
        report.Error(infShown, classGuid != nullptr ? classGuid->number : version->number,
                     "[Version] has no ClassGuid={xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}: the setup program cannot "
                     "create the card's device node (\"GetINFClass\")");
    }
    const InfSection* manufacturer = inf->Section(L"Manufacturer");
    const ModelsHit hit = manufacturer != nullptr ? FindHardwareId(*inf, *manufacturer, arch) : ModelsHit{};
    if (!hit.found) {
        report.Error(infShown, manufacturer != nullptr ? manufacturer->number : 0,
                     "no device of its models sections has the card's hardware id " + WideToUtf8(kCardHardwareId) +
                         ": the driver would not install on the card");
    } else if (!hit.read && arch == WindowsArch::X64) {
        report.Warning(Warning::DriverUndecorated, infShown, manufacturer->number,
                       "the card's hardware id is only in undecorated models sections, which 64-bit Windows does "
                       "not read: add the decoration NTamd64 in [Manufacturer] and its [<models>.NTamd64] section");
    } else if (!hit.read) {
        report.Warning(Warning::DriverX86Models, infShown, manufacturer->number,
                       "the card's hardware id is in no models section that 32-bit Windows reads: add the "
                       "decoration NTx86 in [Manufacturer] and its [<models>.NTx86] section");
    }
    CheckSourceFiles(tree, infShown, *inf, report);
    const InfLine* catalog = InfFile::Key(*version, L"CatalogFile");
    if (catalog == nullptr) {
        catalog = InfFile::Key(*version, arch == WindowsArch::X86 ? L"CatalogFile.NTx86" : L"CatalogFile.NTamd64");
    }
    if (catalog == nullptr || catalog->values.front().empty()) {
        report.Warning(Warning::DriverCatalog, infShown, version->number,
                       "[Version] names no CatalogFile: 64-bit Windows loads no driver without a signed catalog");
    } else {
        CheckNamedFile(tree, infShown, *catalog, catalog->values.front(), L"", "the catalog", report);
    }
}

} // namespace distbuild
