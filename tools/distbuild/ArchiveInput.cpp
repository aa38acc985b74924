/*
 * Unpacks a RAR archive through libarchive into a folder and refuses it at the first entry that
 * breaks a rule. UnpackArchive sets up the reader, then passes each entry header to one Unpacker,
 * which checks name and type before it touches the disk and then makes the folder or copies the
 * data. The Unpacker keeps the names seen and the bytes written across entries, so one object must
 * serve the whole archive. Faults of the archive go to the report with a false result; a failing
 * write or close of an output file throws.
 */
#include "tools/distbuild/ArchiveInput.h"

#include "platform/archive/EntryData.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace distbuild {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTopFolder = "data";

// RAR 4 Unicode names come in the locale's character set: UTF-8 while reading.
class Utf8Names {
public:
    // uselocale changes the calling thread only, so the archive must be read on the thread that
    // built this object.
    Utf8Names() : m_locale(::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr))
    {
        // When newlocale fails, the thread keeps the locale it has, and the destructor then has
        // nothing to undo.
        if (m_locale != nullptr) {
            m_previous = ::uselocale(m_locale);
        }
    }
    ~Utf8Names()
    {
        // The old locale goes back first: a locale still in use by a thread must not be freed.
        if (m_locale != nullptr) {
            ::uselocale(m_previous);
            ::freelocale(m_locale);
        }
    }
    // A copy would restore and free the same locale a second time.
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = nullptr;
};

// Lets unique_ptr release the reader on each return path of UnpackArchive.
struct ArchiveFree {
    void operator()(struct archive* reader) const { archive_read_free(reader); }
};

// The levels of an entry's name, or nothing when it is absolute or holds an
// empty level, "." or "..".
std::optional<std::vector<std::string>> Levels(std::string_view name)
{
    if (name.empty() || name.front() == '/') {
        return std::nullopt;
    }
    // One trailing slash is accepted, as folder entries may carry it: "data/a/" gives data and a.
    // With "data/a//" a slash remains, and the empty level after it rejects the name.
    if (name.back() == '/') {
        name.remove_suffix(1);
    }
    std::vector<std::string> levels;
    std::size_t start = 0;
    for (;;) {
        // Without a further slash, find gives npos and min turns that into the name's end, which
        // marks the last level. A returned list therefore holds at least one level, and Entry may
        // read the first without asking.
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string level(name.substr(start, end - start));
        if (level.empty() || level == "." || level == "..") {
            return std::nullopt;
        }
        levels.push_back(level);
        if (end == name.size()) {
            return levels;
        }
        start = end + 1;
    }
}

std::string Message(struct archive* reader)
{
    // libarchive gives null when it has recorded no error, and a std::string must not be built
    // from null.
    const char* text = archive_error_string(reader);
    return text != nullptr ? text : "unknown error";
}

// Holds references to the caller's paths, progress and report, so it must not outlive them. After
// Entry has returned false, no further entry may be passed in.
class Unpacker {
public:
    Unpacker(struct archive* reader, const fs::path& into, const std::string& shown, Progress& progress, Report& report)
        : m_reader(reader), m_into(into), m_shown(shown), m_progress(progress), m_report(report)
    {
    }

    // One entry; false stops the reading (the rest is out of reach, or the
    // entry was refused: a payload with a refused entry is never shipped).
    bool Entry(archive_entry* entry)
    {
        const char* utf8 = archive_entry_pathname_utf8(entry);
        if (utf8 == nullptr) {
            return Refuse("", "an entry whose name is no text (not UTF-8)");
        }
        const std::string name = utf8;
        if (archive_entry_is_encrypted(entry)) {
            return Refuse(name, "encrypted: the setup program unpacks no encrypted entry");
        }
        const auto levels = Levels(name);
        if (!levels) {
            return Refuse(name, "absolute, or leads out of the archive's folder: the setup program refuses it");
        }
        // The comparison is exact, letter case included: "Data/x" is refused.
        if ((*levels)[0] != kTopFolder) {
            return Refuse(name, "not below the top folder \"data\": the payload the setup program reads is all below "
                                "it");
        }
        // Tested before any folder is made, so an entry of a refused type leaves nothing on the
        // disk.
        const mode_t type = archive_entry_filetype(entry);
        if (type != AE_IFDIR && type != AE_IFREG) {
            return Refuse(name, "a link or special file: the setup program unpacks files and folders only");
        }
        // Only names that entries carry themselves are recorded, not the parent folders made for
        // them. A folder entry "data/a" that follows "data/a/b.txt" is thus no duplicate.
        if (!m_names.insert(Joined(*levels)).second) {
            return Refuse(name, "in the archive twice: one would replace the other");
        }
        // Parents are made here because an archive may list a file before its folder, or not list
        // the folder at all. For "data/a/b.txt" the loop makes data and data/a, and b.txt is left
        // for the step below.
        fs::path path = m_into;
        for (std::size_t i = 0; i + 1 < levels->size(); ++i) {
            path /= (*levels)[i];
            if (!MakeFolder(path, name)) {
                return false;
            }
        }
        path /= levels->back();
        if (type == AE_IFDIR) {
            return MakeFolder(path, name);
        }
        // -1 stands for a header without a size; WriteFile then skips its size comparison.
        return WriteFile(path, name, archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1);
    }

private:
    // The same name twice is the archive's fault; names the host tells apart
    // but Windows does not are the payload check's business.
    static std::string Joined(const std::vector<std::string>& levels)
    {
        // The slash after each level keeps the borders between levels, and gives "data/a" and
        // "data/a/" the same text.
        std::string joined;
        for (const std::string& level : levels) {
            joined += level + '/';
        }
        return joined;
    }

    bool Refuse(const std::string& name, const std::string& why)
    {
        // The result is false every time, so a caller can report and stop in one return statement.
        m_report.Error(m_shown, 0, (name.empty() ? std::string() : "'" + name + "': ") + why);
        return false;
    }

    bool MakeFolder(const fs::path& path, const std::string& name)
    {
        if (::mkdir(path.c_str(), 0700) == 0) {
            return true;
        }
        struct stat status {};
        // A folder left by an earlier entry is fine. lstat does not follow links, so a link in
        // that place does not pass for a folder, nor does a file.
        if (errno == EEXIST && ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            return true;
        }
        return Refuse(name, std::string("cannot be unpacked here: ") + std::strerror(errno));
    }

    bool WriteFile(const fs::path& path, const std::string& name, la_int64_t size)
    {
        // O_EXCL refuses a path that already exists, such as a folder made for "data/a/b.txt" when
        // a file entry "data/a" comes later.
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0) {
            return Refuse(name, std::string("cannot be unpacked here: ") + std::strerror(errno));
        }
        la_int64_t written = 0;
        bool sound = true;
        std::string problem;
        const platform::EntryDataEnd end =
            platform::ReadEntryData(m_reader, [&](const void* block, std::size_t length, la_int64_t offset) {
                // Blocks must follow each other without a gap: after 4096 bytes the next block has
                // to start at offset 4096. Returning false ends the reading as Stopped, with the
                // reason already in problem.
                if (offset != written) {
                    problem = "damaged: its data has a hole";
                    return false;
                }
                // A short write counts as a failure too. The file is closed before the throw
                // because no object owns the descriptor.
                if (::write(file, block, length) != static_cast<ssize_t>(length)) {
                    ::close(file);
                    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
                }
                written += static_cast<la_int64_t>(length);
                // Counts over all entries, so the progress keeps rising from file to file.
                m_unpacked += length;
                m_progress.Advance(m_unpacked);
                return true;
            });
        if (end == platform::EntryDataEnd::Failed) {
            sound = false;
            problem = "damaged: " + Message(m_reader);
        }
        if (end == platform::EntryDataEnd::Stopped) {
            sound = false;
        }
        // Some file systems report a failed write only at close. Closing before the refusal below
        // also releases the descriptor for damaged entries.
        if (::close(file) != 0) {
            throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
        }
        // Compared only while no other problem is known, so that the first cause stays in the
        // message.
        if (sound && size >= 0 && written != size) {
            sound = false;
            problem = "damaged: " + std::to_string(written) + " bytes of data, its header says " + std::to_string(size);
        }
        return sound || Refuse(name, problem + " (the setup program stops unpacking here)");
    }

    struct archive* m_reader;
    const fs::path& m_into;
    const std::string& m_shown;
    Progress& m_progress;
    Report& m_report;
    std::set<std::string> m_names;
    std::uint64_t m_unpacked = 0;
};

} // namespace

bool UnpackArchive(const fs::path& archive, const fs::path& into, const std::string& shown, Progress& progress,
                   Report& report)
{
    // Declared before the reader, so it is destroyed after it: the UTF-8 locale stays in place
    // until the reader is freed.
    [[maybe_unused]] Utf8Names names;
    const std::unique_ptr<struct archive, ArchiveFree> reader(archive_read_new());
    if (reader == nullptr || archive_read_support_format_rar(reader.get()) != ARCHIVE_OK ||
        archive_read_support_format_rar5(reader.get()) != ARCHIVE_OK ||
        archive_read_set_format_option(reader.get(), "rar", "hdrcharset", "UTF-8") != ARCHIVE_OK) {
        report.Error(shown, 0, "cannot be read: libarchive has no RAR reader");
        return false;
    }
    // What a compressed archive unpacks to is known only at its end.
    progress.Step("unpacking " + shown);
    if (archive_read_open_filename(reader.get(), archive.c_str(), 1 << 16) != ARCHIVE_OK) {
        report.Error(shown, 0, "not a RAR archive the setup program can read: " + Message(reader.get()));
        return false;
    }
    Unpacker unpacker(reader.get(), into, shown, progress, report);
    std::size_t entries = 0;
    for (;;) {
        archive_entry* entry = nullptr;
        const int result = archive_read_next_header(reader.get(), &entry);
        if (result == ARCHIVE_EOF) {
            break;
        }
        // Results down to ARCHIVE_WARN still go on to Entry; only the worse codes, which are
        // smaller numbers, end the reading.
        if (result < ARCHIVE_WARN) {
            report.Error(shown, 0,
                         "damaged after " + std::to_string(entries) + " entries: " + Message(reader.get()) +
                             " (the setup program stops unpacking here)");
            return false;
        }
        if (!unpacker.Entry(entry)) {
            return false;
        }
        // Counts entries that were unpacked whole: a bad fourth header is reported as damage after
        // 3 entries.
        ++entries;
    }
    // The folder test also catches an archive whose "data" is a plain file, which Entry lets
    // through.
    if (entries == 0 || !fs::is_directory(into / kTopFolder)) {
        report.Error(shown, 0, "holds no folder \"data\": the setup program would find no payload in it");
        return false;
    }
    return true;
}

} // namespace distbuild
