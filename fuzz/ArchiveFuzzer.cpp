// The payload's archive on any bytes, as "data\data.rar" on the simulated
// disk, unpacked by ExtractArchive through the real libarchive facility into
// the work folder. libFuzzer's timeout bounds every run (no hang) and the disk
// holds 64 MiB (no archive fills memory by unpacking). Held for every input:
// - the facility answers only with the codes its interface documents, and
//   after the first failure only with that code;
// - the adapter shows at most one message, from its fixed table, and reports
//   0 exactly when the archive did not open or a header was broken;
// - nothing is changed outside the work folder, nothing read but the archive;
// - every file left in the work folder holds exactly the bytes that libarchive,
//   read directly here, gives for an entry of that name.

#include "FuzzWorld.h"
#include "platform/Archive.h"
#include "platform/PathRules.h"
#include "platform/TextEncoding.h"
#include "platform/archive/EntryData.h"
#include "platform/archive/LibArchiveFacility.h"
#include "setup/ExtractArchive.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::wstring kArchive = L"C:\\Setup Disk\\data\\data.rar";
const std::wstring kWork = L"C:\\Users\\Ana\\AppData\\Local\\Temp\\SETUP\\";
constexpr std::uint64_t kDiskSpace = 64u << 20;

bool OneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The real facility, with every answer held against the documented table.
class CheckedArchive : public platform::IArchive {
public:
    explicit CheckedArchive(std::unique_ptr<platform::IArchive> archive) : m_archive(std::move(archive)) {}

    int ReadHeader() override
    {
        const int code = Kept(m_archive->ReadHeader());
        fuzz::Require(OneOf(code, {platform::kRarSuccess, platform::kRarEndArchive, platform::kRarBadData}) ||
                          code == m_final,
                      "a header read ends with a documented code");
        return Remember(code);
    }
    int ExtractCurrent(const std::wstring& destinationFolder) override
    {
        const int code = Kept(m_archive->ExtractCurrent(destinationFolder));
        fuzz::Require(
            OneOf(code, {platform::kRarSuccess, platform::kRarMissingPassword, platform::kRarCreate,
                         platform::kRarBadData, platform::kRarRead, platform::kRarWrite, platform::kRarClose}) ||
                code == m_final,
            "an extraction ends with a documented code");
        return Remember(code);
    }
    void Close() override { m_archive->Close(); }

private:
    int Kept(int code) const
    {
        fuzz::Require(m_final == platform::kRarSuccess || code == m_final, "after a failure every call returns it");
        return code;
    }
    int Remember(int code)
    {
        m_final = code;
        return code;
    }

    std::unique_ptr<platform::IArchive> m_archive;
    int m_final = platform::kRarSuccess;
};

class CheckedFacility : public platform::IArchiveFacility {
public:
    explicit CheckedFacility(platform::IArchiveFacility& real) : m_real(real) {}

    std::unique_ptr<platform::IArchive> OpenForExtraction(const std::wstring& path, int& openResult) override
    {
        return Checked(m_real.OpenForExtraction(path, openResult), openResult);
    }
    std::unique_ptr<platform::IArchive> OpenStreamForExtraction(std::unique_ptr<platform::IReadStream> source,
                                                                int& openResult) override
    {
        return Checked(m_real.OpenStreamForExtraction(std::move(source), openResult), openResult);
    }

    bool opened = false;

private:
    std::unique_ptr<platform::IArchive> Checked(std::unique_ptr<platform::IArchive> archive, int openResult)
    {
        fuzz::Require(OneOf(openResult, {platform::kRarSuccess, platform::kRarOpen, platform::kRarBadArchive,
                                         platform::kRarRead, platform::kRarNoMemory}),
                      "opening ends with a documented code");
        fuzz::Require((openResult == platform::kRarSuccess) == (archive != nullptr), "an archive comes with success");
        opened = openResult == platform::kRarSuccess;
        return archive ? std::make_unique<CheckedArchive>(std::move(archive)) : nullptr;
    }

    platform::IArchiveFacility& m_real;
};

// The key the simulated disk gives a path: ASCII letters in lower case.
std::wstring Key(std::wstring path)
{
    std::transform(path.begin(), path.end(), path.begin(), fuzz::AsciiLower);
    return path;
}

// What libarchive gives, read directly: for each path below the work folder,
// the data of every entry of that name whose data read to its end without an
// error, as many bytes as its header declares. Like the facility it stops at
// the first error: libarchive does not stop by itself, and what it hands out
// after a fatal error may point into memory it has freed.
std::map<std::wstring, std::set<std::string>> LibarchiveFiles(std::string_view bytes)
{
    std::map<std::wstring, std::set<std::string>> files;
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    const locale_t previous = uselocale(utf8);
    archive* a = archive_read_new();
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_set_format_option(a, "rar", "hdrcharset", "UTF-8");
    if (archive_read_open_memory(a, bytes.data(), bytes.size()) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        while (archive_read_next_header(a, &entry) >= ARCHIVE_WARN) {
            const char* name = archive_entry_pathname_utf8(entry);
            const auto levels = platform::SafeEntryLevels(kWork, name != nullptr ? platform::Utf8ToWide(name) : L"");
            // Folders have no data to read (RAR 5 calls reading one an error),
            // and an empty file needs none.
            const bool hasData = archive_entry_filetype(entry) == AE_IFREG && archive_entry_size(entry) != 0;
            std::string data;
            const bool whole =
                !hasData ||
                platform::ReadEntryData(a, [&data](const void* block, std::size_t length, la_int64_t offset) {
                    if (offset < 0 || static_cast<std::uint64_t>(offset) + length > kDiskSpace) {
                        return false;
                    }
                    data.resize(std::max(data.size(), static_cast<std::size_t>(offset) + length));
                    std::copy_n(static_cast<const char*>(block), length, data.begin() + offset);
                    return true;
                }) == platform::EntryDataEnd::Ended;
            if (!whole) {
                break;
            }
            if (levels && archive_entry_size_is_set(entry) &&
                archive_entry_size(entry) == static_cast<la_int64_t>(data.size())) {
                files[Key(levels->back())].insert(std::move(data));
            }
        }
    }
    archive_read_free(a);
    uselocale(previous);
    freelocale(utf8);
    return files;
}

const std::set<std::wstring> kOpenMessages = {L"Not enough memory", kArchive + L": archive header broken.",
                                              kArchive + L" is not RAR archive.", L"Cannot open " + kArchive + L".",
                                              L"Unknown error"};
const std::set<std::wstring> kFileMessages = {L"CRC error",         L"File create error",
                                              L"File close error",  L"Read error",
                                              L"Write error",       L"Password for encrypted file is not specified",
                                              L"File header broken"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::World world;
    world.machine.system.modulePath = L"C:\\Setup Disk\\setup.exe";
    world.machine.files.AddFile(kArchive, bytes);
    world.machine.files.AddFolder(kWork);
    world.machine.files.AddFile(L"C:\\Users\\Ana\\AppData\\Local\\Temp\\other.txt", "bystander");
    world.machine.files.freeSpace[L'C'] = kDiskSpace;
    CheckedFacility facility(world.machine.realArchives);
    world.machine.archives = &facility;
    platform::sim::FileRecorder& files = world.machine.recorder;

    const int result = ExtractArchive(kArchive.c_str(), kWork.c_str());

    const auto& boxes = world.ui.MessageBoxes();
    fuzz::Require(boxes.size() <= 1, "at most one message");
    const bool headerBroken = !boxes.empty() && boxes[0].text == L"File header broken";
    fuzz::Require(result == (facility.opened && !headerBroken ? 1 : 0), "0 exactly for no archive or a broken header");
    for (const auto& box : boxes) {
        fuzz::Require(kFileMessages.count(box.text) != 0 || (!facility.opened && kOpenMessages.count(box.text) != 0),
                      "every message is one of the table");
    }
    for (const platform::sim::FileChange& change : files.changes) {
        fuzz::Require(fuzz::LiesBelow(change.path, kWork), "nothing is changed outside the work folder");
    }
    fuzz::Tally::Add("changes_checked", files.changes.size());
    for (const std::wstring& path : files.reads) {
        fuzz::Require(path == kArchive, "nothing but the archive is read");
    }

    const auto expected = LibarchiveFiles(bytes);
    for (const std::wstring& path : world.machine.files.AllPaths()) {
        const auto contents = world.machine.files.Contents(path);
        if (!contents || !fuzz::LiesBelow(path, kWork)) {
            continue;
        }
        const auto entry = expected.find(path);
        fuzz::Require(entry != expected.end(), "every file left behind is an entry libarchive reads whole");
        fuzz::Require(entry->second.count(*contents) != 0, "every file left behind holds the entry's bytes");
        fuzz::Tally::Add("files_compared");
    }
    return 0;
}
