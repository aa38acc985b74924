// The profile reader and writer on any bytes, as the catalogs and the
// recorder's "config" may hold: UTF-16 (with its byte-order mark) or 8-bit text
// in either code page the simulated machine knows. Every key the programs read
// is read with its capacity, then one key the programs write is written, and:
// - the new file is the old one with one region changed: at most one old line
//   replaced and at most two lines added (a key, or a section and its key);
//   every other line keeps its very bytes, also a hand-edited layout;
// - a plain value reads back as it was written;
// - no read returns more than its capacity allows.

#include "FuzzWorld.h"
#include "platform/TextEncoding.h"
#include "setup/IniFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::wstring kConfig = L"C:\\Program Files\\DVR\\config";

struct Read {
    std::wstring_view section;
    std::wstring_view key;
    std::size_t capacity;
};

// The reads of the catalogs, the payload's "info" and the version catalog.
constexpr std::array<Read, 12> kReads{{
    {L"english", L"Extract_info", 128},
    {L"english", L"Extract_file", 32},
    {L"simplified", L"No_card_prompt", 128},
    {L"traditional", L"DRIVER_INSTALL_SUCCESS", 48},
    {L"portuguese", L"Install_dvr", 64},
    {L"version", L"dvr", 32},
    {L"version", L"language", 0},
    {L"VIDEOFORMAT", L"vformat", 260},
    {L"SYSTEM", L"path", 260},
    {L"english", L"Choose_folder", 1},
    {L"english", L"Next", 2},
    {L"RECORD", L"picture", 260},
}};

struct Write {
    std::wstring_view section;
    std::wstring_view key;
};

// The writes of the install: the recorder's configuration and the payload's "info".
constexpr std::array<Write, 6> kWrites{{
    {L"VIDEOFORMAT", L"vformat"},
    {L"RECORD", L"picture"},
    {L"BACKUP", L"path"},
    {L"LANGUAGE", L"lang"},
    {L"SYSTEM", L"path"},
    {L"version", L"language"},
}};

// The file's lines with their line ends, as bytes: split after each LF, in
// units of two bytes for UTF-16 (the byte-order mark apart). An odd last byte
// of a UTF-16 file is half a character and belongs to no line.
std::vector<std::string> Lines(std::string_view bytes, bool utf16)
{
    std::vector<std::string> lines;
    const std::size_t unit = utf16 ? 2 : 1;
    if (utf16) {
        bytes.remove_prefix(platform::kUtf16LeBom.size());
        bytes.remove_suffix(bytes.size() % 2);
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); i += unit) {
        const bool lineFeed = bytes[i] == '\n' && (!utf16 || bytes[i + 1] == '\0');
        if (lineFeed) {
            lines.emplace_back(bytes.substr(start, i + unit - start));
            start = i + unit;
        }
    }
    if (start < bytes.size()) {
        lines.emplace_back(bytes.substr(start));
    }
    return lines;
}

bool Ended(const std::string& line, bool utf16)
{
    return utf16 ? line.ends_with(std::string_view("\n\0", 2)) : line.ends_with('\n');
}

// An old line is kept when its bytes are there; a last line without a line end
// gets one when something is added after it.
bool Kept(const std::string& oldLine, const std::string& newLine, bool utf16)
{
    if (oldLine == newLine) {
        return true;
    }
    const std::string crlf = utf16 ? std::string("\r\0\n\0", 4) : std::string("\r\n");
    return !Ended(oldLine, utf16) && newLine == oldLine + crlf;
}

void CheckOnlyOneRegionChanged(std::string_view before, std::string_view after, bool utf16)
{
    if (utf16) {
        fuzz::Require(platform::StartsWithUtf16LeBom(after), "a UTF-16 file stays UTF-16");
    }
    const auto oldLines = Lines(before, utf16);
    const auto newLines = Lines(after, utf16);
    std::size_t prefix = 0;
    while (prefix < oldLines.size() && prefix < newLines.size() && Kept(oldLines[prefix], newLines[prefix], utf16)) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < oldLines.size() - prefix && suffix < newLines.size() - prefix &&
           oldLines[oldLines.size() - 1 - suffix] == newLines[newLines.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::size_t removed = oldLines.size() - prefix - suffix;
    const std::size_t added = newLines.size() - prefix - suffix;
    fuzz::Require(removed <= 1, "at most one old line is replaced");
    fuzz::Require(added >= 1 && added <= 2, "one key line, or a section and its key, is written");
    fuzz::Require(removed == 0 || added == 1, "a replaced key line becomes one line");
}

// A value that the reader gives back unchanged: printable ASCII, no blank or
// quote at either end (those the reader drops), nothing that ends a line.
bool Plain(std::wstring_view value)
{
    for (const wchar_t c : value) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    const auto dropped = [](wchar_t c) { return c == L' ' || c == L'"' || c == L'\''; };
    return value.empty() || (!dropped(value.front()) && !dropped(value.back()));
}

// Bytes as the units of the same values (Latin-1), enough to name any line.
std::wstring Wide(const std::string& bytes)
{
    std::wstring text;
    for (const unsigned char c : bytes) {
        text.push_back(static_cast<wchar_t>(c));
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    fuzz::World world;
    const bool utf16 = input.ConsumeBool();
    world.machine.system.codePage = input.ConsumeBool() ? 65001 : 1252;
    const Write write = kWrites[input.ConsumeIntegralInRange<std::size_t>(0, kWrites.size() - 1)];
    // The programs write digits, language names and paths, and no path holds a
    // control character: a value never brings a line end of its own.
    std::wstring value = Wide(input.ConsumeRandomLengthString(300));
    std::erase_if(value, [](wchar_t c) { return c < 0x20; });
    // A section and key the input names itself, to reach the lines it holds.
    const std::wstring ownSection = Wide(input.ConsumeRandomLengthString(16));
    const std::wstring ownKey = Wide(input.ConsumeRandomLengthString(16));
    std::string bytes = input.ConsumeRemainingBytesAsString();
    if (utf16) {
        bytes.insert(0, platform::kUtf16LeBom);
    }
    // The file's own mark decides, as it does for the reader.
    const bool wide = platform::StartsWithUtf16LeBom(bytes);
    world.machine.files.AddFile(kConfig, bytes);

    for (const Read& read : kReads) {
        const std::wstring text = ReadProfileString(kConfig, read.section, read.key, L"default", read.capacity);
        fuzz::Require(text.size() + 1 <= read.capacity || (read.capacity == 0 && text.empty()),
                      "a read fits its capacity");
        ReadProfileInt(kConfig, read.section, read.key, -1);
    }
    const std::wstring own = ReadProfileString(kConfig, ownSection, ownKey, L"", 260);
    fuzz::Require(own.size() < 260, "a read fits its capacity");

    fuzz::Require(WriteProfileString(kConfig, write.section, write.key, value), "the write succeeds");
    const auto after = world.machine.files.Contents(kConfig);
    fuzz::Require(after.has_value(), "the file is still there");
    CheckOnlyOneRegionChanged(bytes, *after, wide);
    fuzz::Require(!world.machine.files.Exists(ProfileReplacementPath(kConfig)), "no replacement file is left");
    if (Plain(value)) {
        fuzz::Require(ReadProfileString(kConfig, write.section, write.key, L"<none>", 4096) == value,
                      "the written value reads back");
    }
    return 0;
}
