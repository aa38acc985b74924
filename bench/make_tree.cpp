// bench_tree DESTINATION MEGABYTES
//
// Writes the benchmark's payload folder: 2,000 files of mixed sizes adding up to
// MEGABYTES MiB in 125 nested folders, the same tree for the same arguments. The
// mix is a vendor payload's: many small files (1-32 KiB: texts, resources), some
// medium ones (100-800 KiB: libraries) and a few large ones (1-4 MiB: programs,
// drivers), scaled together so that two sizes differ in bytes but not in entries.
// Some names are Chinese or carry blanks, and every 50th file is read-only, so the
// name conversion and the attribute step are part of what is measured.
// DESTINATION must not exist yet.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 2000;
constexpr int kFolders = 125;
constexpr int kMaxDepth = 4;
constexpr int kReadOnlyEvery = 50;

// A fixed generator (the standard distributions differ between libraries), so the
// tree is the same wherever it is made.
class Random {
public:
    std::uint64_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    std::uint64_t Between(std::uint64_t low, std::uint64_t high) { return low + Next() % (high - low + 1); }

private:
    std::uint64_t m_state = 0x9E3779B97F4A7C15ULL;
};

std::uint64_t NaturalSize(Random& random, int index)
{
    constexpr std::uint64_t kKib = 1024;
    if (index % 100 == 99) {
        return random.Between(1024 * kKib, 4096 * kKib);
    }
    if (index % 100 >= 85) {
        return random.Between(100 * kKib, 800 * kKib);
    }
    return random.Between(1 * kKib, 32 * kKib);
}

std::string FolderName(int index)
{
    char name[32];
    std::snprintf(name, sizeof(name), "dir%03d", index);
    if (index % 9 == 4) {
        return std::string("\xE6\x95\xB0\xE6\x8D\xAE ") + name; // "数据 "
    }
    return index % 7 == 3 ? std::string("Program Files ") + name : name;
}

std::string FileName(int index)
{
    char name[32];
    std::snprintf(name, sizeof(name), "file%04d.bin", index);
    return index % 10 == 5 ? std::string("\xE6\x96\x87\xE4\xBB\xB6 ") + name : name; // "文件 "
}

void WriteData(const fs::path& path, std::uint64_t size, Random& random)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::vector<std::uint64_t> block(8192);
    while (size > 0) {
        for (auto& word : block) {
            word = random.Next();
        }
        const std::uint64_t chunk = std::min<std::uint64_t>(size, block.size() * sizeof(std::uint64_t));
        file.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(chunk));
        size -= chunk;
    }
    if (!file.flush()) {
        throw fs::filesystem_error("cannot write", path, std::make_error_code(std::errc::io_error));
    }
}

void MakeTree(const fs::path& root, std::uint64_t totalBytes)
{
    Random random;
    fs::create_directory(root);
    if (!fs::is_empty(root)) {
        throw fs::filesystem_error("not empty", root, std::make_error_code(std::errc::file_exists));
    }

    std::vector<fs::path> folders{root};
    std::vector<int> depth{0};
    for (int i = 0; i < kFolders; ++i) {
        std::size_t parent = random.Next() % folders.size();
        while (depth[parent] >= kMaxDepth) {
            parent = random.Next() % folders.size();
        }
        folders.push_back(folders[parent] / FolderName(i));
        depth.push_back(depth[parent] + 1);
        fs::create_directory(folders.back());
    }

    std::vector<std::uint64_t> sizes;
    std::uint64_t natural = 0;
    for (int i = 0; i < kFiles; ++i) {
        sizes.push_back(NaturalSize(random, i));
        natural += sizes.back();
    }
    std::uint64_t written = 0;
    for (int i = 0; i < kFiles; ++i) {
        // Scaled to the total; the last file takes up what rounding left over.
        const std::uint64_t size =
            i + 1 < kFiles ? static_cast<std::uint64_t>(static_cast<double>(sizes[i]) * totalBytes / natural)
                           : totalBytes - written;
        const fs::path path = folders[random.Next() % folders.size()] / FileName(i);
        WriteData(path, size, random);
        written += size;
        if (i % kReadOnlyEvery == kReadOnlyEvery - 1) {
            fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: bench_tree DESTINATION MEGABYTES\n", stderr);
        return 2;
    }
    try {
        const std::uint64_t megabytes = std::stoull(argv[2]);
        MakeTree(argv[1], megabytes * 1024 * 1024);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_tree: %s\n", error.what());
        return 1;
    }
    return 0;
}
