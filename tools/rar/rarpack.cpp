// rarpack [-5 | --compress] OUT.rar SRC_DIR [TOP_FOLDER]
//
// Packs a payload folder into a RAR archive, stored (RAR 4 unless -5) or, with
// --compress, solid and compressed RAR 5; every entry below TOP_FOLDER ("data"
// unless given), the layout the setup program unpacks into its work folder.

#include "tools/rar/RarWriter.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kUsageError = 2;

int Usage(const std::string& problem)
{
    std::cerr << "rarpack: " << problem << "\n"
              << "usage: rarpack [-5 | --compress] OUT.rar SRC_DIR [TOP_FOLDER]\n"
              << "  -5          write RAR 5.0 instead of RAR 4 (every entry stored)\n"
              << "  --compress  write RAR 5.0, solid and compressed\n"
              << "  TOP_FOLDER  folder the entries are stored under (default: data)\n";
    return kUsageError;
}

// An earlier archive inside the source folder would be packed into the new one.
void RefuseOutputInside(const fs::path& out, const fs::path& source)
{
    const fs::path relative = fs::weakly_canonical(out).lexically_relative(fs::canonical(source));
    if (!relative.empty() && *relative.begin() != "..") {
        throw std::runtime_error("output " + out.string() + " lies inside the source folder " + source.string());
    }
}

// Written beside the target and renamed over it, so that OUT is either the
// old file or the complete new archive, never a partial one.
void WriteAtomically(const fs::path& out, const std::string& bytes)
{
    fs::path partial = out;
    partial += ".partial";
    {
        errno = 0;
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            // The streams say nothing about why; the C library's errno does.
            const std::string reason = errno != 0 ? std::generic_category().message(errno) : "write failed";
            std::error_code ignored;
            fs::remove(partial, ignored);
            throw std::runtime_error("cannot write " + partial.string() + ": " + reason);
        }
    }
    std::error_code renameError;
    fs::rename(partial, out, renameError);
    if (renameError) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw std::runtime_error("cannot replace " + out.string() + ": " + renameError.message());
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    rarpack::Format format = rarpack::Format::Rar4;
    if (!args.empty() && (args.front() == "-5" || args.front() == "--compress")) {
        format = args.front() == "-5" ? rarpack::Format::Rar5 : rarpack::Format::Rar5Compressed;
        args.erase(args.begin());
    }
    for (const std::string& arg : args) {
        if (arg.starts_with("-")) {
            return Usage("unknown option " + arg);
        }
    }
    if (args.size() < 2 || args.size() > 3) {
        return Usage("expected OUT.rar and SRC_DIR");
    }
    const fs::path out = args[0];
    const fs::path source = args[1];
    const std::string topFolder = args.size() == 3 ? args[2] : "data";
    try {
        const std::vector<rarpack::Entry> entries = rarpack::CollectFolder(source, topFolder);
        RefuseOutputInside(out, source);
        const std::string archive = rarpack::WriteArchive(entries, format);
        WriteAtomically(out, archive);
        std::cout << "rarpack: wrote " << out.string() << " (" << entries.size() << " entries, " << archive.size()
                  << " bytes)\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "rarpack: " << error.what() << '\n';
        return 1;
    }
}
