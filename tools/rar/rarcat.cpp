// rarcat ARCHIVE ENTRY
//
// Writes the bytes of one file of a RAR archive to standard output, read by
// libarchive as the setup program reads it: for looking at what a
// distribution really carries (the signed uninstaller inside data.rar, for
// one) without unpacking all of it. ENTRY is the stored path with '/'
// between levels ("data/dvr/uninstall.exe").
//
// rarcat -x ARCHIVE FOLDER
//
// Unpacks every entry into FOLDER instead (made when missing): what a
// distribution's payload looks like unpacked, for the robot that checks an
// install of it (scripts/run-setup.sh --dist). Names that are absolute or
// climb out, and links, are refused; every CRC is checked.

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <clocale>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A reader of the archive at `path`, in both RAR formats as the setup program
// reads them; null, the reason told, when it does not open.
struct archive* OpenArchive(const char* path)
{
    struct archive* reader = archive_read_new();
    archive_read_support_format_rar(reader);
    archive_read_support_format_rar5(reader);
    if (archive_read_open_filename(reader, path, 1 << 16) != ARCHIVE_OK) {
        std::fprintf(stderr, "rarcat: %s: %s\n", path, archive_error_string(reader));
        archive_read_free(reader);
        return nullptr;
    }
    return reader;
}

int ExtractAll(const char* path, const char* folder)
{
    struct archive* reader = OpenArchive(path);
    if (reader == nullptr) {
        return 1;
    }
    // The names stay relative, so that the secure checks hold them to the folder.
    if ((::mkdir(folder, 0755) != 0 && errno != EEXIST) || ::chdir(folder) != 0) {
        std::fprintf(stderr, "rarcat: %s: %s\n", folder, std::strerror(errno));
        archive_read_free(reader);
        return 1;
    }
    struct archive* writer = archive_write_disk_new();
    archive_write_disk_set_options(writer, ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS |
                                               ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_NO_OVERWRITE);
    const auto fail = [&](const char* what, struct archive* where) {
        std::fprintf(stderr, "rarcat: %s: %s\n", what, archive_error_string(where));
        archive_write_free(writer);
        archive_read_free(reader);
        return 1;
    };
    archive_entry* header = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader, &header)) == ARCHIVE_OK) {
        const char* name = archive_entry_pathname_utf8(header);
        if (name == nullptr ||
            (archive_entry_filetype(header) != AE_IFREG && archive_entry_filetype(header) != AE_IFDIR)) {
            std::fprintf(stderr, "rarcat: %s: an entry that is no file or folder, or has no name\n", path);
            return fail(path, reader);
        }
        if (archive_write_header(writer, header) != ARCHIVE_OK) {
            return fail(name, writer);
        }
        std::array<char, 1 << 16> block{};
        la_ssize_t got = 0;
        while (archive_entry_filetype(header) == AE_IFREG &&
               (got = archive_read_data(reader, block.data(), block.size())) > 0) {
            if (archive_write_data(writer, block.data(), static_cast<std::size_t>(got)) != got) {
                return fail(name, writer);
            }
        }
        if (got < 0) {
            return fail(name, reader);
        }
        if (archive_write_finish_entry(writer) != ARCHIVE_OK) {
            return fail(name, writer);
        }
    }
    if (status != ARCHIVE_EOF) {
        return fail(path, reader);
    }
    archive_write_free(writer);
    archive_read_free(reader);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // RAR 4 Unicode names come in the locale's character set.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    if (argc == 4 && std::string(argv[1]) == "-x") {
        return ExtractAll(argv[2], argv[3]);
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: rarcat ARCHIVE ENTRY\n       rarcat -x ARCHIVE FOLDER\n");
        return 2;
    }
    const std::string wanted = argv[2];
    struct archive* reader = OpenArchive(argv[1]);
    if (reader == nullptr) {
        return 1;
    }
    archive_entry* header = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader, &header)) == ARCHIVE_OK) {
        const char* path = archive_entry_pathname_utf8(header);
        if (path == nullptr || wanted != path || archive_entry_filetype(header) != AE_IFREG) {
            continue;
        }
        std::array<char, 1 << 16> block{};
        la_ssize_t got = 0;
        while ((got = archive_read_data(reader, block.data(), block.size())) > 0) {
            std::fwrite(block.data(), 1, static_cast<std::size_t>(got), stdout);
        }
        const bool whole = got == 0 && std::fflush(stdout) == 0;
        if (!whole) {
            std::fprintf(stderr, "rarcat: %s: %s\n", argv[2],
                         got < 0 ? archive_error_string(reader) : "cannot write to standard output");
        }
        archive_read_free(reader);
        return whole ? 0 : 1;
    }
    std::fprintf(stderr, "rarcat: %s: %s\n", argv[1],
                 status == ARCHIVE_EOF ? ("no file " + wanted).c_str() : archive_error_string(reader));
    archive_read_free(reader);
    return 1;
}
