// The packer and the unpacker together: a tree the input describes (folders
// and files, names with blanks, dots, accents and Chinese, sizes up to a few
// kilobytes, read-only files) is packed as RAR 4, as RAR 5 and as solid,
// compressed RAR 5 (the smallest dictionary; matches reach across files) by
// the payload packer's writer and unpacked by ExtractArchive through the real
// facility. Each time the work folder must then hold that very tree: every
// folder, every file with its bytes, nothing more, without a message, and the
// read-only attribute where the format carries it (RAR 5; libarchive drops it
// for RAR 4 entries written on Windows).

#include "FuzzWorld.h"
#include "platform/TextEncoding.h"
#include "setup/ExtractArchive.h"
#include "tools/rar/RarWriter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

const std::wstring kArchive = L"C:\\Setup Disk\\data\\data.rar";
const std::wstring kWork = L"C:\\Users\\Ana\\AppData\\Local\\Temp\\SETUP\\";
constexpr std::size_t kMaxPath = 259;

// Letters of names a vendor ships. Only ASCII letters come in both cases: the
// simulated disk, like the tests' trees, folds ASCII case alone.
const std::wstring kLetters = L"abcXYZ019 .-_()\u00e9\u00fc\u00e7\u00f1\u4e2d\u6587\u5f55\u50cf";

std::wstring Name(FuzzedDataProvider& input)
{
    std::wstring name;
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, 12);
    for (std::size_t i = 0; i < length; ++i) {
        name += kLetters[input.ConsumeIntegralInRange<std::size_t>(0, kLetters.size() - 1)];
    }
    // Windows drops dots and blanks at the end of a name: such a name is not
    // one a packed folder can hold.
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) {
        name.pop_back();
    }
    return name.empty() ? L"n" : name;
}

std::wstring Key(std::wstring path)
{
    std::transform(path.begin(), path.end(), path.begin(), fuzz::AsciiLower);
    return path;
}

struct Item {
    std::wstring path; // backslashes, relative to the work folder
    bool folder = false;
    std::string data;
    bool readOnly = false;
};

std::vector<Item> Tree(FuzzedDataProvider& input)
{
    std::vector<Item> items;
    std::vector<std::wstring> folders{L""};
    std::set<std::wstring> taken;
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 24);
    for (std::size_t i = 0; i < count && input.remaining_bytes() > 0; ++i) {
        const std::wstring& parent = folders[input.ConsumeIntegralInRange<std::size_t>(0, folders.size() - 1)];
        Item item;
        item.path = (parent.empty() ? L"" : parent + L"\\") + Name(input);
        item.folder = input.ConsumeBool();
        if (!item.folder) {
            item.readOnly = input.ConsumeBool();
            item.data = input.ConsumeRandomLengthString(4096);
        }
        if (kWork.size() + item.path.size() > kMaxPath || !taken.insert(Key(item.path)).second) {
            continue;
        }
        if (item.folder) {
            folders.push_back(item.path);
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<rarpack::Entry> Entries(const std::vector<Item>& items)
{
    std::vector<rarpack::Entry> entries;
    for (const Item& item : items) {
        rarpack::Entry entry;
        std::wstring slashed = item.path;
        std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
        entry.path = platform::WideToUtf8(slashed);
        entry.folder = item.folder;
        entry.data = item.data;
        entry.readOnly = item.readOnly;
        entries.push_back(std::move(entry));
    }
    return entries;
}

void CheckRoundTrip(const std::vector<Item>& items, rarpack::Format format)
{
    fuzz::World world(0);
    world.machine.system.modulePath = L"C:\\Setup Disk\\setup.exe";
    rarpack::CompressionSettings small;
    small.dictionary = 0x20000;
    world.machine.files.AddFile(kArchive, format == rarpack::Format::Rar5Compressed
                                              ? rarpack::WriteCompressedArchive(Entries(items), small)
                                              : rarpack::WriteArchive(Entries(items), format));
    world.machine.files.AddFolder(kWork);
    platform::sim::SimFileSystem& disk = world.machine.files;

    fuzz::Require(ExtractArchive(kArchive.c_str(), kWork.c_str()) == 1, "a packed tree unpacks");
    fuzz::Require(world.ui.MessageBoxes().empty(), "a packed tree unpacks without a message");
    std::set<std::wstring> expected{Key(kWork.substr(0, kWork.size() - 1))};
    for (const Item& item : items) {
        const std::wstring path = kWork + item.path;
        expected.insert(Key(path));
        if (item.folder) {
            fuzz::Require(disk.FolderExists(path), "every folder is there");
            continue;
        }
        fuzz::Require(disk.Contents(path) == item.data, "every file holds its bytes");
        const auto attributes = disk.GetAttributes(path);
        const bool readOnly = attributes && (*attributes & platform::kAttributeReadOnly) != 0;
        fuzz::Require(readOnly == (item.readOnly && format != rarpack::Format::Rar4),
                      "a file is read-only exactly when its RAR 5 entry says so");
    }
    for (const std::wstring& path : disk.AllPaths()) {
        if (path.starts_with(Key(kWork))) {
            fuzz::Require(expected.count(path) != 0, "nothing but the tree is unpacked");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::vector<Item> items = Tree(input);
    CheckRoundTrip(items, rarpack::Format::Rar4);
    CheckRoundTrip(items, rarpack::Format::Rar5);
    CheckRoundTrip(items, rarpack::Format::Rar5Compressed);
    return 0;
}
