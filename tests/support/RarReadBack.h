#pragma once
// An archive read back with libarchive, the reader the setup program uses:
// every entry as libarchive gives it, and where and why the walk ended.

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <clocale>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// libarchive hands RAR 4 Unicode names over in the locale's character set, so
// reading needs a UTF-8 locale; the process's own is restored afterwards.
class Utf8Locale {
public:
    Utf8Locale() : saved_(std::setlocale(LC_CTYPE, nullptr)) { std::setlocale(LC_CTYPE, "C.UTF-8"); }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, saved_.c_str()); }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    std::string saved_;
};

struct ReadEntry {
    std::string path;
    bool folder = false;
    std::string data;
    bool encrypted = false;
    std::string fflags;
    unsigned permissions = 0;
};

struct ReadBack {
    std::vector<ReadEntry> entries;
    int end = ARCHIVE_OK; // ARCHIVE_EOF after a clean walk, else the failing call's result
    bool failedInData = false;
    std::string error;
};

inline ReadBack Read(const std::string& archive)
{
    const Utf8Locale locale;
    ReadBack result;
    struct archive* reader = archive_read_new();
    archive_read_support_format_rar(reader);
    archive_read_support_format_rar5(reader);
    int status = archive_read_open_memory(reader, archive.data(), archive.size());
    while (status == ARCHIVE_OK) {
        archive_entry* header = nullptr;
        status = archive_read_next_header(reader, &header);
        if (status != ARCHIVE_OK) {
            break;
        }
        ReadEntry entry;
        const char* path = archive_entry_pathname_utf8(header);
        entry.path = path != nullptr ? path : "";
        entry.folder = archive_entry_filetype(header) == AE_IFDIR;
        entry.encrypted = archive_entry_is_encrypted(header) != 0;
        const char* fflags = archive_entry_fflags_text(header);
        entry.fflags = fflags != nullptr ? fflags : "";
        entry.permissions = archive_entry_perm(header);
        if (archive_entry_filetype(header) == AE_IFREG && archive_entry_size(header) > 0) {
            std::array<char, 4096> block{};
            la_ssize_t got = 0;
            while ((got = archive_read_data(reader, block.data(), block.size())) > 0) {
                entry.data.append(block.data(), static_cast<std::size_t>(got));
            }
            if (got < 0) {
                status = static_cast<int>(got);
                result.failedInData = true;
            }
        }
        result.entries.push_back(entry);
    }
    result.end = status;
    const char* error = archive_error_string(reader);
    result.error = error != nullptr ? error : "";
    archive_read_free(reader);
    return result;
}

// The files (not the folders) of `back`, each path with its bytes, in order.
inline std::vector<std::pair<std::string, std::string>> FilesOf(const ReadBack& back)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const ReadEntry& entry : back.entries) {
        if (!entry.folder) {
            files.emplace_back(entry.path, entry.data);
        }
    }
    return files;
}

} // namespace testing_support
