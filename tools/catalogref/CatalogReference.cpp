#include "tools/catalogref/CatalogReference.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

// The rows of one table: the keys of one catalog and section kind.
struct Row {
    std::wstring_view key;
    std::wstring_view defaultText;
    std::size_t capacity;
    std::vector<std::wstring_view> places;
};

// Key names match without regard to letter case; the table's names are ASCII.
bool SameKey(std::wstring_view a, std::wstring_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

std::vector<Row> RowsOf(std::span<const CatalogKey* const> keys, CatalogFile file, bool fixedSection)
{
    std::vector<Row> rows;
    for (const CatalogKey* entry : keys) {
        if (entry->file != file || entry->section.empty() == fixedSection) {
            continue;
        }
        const auto same = [entry](const Row& row) { return SameKey(row.key, entry->key); };
        if (const auto row = std::find_if(rows.begin(), rows.end(), same); row != rows.end()) {
            row->capacity = std::min(row->capacity, entry->capacity);
            row->places.push_back(entry->shownIn);
            continue;
        }
        rows.push_back(Row{entry->key, entry->defaultText, entry->capacity, {entry->shownIn}});
    }
    return rows;
}

// A cell's text: '|' would end the cell.
std::string Cell(std::wstring_view text)
{
    std::string cell;
    for (const char c : platform::WideToUtf8(text)) {
        if (c == '|') {
            cell += '\\';
        }
        cell += c;
    }
    return cell;
}

// A catalog value as the translator writes it: in quotes where blanks at its
// ends would otherwise be dropped, as code so that Markdown shows it as is.
std::string Value(std::wstring_view text)
{
    const bool blankEnds = !text.empty() && (text.front() == L' ' || text.back() == L' ');
    const std::string value = blankEnds ? "\"" + Cell(text) + "\"" : Cell(text);
    // A fence longer than any run of backticks in the value.
    std::size_t run = 0;
    std::size_t longest = 0;
    for (const char c : value) {
        run = c == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    const std::string fence(longest + 1, '`');
    const bool pad = longest > 0;
    return fence + (pad ? " " : "") + value + (pad ? " " : "") + fence;
}

std::string Table(const std::vector<Row>& rows)
{
    std::string text = "| Key | English text | Capacity | Longest text shown whole | Shown in |\n"
                       "|---|---|---|---|---|\n";
    for (const Row& row : rows) {
        std::string places;
        for (const std::wstring_view place : row.places) {
            places += (places.empty() ? "" : "; ") + Cell(place);
        }
        text += "| " + Value(row.key) + " | " + Value(row.defaultText) + " | " + std::to_string(row.capacity) + " | " +
                std::to_string(row.capacity - 1) + " | " + places + " |\n";
    }
    return text;
}

constexpr std::string_view kIntroduction = R"md(# Catalog keys of the setup program

<!-- Printed by catalogref from setup/CatalogKeys.h; do not edit. To print it
     again: cmake --build --preset native --target catalog-keys-doc -->

setup.exe shows every text in the language the user chooses. It reads the
texts from two catalogs that come with the distribution; this reference lists
every key it reads, the English text it shows when a catalog has none, and how
long a text may be.

## How a catalog is written

A catalog is a text file without an extension, in INI form:

```
[English]
Next=Next >
Processing_completed="Processing completed "
```

- `[name]` on a line of its own opens a section; `key=value` inside a section
  gives a key its text. A value is the rest of its line after the first `=`.
- Section and key names match without regard to letter case (`[english]` is
  `[English]`).
- Blanks (spaces and tabs) around a key and around a value are dropped. A value
  in one pair of matching quotes (`"..."` or `'...'`) loses the quotes and keeps
  its blanks: that is how a text begins or ends with a blank.
- When a section, or a key within one section, occurs twice, the first
  occurrence counts; the second is never read.
- A file that begins with the UTF-16 little-endian byte-order mark (bytes FF FE)
  is read as UTF-16 LE. Any other file is read as 8-bit text in the system code
  page of the PC that runs setup: its Chinese or Portuguese texts show only on a
  PC whose code page has those characters. A catalog saved as UTF-16 LE with the
  byte-order mark shows every language on every PC.
- Lines may end in CR LF or LF. Lines that are neither a section nor a key are
  ignored.
- A missing catalog, section or key shows the English text of the tables below;
  a key with an empty value shows an empty text, not the English one.
- Each text is read into a buffer of the given capacity (in UTF-16 units, the
  terminator included): a text of more than capacity - 1 units is cut to that
  length. A Chinese or Portuguese character is one unit.
)md";

constexpr std::string_view kVersionCatalog = R"md(
## "version", beside setup.exe

Read before the payload is unpacked: by the language dialog, in the section of
the language selected in its list, and by the extraction dialog, in the section
of the language the user chose. Its sections are named by the languages' English
names: `[English]`, `[Portuguese]`, `[Simplified Chinese]`,
`[Traditional Chinese]`. Give each section every key below: a key it lacks
shows in English.

)md";

constexpr std::string_view kInfoCatalog = R"md(
## "info", in the payload (data\data.rar)

Read once the payload is unpacked, by the main menu and every later page and
message.

### Section `[version]`

The products' versions, shown on the main menu after each product's label. One
section for all languages. A button shows its label, a blank and the version in
one text of at most 63 units: what goes beyond is cut.

)md";

constexpr std::string_view kInfoLanguageSections = R"md(
Setup itself writes the key `language` into this section after unpacking (the
index of the chosen language); a vendor's catalog need not carry it, and a value
it carries is replaced.

### Language sections

One section per language, named `[english]`, `[portuguese]`, `[simplified]`
and `[traditional]`. Give each section every key below: a key it lacks shows in
English.

)md";

} // namespace

std::string CatalogReference(std::span<const CatalogKey* const> keys)
{
    std::string text(kIntroduction);
    text += kVersionCatalog;
    text += Table(RowsOf(keys, CatalogFile::Version, false));
    text += kInfoCatalog;
    text += Table(RowsOf(keys, CatalogFile::Info, true));
    text += kInfoLanguageSections;
    text += Table(RowsOf(keys, CatalogFile::Info, false));
    return text;
}
