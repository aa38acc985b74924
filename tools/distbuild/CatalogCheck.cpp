/*
 * Checks a catalog file against the table of keys and reports what a user would see go wrong.
 * CheckCatalog first settles the encoding and stops at files whose text could not be read as
 * meant. It then scans the decoded text once for the line numbers of sections and keys, and runs
 * CheckSection over the language sections and the table's fixed sections. Values come from
 * ReadProfileString, which is given the file's path, while the scan supplies only positions and
 * spellings. Encoding errors end the check; the other findings are warnings.
 */
#include "tools/distbuild/CatalogCheck.h"

#include "platform/Machine.h"
#include "platform/TextEncoding.h"
#include "setup/IniFile.h"
#include "setup/Languages.h"
#include "tools/distbuild/HostMachine.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace distbuild {

namespace {

using platform::WideToUtf8;

// Read with this default, a key the file lacks is told from every text it can hold.
constexpr std::wstring_view kAbsent = L"\x01\x02 no such key \x02\x01";
// Room for 1,048,576 characters, far above a usual text, so that CheckSection measures a value
// before any cut to a key's own capacity.
constexpr std::size_t kWholeValue = 1 << 20;

// Folds ASCII letters only; other characters stay as they are. Names must be folded both when
// stored in a Layout and when looked up, or the lookup misses.
std::wstring Fold(std::wstring_view name)
{
    std::wstring folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; });
    return folded;
}

// Returns a view into the caller's text, which has to live as long as the result. The '\r' is
// dropped at the end only, because lines are split at '\n' and a CR LF file leaves it there.
std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Where the sections and keys of the file are, by the profile reader's own
// rules (the first occurrence counts), for the messages' line numbers; the
// values themselves are read with the profile reader.
struct Layout {
    struct Section {
        std::size_t line = 0;
        struct Key {
            std::size_t line = 0;
            std::wstring name; // as the file spells it
        };
        std::map<std::wstring, Key> keys; // folded key -> where
        // The map sorts by name, so this list is what lets the unknown-key warnings follow the
        // file.
        std::vector<std::wstring> order;  // folded keys, in file order
    };
    std::map<std::wstring, Section> sections; // folded name -> section
};

// Walks the text once, warns of lines that will not be read, and records the first place of each
// section and key. Blank lines and lines starting with ';' are passed over, but they still count
// as lines.
Layout ScanLines(const std::wstring& text, const std::string& shown, Report& report)
{
    Layout layout;
    Layout::Section* current = nullptr;
    bool currentIsRepeat = false;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without '\n' ends at the text's end; start then lies beyond the size and the
        // loop stops.
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        const std::wstring_view line = Trim(std::wstring_view(text).substr(start, end - start));
        start = end + 1;
        ++number;
        if (line.empty() || line.front() == L';') {
            continue;
        }
        // The last ']' closes the name, so "[ English ] x" gives "English" and "[a]b]" gives
        // "a]b". A line with '[' but no ']' is treated as a possible key line below.
        if (line.front() == L'[' && line.rfind(L']') != std::wstring_view::npos) {
            const std::wstring name(Trim(line.substr(1, line.rfind(L']') - 1)));
            const auto [section, added] = layout.sections.emplace(Fold(name), Layout::Section{number, {}, {}});
            if (!added) {
                report.Warning(Warning::CatalogRepeat, shown, number,
                               "section [" + WideToUtf8(name) + "] again (first on line " +
                                   std::to_string(section->second.line) + "): only the first is read");
            }
            // For a repeated section this is the entry of the first one, so keys of both are
            // collected there. The pointer stays valid while sections are added, since std::map
            // does not move its elements.
            current = &section->second;
            currentIsRepeat = !added;
            continue;
        }
        // The first '=' divides the line: "a=b=c" has the key "a". A line without '=' and one that
        // starts with it both end up with an empty key and get the syntax warning.
        const std::size_t equals = line.find(L'=');
        const std::wstring key = equals == std::wstring_view::npos ? L"" : std::wstring(Trim(line.substr(0, equals)));
        if (key.empty()) {
            report.Warning(Warning::CatalogSyntax, shown, number,
                           "neither [section] nor key=value: the profile reader skips this line");
            continue;
        }
        if (current == nullptr) {
            report.Warning(Warning::CatalogSyntax, shown, number,
                           "'" + WideToUtf8(key) + "' stands before any section: it is never read");
            continue;
        }
        const auto [known, added] = current->keys.emplace(Fold(key), Layout::Section::Key{number, key});
        if (added) {
            current->order.push_back(Fold(key));
        }
        // Inside a repeated section the keys get no warning of their own; the section's warning
        // already covers them.
        if (!added && !currentIsRepeat) {
            report.Warning(Warning::CatalogRepeat, shown, number,
                           "'" + WideToUtf8(key) + "' again in this section (first on line " +
                               std::to_string(known->second.line) + "): only the first is read");
        }
    }
    return layout;
}

// Pairs a section's name in the file with the language name that messages use.
struct LanguageSection {
    std::wstring name;
    std::string language; // for messages
};

// The two catalogs name their sections differently: Version uses the display name, the other
// catalog infoSection. The message text is the display name in both cases.
std::vector<LanguageSection> LanguageSections(CatalogFile which)
{
    std::vector<LanguageSection> sections;
    for (int index = 0; index < kLanguageCount; ++index) {
        const LanguageInfo& language = LanguageByIndex(index);
        sections.push_back({which == CatalogFile::Version ? language.displayName : language.infoSection,
                            WideToUtf8(language.displayName)});
    }
    return sections;
}

// The entries of the table read from `which` in `section` (empty: the
// language sections), grouped by key in the table's order.
std::vector<std::vector<const CatalogKey*>> KeysOf(CatalogFile which, std::wstring_view section)
{
    std::vector<std::vector<const CatalogKey*>> groups;
    std::map<std::wstring, std::size_t> byKey;
    for (const CatalogKey* entry : kCatalogKeys) {
        if (entry->file != which || entry->section != section) {
            continue;
        }
        // groups.size() is the index the next group will get, so a new key points at the group
        // added just below, and a known key at its earlier one. Table entries A, B, a become the
        // groups {A, a} and {B}. No group is ever empty, which CheckSection relies on when it
        // takes the front.
        const auto [at, added] = byKey.emplace(Fold(entry->key), groups.size());
        if (added) {
            groups.emplace_back();
        }
        groups[at->second].push_back(entry);
    }
    return groups;
}

// Compares one section with the keys expected in it: first missing, empty and overlong texts, then
// keys the table does not know. `layout` must come from the same file that `file` names, or the
// line numbers would not fit the values.
void CheckSection(const std::wstring& file, const Layout& layout, const std::wstring& section, const std::string& whose,
                  const std::vector<std::vector<const CatalogKey*>>& groups, const std::string& shown, Report& report)
{
    const std::string sectionText = "[" + WideToUtf8(section) + "]";
    const auto found = layout.sections.find(Fold(section));
    // A missing section gets a single warning instead of one for each of its keys.
    if (found == layout.sections.end()) {
        report.Warning(Warning::CatalogMissingText, shown, 0,
                       "no section " + sectionText + ": " + whose + " show the English defaults");
        return;
    }
    for (const auto& group : groups) {
        const CatalogKey& first = *group.front();
        // Key, default text and place are taken from the group's first entry; only the length is
        // tested for each entry.
        const std::wstring value = ReadProfileString(file, section, first.key, kAbsent, kWholeValue);
        const std::string keyText = "'" + WideToUtf8(first.key) + "'";
        if (value == kAbsent) {
            report.Warning(Warning::CatalogMissingText, shown, found->second.line,
                           sectionText + " has no key " + keyText + ": the English default \"" +
                               WideToUtf8(first.defaultText) + "\" shows (" + WideToUtf8(first.shownIn) + ")");
            continue;
        }
        const auto keyLine = found->second.keys.find(Fold(first.key));
        // If the scan has no such key although the reader found a value, the section's own line is
        // named instead.
        const std::size_t line = keyLine == found->second.keys.end() ? found->second.line : keyLine->second.line;
        // An empty value is reported only when the default has text, since otherwise nothing is
        // lost.
        if (value.empty() && !first.defaultText.empty()) {
            report.Warning(Warning::CatalogEmptyText, shown, line,
                           keyText + " in " + sectionText + " is empty: " + WideToUtf8(first.shownIn) +
                               " shows nothing (only a missing key shows the English default)");
            continue;
        }
        for (const CatalogKey* entry : group) {
            // The terminator needs one place of the capacity: with a capacity of 64, a text of 63
            // passes and one of 64 is reported as cut to 63. Places sharing a key can differ in
            // capacity, so each one that cuts the text gets its own warning.
            if (value.size() + 1 > entry->capacity) {
                report.Warning(Warning::CatalogLongText, shown, line,
                               keyText + " in " + sectionText + " is " + std::to_string(value.size()) +
                                   " characters long: " + WideToUtf8(entry->shownIn) + " shows only the first " +
                                   std::to_string(entry->capacity - 1));
            }
        }
    }
    // A misspelt key is a text that never shows: the English default stands in.
    std::set<std::wstring> read{Fold(catalog_keys::kPayloadLanguageKey)};
    // The set already holds kPayloadLanguageKey, so that key is not reported as unknown in
    // whichever section it stands.
    for (const auto& group : groups) {
        read.insert(Fold(group.front()->key));
    }
    for (const std::wstring& folded : found->second.order) {
        if (read.count(folded) == 0) {
            // The lookup cannot fail, because ScanLines adds a key to the list and to the map
            // together. The entry gives back the spelling used in the file.
            const auto& key = found->second.keys.at(folded);
            report.Warning(Warning::CatalogUnknownKey, shown, key.line,
                           "'" + WideToUtf8(key.name) + "' in " + sectionText +
                               " is no text the programs read (a misspelt key?)");
        }
    }
}

} // namespace

void CheckCatalog(CatalogFile which, const std::filesystem::path& host, const std::string& shown, Report& report)
{
    // Binary mode keeps the bytes as they are, which the encoding tests below depend on.
    std::ifstream in(host, std::ios::binary);
    if (!in) {
        report.Error(shown, 0, "cannot be read");
        return;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::wstring text;
    if (platform::StartsWithUtf16LeBom(bytes)) {
        // The mark itself takes two bytes, so an odd total means an odd text: 7 bytes are the
        // mark, two units and one byte left over.
        if (bytes.size() % 2 != 0) {
            report.Warning(Warning::CatalogEncoding, shown, 0,
                           "UTF-16 text of an odd number of bytes: the last byte is lost");
        }
        text = platform::DecodeUtf16Le(std::string_view(bytes).substr(platform::kUtf16LeBom.size()));
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        // Ends the check here, as going on would add a missing-text warning for sections that are
        // plainly in the file.
        report.Error(shown, 1,
                     "starts with a UTF-8 byte-order mark, which Windows' profile reader takes for text: the first "
                     "section is never found; save the catalog as UTF-16 LE with a byte-order mark");
        return;
    } else {
        // Tested after the UTF-16 branch, because UTF-16 text with a mark normally holds NUL
        // bytes.
        if (bytes.find('\0') != std::string::npos) {
            report.Error(shown, 0, "not a text file (it holds NUL bytes; UTF-16 needs its byte-order mark FF FE)");
            return;
        }
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
        // Bytes that survive the way to wide text and back are taken for UTF-8: C3 A9 is a valid
        // sequence, a lone E9 is not. ASCII would survive as well, hence the test before it.
        if (!ascii && WideToUtf8(platform::Utf8ToWide(bytes)) == bytes) {
            report.Error(shown, 0,
                         "UTF-8 text without a byte-order mark: Windows reads it in the code page of the user's "
                         "system, where no UTF-8 text shows right; save the catalog as UTF-16 LE with a byte-order "
                         "mark");
            return;
        }
        // Only a warning: such a file can be read, so the checks of its sections still follow.
        if (!ascii) {
            report.Warning(Warning::CatalogEncoding, shown, 0,
                           "8-bit text that is not ASCII: Windows reads it in the code page of the user's system, "
                           "so the texts depend on the user's language settings; save the catalog as UTF-16 LE with "
                           "a byte-order mark");
        }
        text = platform::System().AnsiToWide(bytes);
    }
    const Layout layout = ScanLines(text, shown, report);
    const std::wstring file = HostWide(host);
    // The empty section name selects the table entries that belong to the language sections; the
    // same groups serve each language.
    const auto languageKeys = KeysOf(which, {});
    for (const LanguageSection& section : LanguageSections(which)) {
        CheckSection(file, layout, section.name, "the texts in " + section.language, languageKeys, shown, report);
    }
    // Several table entries can share a fixed section; the set makes sure that it is checked once.
    std::set<std::wstring_view> fixedSections;
    for (const CatalogKey* entry : kCatalogKeys) {
        if (entry->file == which && !entry->section.empty()) {
            fixedSections.insert(entry->section);
        }
    }
    for (const std::wstring_view section : fixedSections) {
        CheckSection(file, layout, std::wstring(section), "its texts", KeysOf(which, section), shown, report);
    }
}

} // namespace distbuild
