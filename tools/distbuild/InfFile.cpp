/*
 * Turns the bytes of an INF file into sections of keyed lines and finds them again by name. Parse
 * works in passes, each needing the one before: bytes become UTF-16 text, physical lines are
 * stripped of comments and joined where continued, joined lines are sorted into sections, and last
 * the %name% references are replaced. Section and Key then search that result and change nothing.
 * All name matching goes through Lower, so sections, keys and string names follow one rule for
 * letter case.
 */
#include "tools/distbuild/InfFile.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <map>

namespace distbuild {

namespace {

// Folds only A to Z and asks no locale, so the result is the same on every build host; any other
// letter must match exactly.
wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

std::wstring Lower(std::wstring_view text)
{
    std::wstring lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
    return lower;
}

std::wstring_view Trim(std::wstring_view text)
{
    // Lines are cut at '\n' alone, so the '\r' of a CRLF ending is still there and has to count as
    // blank.
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; };
    // The empty() tests come first because front() and back() are undefined on an empty view; text
    // of blanks only ends up empty.
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The line without its comment: ';' outside double quotes.
std::wstring_view WithoutComment(std::wstring_view line)
{
    // The quote state starts afresh for each physical line. In a = "x;y" ; z the first ';' is
    // inside quotes and stays, and the second one cuts the line.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == L'"') {
            quoted = !quoted;
        } else if (line[i] == L';' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Splits at commas outside quotes; each field trimmed and its quotes removed.
std::vector<std::wstring> Fields(std::wstring_view text)
{
    std::vector<std::wstring> fields;
    std::wstring field;
    bool quoted = false;
    for (const wchar_t c : text) {
        if (c == L'"') {
            quoted = !quoted;
            // The quote stays in the field for now, so that the trimming below stops at it and
            // blanks inside quotes survive.
            field += c;
        } else if (c == L',' && !quoted) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it. It is added even when empty, so the result has at
    // least one field: x,"a,b", gives x, then a,b, then an empty one.
    fields.push_back(field);
    for (std::wstring& f : fields) {
        std::wstring trimmed(Trim(f));
        trimmed.erase(std::remove(trimmed.begin(), trimmed.end(), L'"'), trimmed.end());
        f = trimmed;
    }
    return fields;
}

// Replaces each %name% in one pass from left to right. Inserted text is not scanned again, so a
// string that refers to itself cannot loop.
std::wstring Substituted(std::wstring_view text, const std::map<std::wstring, std::wstring>& strings)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t open = text.find(L'%', i);
        const std::size_t close = open == std::wstring_view::npos ? open : text.find(L'%', open + 1);
        // A '%' without a partner is plain text: "50% off" is copied as it stands.
        if (close == std::wstring_view::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        const std::wstring name(text.substr(open + 1, close - open - 1));
        const auto found = strings.find(Lower(name));
        if (name.empty()) {
            out += L'%'; // "%%" is a percent sign
        } else if (found != strings.end()) {
            out += found->second;
        } else {
            // An unknown name keeps its percent signs, so it stays visible in the value.
            out += L'%' + name + L'%';
        }
        i = close + 1;
    }
    return out;
}

// A logical line after joining; its number is that of the first physical line it was made from.
struct RawLine {
    std::size_t number;
    std::wstring text;
};

} // namespace

bool SameInfName(std::wstring_view a, std::wstring_view b) { return Lower(a) == Lower(b); }

std::optional<InfFile> InfFile::Parse(std::string_view bytes)
{
    std::wstring text;
    if (platform::StartsWithUtf16LeBom(bytes)) {
        text = platform::DecodeUtf16Le(bytes.substr(platform::kUtf16LeBom.size()));
    } else {
        // UTF-16 text without its mark has a NUL in every ASCII character, so it is refused here
        // instead of being read as 8-bit text.
        if (bytes.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        // Only ASCII text (sections, keys, ids, file names) is compared.
        text.assign(bytes.begin(), bytes.end());
    }
    // Physical lines joined where a line ends in '\'.
    std::vector<RawLine> lines;
    std::size_t number = 1;
    // The bound is <= so that the text after the last '\n', even if empty, is still a line; end +
    // 1 then passes the size and stops the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        std::wstring_view line = WithoutComment(std::wstring_view(text).substr(start, end - start));
        line = Trim(line);
        // Comment and blanks are already gone, so a '\' followed only by these still continues the
        // line. A joined piece that ends in '\' itself carries on to the next line.
        const bool continued = !lines.empty() && !lines.back().text.empty() && lines.back().text.back() == L'\\';
        if (continued) {
            lines.back().text.pop_back();
            lines.back().text += line;
        } else {
            lines.push_back({number, std::wstring(line)});
        }
        ++number;
        start = end + 1;
    }
    InfFile inf;
    for (const RawLine& line : lines) {
        // Text after the ']' is ignored, and the name is trimmed: "[ Version ] x" opens the
        // section "Version".
        if (line.text.size() >= 2 && line.text.front() == L'[' && line.text.find(L']') != std::wstring::npos) {
            inf.m_sections.push_back(
                {std::wstring(Trim(line.text.substr(1, line.text.find(L']') - 1))), line.number, {}});
            continue;
        }
        // Lines before the first header belong to no section and are dropped; the back() further
        // down relies on m_sections not being empty.
        if (line.text.empty() || inf.m_sections.empty()) {
            continue;
        }
        InfLine parsed;
        parsed.number = line.number;
        const std::size_t equals = line.text.find(L'=');
        if (equals != std::wstring::npos) {
            // front() is valid because Fields returns at least one field. For the same reason
            // "key=" has one empty value, not none.
            parsed.key = Fields(line.text.substr(0, equals)).front();
            parsed.values = Fields(line.text.substr(equals + 1));
        } else {
            parsed.values = Fields(line.text);
        }
        inf.m_sections.back().lines.push_back(std::move(parsed));
    }
    // [Strings] is read first, then applied to every key and value.
    std::map<std::wstring, std::wstring> strings;
    for (const InfSection& section : inf.m_sections) {
        if (SameInfName(section.name, L"Strings")) {
            for (const InfLine& line : section.lines) {
                if (!line.key.empty() && !line.values.empty()) {
                    // emplace keeps the first definition when a name is defined twice.
                    strings.emplace(Lower(line.key), line.values.front());
                }
            }
        }
    }
    // This needs the complete map, since [Strings] may come after the sections that use it.
    // Section names are not replaced.
    for (InfSection& section : inf.m_sections) {
        for (InfLine& line : section.lines) {
            line.key = Substituted(line.key, strings);
            for (std::wstring& value : line.values) {
                value = Substituted(value, strings);
            }
        }
    }
    return inf;
}

// The result points into this object's own list and must not be used after the object is gone;
// null when no section matches.
const InfSection* InfFile::Section(std::wstring_view name) const
{
    const auto found = std::find_if(m_sections.begin(), m_sections.end(),
                                    [name](const InfSection& section) { return SameInfName(section.name, name); });
    return found == m_sections.end() ? nullptr : &*found;
}

// Lines without '=' have an empty key, so an empty `key` finds the first of those. The result
// points into `section`.
const InfLine* InfFile::Key(const InfSection& section, std::wstring_view key)
{
    const auto found = std::find_if(section.lines.begin(), section.lines.end(),
                                    [key](const InfLine& line) { return SameInfName(line.key, key); });
    return found == section.lines.end() ? nullptr : &*found;
}

} // namespace distbuild
