// fuzz_seeds OUT_DIR DEMO_DIR RAR_FIXTURES
//
// Writes the starting corpora of the harnesses, derived from what the project
// already has rather than kept as binaries: the demo payload packed by the
// payload packer as RAR 4 and RAR 5 (each file cut to its first 64 bytes, so a
// seed stays small), every kind of damage the packer's writer can make, hostile
// entry names, the compressed archives of the extraction tests, the demo's
// catalogs and file lists, and lines that try to climb out of their folder.

#include "tools/rar/RarWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& folder, const std::string& name, const std::string& bytes)
{
    fs::create_directories(folder);
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + (folder / name).string());
    }
}

std::vector<rarpack::Entry> DemoTree(const fs::path& demo)
{
    auto entries = rarpack::CollectFolder(demo / "payload", "data");
    for (auto& entry : entries) {
        if (entry.data.size() > 64) {
            entry.data.resize(64);
        }
    }
    return entries;
}

rarpack::Entry File(std::string path, std::string data, bool readOnly = false)
{
    rarpack::Entry entry;
    entry.path = std::move(path);
    entry.data = std::move(data);
    entry.readOnly = readOnly;
    return entry;
}

void ArchiveSeeds(const fs::path& out, const fs::path& demo, const fs::path& fixtures)
{
    const std::vector<rarpack::Entry> small = {File("data/dvr/dvr.exe", "MZ recorder"), File("data/info", "[version]"),
                                               File("data/readonly.txt", "kept", true), File("data/empty", "")};
    const std::vector<std::string> hostile = {"../outside.txt", "C:/outside.txt", "/outside.txt", "//server/share/x",
                                              "data/con.txt",   "data/x:stream",  "data/.. /x",   "data/a\\..\\..\\x"};
    using Kind = rarpack::Damage::Kind;
    const Kind damages[] = {Kind::BadHeaderCrc,  Kind::BadDataCrc,      Kind::TruncateInData,  Kind::TruncateAfterEntry,
                            Kind::EncryptedFlag, Kind::MissingEndBlock, Kind::TruncateInHeader};
    for (const auto format : {rarpack::Format::Rar4, rarpack::Format::Rar5}) {
        const std::string tag = format == rarpack::Format::Rar4 ? "rar4" : "rar5";
        Write(out, "demo-" + tag, rarpack::WriteArchive(DemoTree(demo), format));
        Write(out, "small-" + tag, rarpack::WriteArchive(small, format));
        Write(out, "empty-" + tag, rarpack::WriteArchive({}, format));
        for (const Kind kind : damages) {
            Write(out, "damaged" + std::to_string(static_cast<int>(kind)) + "-" + tag,
                  rarpack::WriteArchive(small, format, {kind, 0}));
        }
        for (std::size_t i = 0; i < hostile.size(); ++i) {
            Write(out, "hostile" + std::to_string(i) + "-" + tag,
                  rarpack::WriteArchive({File("data/ok", "ok"), File(hostile[i], "bad")}, format));
        }
    }
    for (const auto& fixture : fs::directory_iterator(fixtures)) {
        if (fixture.path().extension() == ".rar") {
            Write(out, fixture.path().filename().string(), ReadAll(fixture.path()));
        }
    }
}

void ProfileSeeds(const fs::path& out, const fs::path& demo)
{
    // The value, a section and a key the input names, then the file; the last
    // bytes choose the encoding, the code page and the key written.
    const std::string header = "D:\\\\record\\x"
                               "english\\x"
                               "Next\\x";
    Write(out, "version", header + ReadAll(demo / "version") + std::string("\x00\x00\x00", 3));
    Write(out, "info", header + ReadAll(demo / "payload" / "info") + std::string("\x02\x00\x00", 3));
    Write(out, "config",
          header + "[VIDEOFORMAT]\r\nvformat=0\r\n\r\n[SYSTEM]\r\npath = \"C:\\\"\r\n[RECORD]\npicture=x" +
              "\x04\x01\x01");
}

void FileListSeeds(const fs::path& out, const fs::path& demo)
{
    Write(out, "dvr", ReadAll(demo / "payload" / "dvr" / "file"));
    Write(out, "lumaris", ReadAll(demo / "payload" / "lumaris" / "file"));
    const std::string climbing = "dvr.exe\r\n..\\boot.ini\r\nbmp\\..\\..\\boot.ini\r\n.. \\boot.ini\r\n"
                                 "C:\\boot.ini\r\n\\boot.ini\r\n\\\\server\\share\\x\r\nCON\r\nbmp/./record.bmp\r\n"
                                 "help\\...\\x\r\n\r\nfile";
    Write(out, "climbing", climbing);
    // The same behind each byte-order mark, which makes a list Unicode.
    Write(out, "climbing-utf8", "\xEF\xBB\xBF" + climbing);
    std::string utf16 = "\xFF\xFE";
    for (const char c : climbing) {
        utf16 += std::string{c, '\0'};
    }
    Write(out, "climbing-utf16", utf16);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: fuzz_seeds OUT_DIR DEMO_DIR RAR_FIXTURES\n";
        return 2;
    }
    try {
        const fs::path out = argv[1];
        ArchiveSeeds(out / "archive", argv[2], argv[3]);
        ProfileSeeds(out / "profile", argv[2]);
        FileListSeeds(out / "filelist", argv[2]);
        // The structured harnesses start from a single byte and grow their own.
        Write(out / "roundtrip", "one", "\x01");
        Write(out / "carddriver", "one", "\x01");
    } catch (const std::exception& e) {
        std::cerr << "fuzz_seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
