/*
 * Implements the simulated machine's text conversion, mutex names, socket count, program runs and
 * resource lookup on public fields that a test sets and inspects. Text goes through the UTF-8
 * helpers or a 128-entry table, depending on the code page. The ANSI direction replaces what it
 * cannot express, while the OEM direction refuses the whole text. A program run is recorded first,
 * then checked against the disk, then interrupted by the test's hook, and only then judged, so the
 * hook can still change the library that registration reads.
 */
#include "platform/sim/SimSystem.h"

#include "platform/TextEncoding.h"
#include "platform/sim/WindowsPath.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform::sim {

namespace {

using UpperHalf = std::array<char16_t, 128>; // the characters of bytes 0x80..0xFF

// Code page 1252 differs from Latin-1 only in 0x80..0x9F.
constexpr UpperHalf kCp1252 = [] {
    // The five bytes the page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control
    // characters of the same value, so every byte survives a trip to wide text and back.
    constexpr std::array<char16_t, 32> kHigh = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    UpperHalf page{};
    for (std::size_t i = 0; i < page.size(); ++i) {
        page[i] = i < kHigh.size() ? kHigh[i] : static_cast<char16_t>(0x80 + i);
    }
    return page;
}();

// Code page 437, the OEM page of United States systems.
constexpr UpperHalf kCp437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// What Windows' best fit gives, with conversion flags 0, for characters code
// page 1252 lacks: the full-width forms U+FF01..U+FF5E become their ASCII
// characters (see BestFit), a prime an apostrophe, Latin letters outside the
// page their base letter.
struct BestFitEntry {
    char16_t from;
    char to;
};
constexpr std::array<BestFitEntry, 4> kBestFit = {{
    {0x2032, '\''},
    {0x0100, 'A'},
    {0x0101, 'a'},
    {0x0107, 'c'},
}};

constexpr char kDefaultChar = '?';

std::optional<char> ExactByte(const UpperHalf& page, wchar_t unit)
{
    // Masking to 16 bits makes the unit comparable with the char16_t entries, whatever the width
    // and sign of wchar_t.
    const auto value = static_cast<unsigned>(unit) & 0xFFFF;
    if (value < 0x80) {
        return static_cast<char>(value);
    }
    // The table is searched backwards from character to byte, and the index is the byte's offset
    // from 0x80: U+00E9 stands at index 2 of page 437 and gives 0x82.
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i] == value) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::optional<char> BestFit(wchar_t unit)
{
    const auto value = static_cast<unsigned>(unit) & 0xFFFF;
    if (value >= 0xFF01 && value <= 0xFF5E) {
        // Full-width forms keep ASCII order, so one offset serves them all: U+FF21 is 0x20 past
        // the first, giving 0x41, 'A'.
        return static_cast<char>(value - 0xFF01 + 0x21);
    }
    for (const BestFitEntry& entry : kBestFit) {
        if (entry.from == value) {
            return entry.to;
        }
    }
    return std::nullopt;
}

// A single-byte page converted as with flags 0: exact, else best fit, else
// the default character.
std::string ToSingleByte(const UpperHalf& page, std::wstring_view text)
{
    std::string bytes;
    for (const wchar_t unit : text) {
        // Each unit yields exactly one byte, so a surrogate pair comes out as two question marks.
        bytes.push_back(ExactByte(page, unit).value_or(BestFit(unit).value_or(kDefaultChar)));
    }
    return bytes;
}

std::wstring FromSingleByte(const UpperHalf& page, std::string_view bytes)
{
    std::wstring text;
    for (const char byte : bytes) {
        // Plain char may be signed; without this cast a byte from 0x80 up could turn negative and
        // miss the table.
        const auto value = static_cast<unsigned char>(byte);
        text.push_back(static_cast<wchar_t>(value < 0x80 ? value : page[value - 0x80]));
    }
    return text;
}

} // namespace

// True means the name was already taken. The set keeps the name either way, so a second call with
// it reports true.
bool SimSystem::CreateSingleInstanceMutex(const std::wstring& name) { return !mutexNames.insert(name).second; }

bool SimSystem::StartSockets()
{
    // A failed start is not counted, so only a successful one is to be paired with StopSockets.
    if (socketsFail) {
        return false;
    }
    ++socketUsers;
    return true;
}

std::wstring SimSystem::AnsiToWide(std::string_view bytes)
{
    // Any code page other than 65001 is treated as 1252.
    return codePage == 65001 ? Utf8ToWide(bytes) : FromSingleByte(kCp1252, bytes);
}

std::string SimSystem::WideToAnsi(std::wstring_view text)
{
    return codePage == 65001 ? WideToUtf8(text) : ToSingleByte(kCp1252, text);
}

std::optional<std::string> SimSystem::WideToOemExact(std::wstring_view text)
{
    if (oemCodePage == 65001) {
        std::string bytes = WideToUtf8(text);
        // Converting back and comparing detects text that UTF-8 did not carry unchanged.
        if (Utf8ToWide(bytes) != text) {
            return std::nullopt;
        }
        return bytes;
    }
    std::string bytes;
    for (const wchar_t unit : text) {
        // No best fit applies here: one character outside page 437, such as U+2019, makes the
        // whole result empty-handed rather than approximate.
        const std::optional<char> byte = ExactByte(kCp437, unit);
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

std::optional<unsigned long> SimSystem::RunAndWait(const std::wstring& program, const std::wstring& arguments,
                                                   unsigned timeoutMs)
{
    // Recorded before the existence check, so a program that never starts still appears in the
    // list.
    runs.push_back({program, arguments, timeoutMs});
    if (!m_files.FileExists(program)) {
        return std::nullopt; // CreateProcess finds no program to start
    }
    if (whileRunning) {
        whileRunning();
    }
    // SamePath ignores ASCII case and resolves the path, so "C:/WINDOWS/system32/regsvr32.exe"
    // matches the default folder too.
    if (!SamePath(program, systemDirectory + L"\\regsvr32.exe")) {
        return 0;
    }
    return Regsvr32(arguments);
}

unsigned long SimSystem::Regsvr32(const std::wstring& arguments) const
{
    constexpr unsigned long kBadArguments = 1;
    constexpr unsigned long kLoadFailed = 3;
    constexpr unsigned long kEntryMissing = 4;
    constexpr unsigned long kEntryFailed = 5;
    // Switches, then the library, quoted or bare.
    bool unregister = false;
    std::optional<std::wstring> library;
    // Each pass consumes blanks, a quoted library or a bare word, and a later library replaces an
    // earlier one. An unquoted path with a blank is therefore split: C:\My Files\a.dll leaves only
    // Files\a.dll.
    for (std::size_t at = 0; at < arguments.size();) {
        if (arguments[at] == L' ') {
            ++at;
        } else if (arguments[at] == L'"') {
            const std::size_t end = arguments.find(L'"', at + 1);
            // Without a closing quote, the rest of the arguments is the library.
            library = arguments.substr(at + 1, end == std::wstring::npos ? std::wstring::npos : end - at - 1);
            at = end == std::wstring::npos ? arguments.size() : end + 1;
        } else {
            // The last word has no blank after it, so the end is clamped to the length, which also
            // ends the loop.
            const std::size_t end = std::min(arguments.find(L' ', at), arguments.size());
            const std::wstring word = arguments.substr(at, end - at);
            if (EqualIgnoringAsciiCase(word, L"/u")) {
                unregister = true;
            } else if (word.front() != L'/') {
                library = word;
            } else if (!EqualIgnoringAsciiCase(word, L"/s")) {
                return kBadArguments; // it shows its usage; the simulated one knows /u and /s only
            }
            at = end;
        }
    }
    if (!library) {
        return kBadArguments;
    }
    std::string image;
    if (!m_files.ReadFile(*library, image) || !image.starts_with(kSimLibraryMark)) {
        return kLoadFailed;
    }
    // The names of a line after its mark, each followed by a blank.
    const auto names = [&image](std::string_view mark) {
        const std::size_t start = image.find(mark);
        if (start == std::string::npos) {
            return std::string();
        }
        const std::size_t end = std::min(image.find('\n', start), image.size());
        return image.substr(start + mark.size(), end - start - mark.size()) + ' ';
    };
    // Blanks on both sides make the search match whole names only; the blank that the lambda
    // appends lets the last name on a line match.
    const std::string entry = ' ' + std::string(unregister ? "DllUnregisterServer" : "DllRegisterServer") + ' ';
    if (names(kSimLibraryMark).find(entry) == std::string::npos) {
        return kEntryMissing;
    }
    // Reached only for an exported entry, so a name listed as failing but not exported ends with
    // 4, not 5.
    return names(kSimFailingMark).find(entry) == std::string::npos ? 0 : kEntryFailed;
}

std::optional<std::string> SimSystem::ProgramResource(int id)
{
    const auto found = resources.find(id);
    // An empty resource is still found; only an unknown id gives nothing.
    return found != resources.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

} // namespace platform::sim
