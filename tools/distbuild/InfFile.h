#pragma once
// A reading of a driver's INF file as far as the checks need it: sections and
// their lines (key, values), with line numbers for messages. The rules are
// those of Windows' INF parser for what is used here: UTF-16 LE with its
// byte-order mark or 8-bit text; ';' starts a comment outside quotes; a '\' at
// the end of a line continues it; section names and keys match without regard
// to letter case; %name% in a value is the text of name in [Strings].

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace distbuild {

struct InfLine {
    std::size_t number = 0;           // where the line starts in the file, 1-based
    std::wstring key;                 // empty for a line without '='
    std::vector<std::wstring> values; // comma-separated, trimmed, quotes removed, %strings% replaced
};

struct InfSection {
    std::wstring name;
    std::size_t number = 0; // line of the header
    std::vector<InfLine> lines;
};

class InfFile {
public:
    // Nothing when the bytes are no text (a NUL in 8-bit text).
    static std::optional<InfFile> Parse(std::string_view bytes);

    // The first section of that name, found without regard to letter case.
    const InfSection* Section(std::wstring_view name) const;
    // The first line of `key` in the section.
    static const InfLine* Key(const InfSection& section, std::wstring_view key);

    const std::vector<InfSection>& Sections() const { return m_sections; }

private:
    std::vector<InfSection> m_sections;
};

bool SameInfName(std::wstring_view a, std::wstring_view b);

} // namespace distbuild
