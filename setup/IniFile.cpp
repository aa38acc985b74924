#include "setup/IniFile.h"

#include "platform/Machine.h"
#include "platform/TextEncoding.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

enum class Encoding { Ansi, Utf16 };

// One line of a profile file. Lines we do not change are written back with the very
// bytes they were read with, so a configuration edited by hand keeps its layout.
struct Line {
    std::wstring text; // decoded, without its line end
    std::string raw;   // the bytes as found, line end included; empty for a line we (re)wrote
    bool ended = true; // false only for a last line without a line end
};

struct Document {
    Encoding encoding = Encoding::Ansi;
    std::vector<Line> lines;
};

// A section runs from its header line up to the next header or the end of the file.
struct SectionSpan {
    std::size_t header;
    std::size_t end;
};

struct KeyLine {
    std::wstring_view key;
    std::wstring_view value;
};

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Lower case for ASCII, Latin-1 and Latin Extended-A, enough for the section and key
// names that catalogs and configuration files use.
wchar_t FoldCase(wchar_t c)
{
    const auto unit = static_cast<unsigned>(c) & 0xFFFFu;
    const bool even = unit % 2 == 0;
    if ((unit >= L'A' && unit <= L'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7)) {
        return static_cast<wchar_t>(unit + 0x20);
    }
    if (unit == 0x178) {
        return static_cast<wchar_t>(0xFF);
    }
    // Extended-A pairs a capital with the small letter after it; the pairs start on
    // odd units in two stretches. Dotted and dotless i (0x130, 0x131) are no pair.
    const bool evenPairs =
        (unit >= 0x100 && unit <= 0x12F) || (unit >= 0x132 && unit <= 0x137) || (unit >= 0x14A && unit <= 0x177);
    const bool oddPairs = (unit >= 0x139 && unit <= 0x148) || (unit >= 0x179 && unit <= 0x17E);
    if ((evenPairs && even) || (oddPairs && !even)) {
        return static_cast<wchar_t>(unit + 1);
    }
    return c;
}

bool SameName(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::wstring_view> SectionName(std::wstring_view line)
{
    line = Trim(line);
    const auto close = line.rfind(L']');
    if (line.empty() || line.front() != L'[' || close == std::wstring_view::npos) {
        return std::nullopt;
    }
    return line.substr(1, close - 1);
}

std::wstring_view Unquote(std::wstring_view value)
{
    const bool quoted =
        value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

std::optional<KeyLine> ParseKeyLine(std::wstring_view line)
{
    const auto equals = line.find(L'=');
    if (equals == std::wstring_view::npos || SectionName(line)) {
        return std::nullopt;
    }
    const std::wstring_view key = Trim(line.substr(0, equals));
    if (key.empty()) {
        return std::nullopt;
    }
    return KeyLine{key, Unquote(Trim(line.substr(equals + 1)))};
}

template <typename Char>
std::basic_string_view<Char> WithoutLineEnd(std::basic_string_view<Char> piece)
{
    if (!piece.empty() && piece.back() == Char('\n')) {
        piece.remove_suffix(1);
    }
    if (!piece.empty() && piece.back() == Char('\r')) {
        piece.remove_suffix(1);
    }
    return piece;
}

// Splits at LF; each piece keeps its line end, so CRLF and LF files both read.
template <typename Char>
std::vector<std::basic_string_view<Char>> SplitLines(std::basic_string_view<Char> text)
{
    std::vector<std::basic_string_view<Char>> pieces;
    while (!text.empty()) {
        const auto newline = text.find(Char('\n'));
        const std::size_t length = newline == text.npos ? text.size() : newline + 1;
        pieces.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return pieces;
}

Document Parse(std::string_view bytes)
{
    Document doc;
    if (platform::StartsWithUtf16LeBom(bytes)) {
        doc.encoding = Encoding::Utf16;
        const std::wstring wide = platform::DecodeUtf16Le(bytes.substr(platform::kUtf16LeBom.size()));
        for (const std::wstring_view piece : SplitLines<wchar_t>(wide)) {
            doc.lines.push_back(
                {std::wstring(WithoutLineEnd(piece)), platform::EncodeUtf16Le(piece), piece.back() == L'\n'});
        }
        return doc;
    }
    // The line ends are found in the bytes: LF never occurs inside a character of
    // the 8-bit code pages, multi-byte ones included.
    for (const std::string_view piece : SplitLines<char>(bytes)) {
        doc.lines.push_back(
            {platform::System().AnsiToWide(WithoutLineEnd(piece)), std::string(piece), piece.back() == '\n'});
    }
    return doc;
}

std::string Encode(Encoding encoding, std::wstring_view text)
{
    return encoding == Encoding::Utf16 ? platform::EncodeUtf16Le(text) : platform::System().WideToAnsi(text);
}

std::string Serialize(const Document& doc)
{
    std::string bytes(doc.encoding == Encoding::Utf16 ? platform::kUtf16LeBom : std::string_view());
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& line = doc.lines[i];
        if (line.raw.empty()) {
            bytes += Encode(doc.encoding, line.text + L"\r\n");
            continue;
        }
        bytes += line.raw;
        if (!line.ended && i + 1 < doc.lines.size()) {
            bytes += Encode(doc.encoding, L"\r\n");
        }
    }
    return bytes;
}

std::optional<SectionSpan> FindSection(const Document& doc, std::wstring_view section)
{
    for (std::size_t header = 0; header < doc.lines.size(); ++header) {
        const auto name = SectionName(doc.lines[header].text);
        if (!name || !SameName(*name, section)) {
            continue;
        }
        std::size_t end = header + 1;
        while (end < doc.lines.size() && !SectionName(doc.lines[end].text)) {
            ++end;
        }
        return SectionSpan{header, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const Document& doc, SectionSpan span, std::wstring_view key)
{
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const auto keyLine = ParseKeyLine(doc.lines[i].text);
        if (keyLine && SameName(keyLine->key, key)) {
            return i;
        }
    }
    return std::nullopt;
}

// The line after which a new key of the section goes: its last key line, so that
// blank lines separating it from the next section stay where they are.
std::size_t LastKeyLine(const Document& doc, SectionSpan span)
{
    std::size_t last = span.header;
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        if (ParseKeyLine(doc.lines[i].text)) {
            last = i;
        }
    }
    return last;
}

std::optional<Document> Load(const std::wstring& file)
{
    std::string bytes;
    if (!platform::Files().ReadFile(file, bytes)) {
        return std::nullopt;
    }
    return Parse(bytes);
}

std::optional<std::wstring> FindValue(const std::optional<Document>& doc, std::wstring_view section,
                                      std::wstring_view key)
{
    if (!doc) {
        return std::nullopt;
    }
    const auto span = FindSection(*doc, section);
    if (!span) {
        return std::nullopt;
    }
    const auto line = FindKey(*doc, *span, key);
    if (!line) {
        return std::nullopt;
    }
    return std::wstring(ParseKeyLine(doc->lines[*line].text)->value);
}

Line NewLine(std::wstring text) { return Line{std::move(text), std::string(), true}; }

void SetValue(Document& doc, std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    const auto span = FindSection(doc, section);
    if (!span) {
        doc.lines.push_back(NewLine(L"[" + std::wstring(section) + L"]"));
        doc.lines.push_back(NewLine(std::wstring(key) + L"=" + std::wstring(value)));
        return;
    }
    if (const auto existing = FindKey(doc, *span, key)) {
        // The key keeps the spelling the file gave it.
        Line& line = doc.lines[*existing];
        line = NewLine(std::wstring(ParseKeyLine(line.text)->key) + L"=" + std::wstring(value));
        return;
    }
    const auto at = doc.lines.begin() + static_cast<std::ptrdiff_t>(LastKeyLine(doc, *span) + 1);
    doc.lines.insert(at, NewLine(std::wstring(key) + L"=" + std::wstring(value)));
}

// The decimal number at the start of the value; a sign is no digit, so a signed
// value gives 0. Like the platform, it wraps modulo 2^32 instead of failing on
// overflow.
int LeadingNumber(std::wstring_view value)
{
    std::uint32_t number = 0;
    for (; !value.empty() && value.front() >= L'0' && value.front() <= L'9'; value.remove_prefix(1)) {
        number = number * 10u + static_cast<std::uint32_t>(value.front() - L'0');
    }
    return static_cast<int>(number);
}

} // namespace

std::wstring ReadProfileString(const std::wstring& file, std::wstring_view section, std::wstring_view key,
                               std::wstring_view defaultText, std::size_t capacity)
{
    if (capacity == 0) {
        return {};
    }
    const auto value = FindValue(Load(file), section, key);
    const std::wstring_view text = value ? std::wstring_view(*value) : defaultText;
    return std::wstring(text.substr(0, capacity - 1));
}

std::wstring ReadProfileStringFromBytes(const std::optional<std::string>& bytes, std::wstring_view section,
                                        std::wstring_view key, std::wstring_view defaultText, std::size_t capacity)
{
    if (capacity == 0) {
        return {};
    }
    const auto value = FindValue(bytes ? std::optional<Document>(Parse(*bytes)) : std::nullopt, section, key);
    const std::wstring_view text = value ? std::wstring_view(*value) : defaultText;
    return std::wstring(text.substr(0, capacity - 1));
}

int ReadProfileInt(const std::wstring& file, std::wstring_view section, std::wstring_view key, int defaultValue)
{
    const auto value = FindValue(Load(file), section, key);
    return value ? LeadingNumber(*value) : defaultValue;
}

std::wstring ProfileReplacementPath(const std::wstring& file)
{
    // As long as the file's own path: whatever path fits, fits its replacement.
    std::wstring path = file;
    if (!path.empty()) {
        path.back() = path.back() == L'~' ? L'_' : L'~';
    }
    return path;
}

std::string WithProfileString(std::string_view text, std::wstring_view section, std::wstring_view key,
                              std::wstring_view value)
{
    Document doc = Parse(text);
    SetValue(doc, section, key, value);
    return Serialize(doc);
}

bool WriteProfileString(const std::wstring& file, std::wstring_view section, std::wstring_view key,
                        std::wstring_view value)
{
    platform::IFiles& files = platform::Files();
    Document doc;
    std::string bytes;
    if (files.ReadFile(file, bytes)) {
        doc = Parse(bytes);
    } else if (files.FileExists(file)) {
        return false; // there but not readable: rewriting it would lose what it holds
    }
    SetValue(doc, section, key, value);
    // The file holds settings of the recorder's own besides ours: the new text
    // goes into a file beside it, which takes its place only once it is whole.
    // A full disk or a failed write leaves the old file as it was.
    const std::wstring replacement = ProfileReplacementPath(file);
    const std::string text = Serialize(doc);
    bool written = false;
    if (auto stream = files.CreateForWriting(replacement)) {
        written = stream->Write(text.data(), text.size()) && stream->Close();
    }
    if (written && files.MoveReplacing(replacement, file)) {
        return true;
    }
    files.Delete(replacement);
    return false;
}
