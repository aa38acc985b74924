// rarcat ARCHIVE ENTRY
//
// Writes the bytes of one file of a RAR archive to standard output, read by
// libarchive as the setup program reads it: for looking at what a
// distribution really carries (the signed uninstaller inside data.rar, for
// one) without unpacking all of it. ENTRY is the stored path with '/'
// between levels ("data/dvr/uninstall.exe").

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: rarcat ARCHIVE ENTRY\n");
        return 2;
    }
    // RAR 4 Unicode names come in the locale's character set.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const std::string wanted = argv[2];
    struct archive* reader = archive_read_new();
    archive_read_support_format_rar(reader);
    archive_read_support_format_rar5(reader);
    if (archive_read_open_filename(reader, argv[1], 1 << 16) != ARCHIVE_OK) {
        std::fprintf(stderr, "rarcat: %s: %s\n", argv[1], archive_error_string(reader));
        archive_read_free(reader);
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
