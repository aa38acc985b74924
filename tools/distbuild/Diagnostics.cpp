/*
 * Collects what the checks find and turns each finding into one line of text. Error, Warning and
 * Note append to the one list in a Report; Silence and Sort then rework that list, and Count,
 * HasErrors and Print read it as it stands, so warnings to be dropped must go before anything is
 * counted. Format passes path and message through Visible, so a line break inside a name cannot
 * split a finding over two lines.
 */
#include "tools/distbuild/Diagnostics.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace distbuild {

// Empty for a warning that has no entry in kWarningNames; Format would then show "[-W]".
std::string_view NameOf(Warning warning)
{
    for (const WarningName& entry : kWarningNames) {
        if (entry.warning == warning) {
            return entry.name;
        }
    }
    return {};
}

std::optional<Warning> WarningNamed(std::string_view name)
{
    for (const WarningName& entry : kWarningNames) {
        if (entry.name == name) {
            return entry.warning;
        }
    }
    return std::nullopt;
}

void Report::Error(std::string path, std::size_t line, std::string message)
{
    m_findings.push_back({Severity::Error, std::move(path), line, std::move(message), std::nullopt});
}

void Report::Warning(distbuild::Warning which, std::string path, std::size_t line, std::string message)
{
    m_findings.push_back({Severity::Warning, std::move(path), line, std::move(message), which});
}

void Report::Note(std::string path, std::size_t line, std::string message)
{
    m_findings.push_back({Severity::Note, std::move(path), line, std::move(message), std::nullopt});
}

bool Report::HasErrors() const { return Count(Severity::Error) > 0; }

std::size_t Report::Count(Severity severity) const
{
    return static_cast<std::size_t>(std::count_if(m_findings.begin(), m_findings.end(),
                                                  [severity](const Diagnostic& d) { return d.severity == severity; }));
}

void Report::Silence(const std::set<distbuild::Warning>& off)
{
    // Errors and notes carry no warning, so the first test keeps them whatever `off` holds.
    std::erase_if(m_findings, [&off](const Diagnostic& d) { return d.warning && off.count(*d.warning) > 0; });
}

void Report::Sort()
{
    // Path and line alone are compared, so findings of one place are equal here and only a stable
    // sort keeps their order.
    std::stable_sort(m_findings.begin(), m_findings.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return std::tie(a.path, a.line) < std::tie(b.path, b.line);
    });
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

// The UTF-8 character at the start of `text` when it is one that shows as
// nothing or as a blank (C1 controls, no-break and zero-width spaces, line
// separators, direction marks, the byte-order mark), and its length.
std::optional<std::pair<char32_t, std::size_t>> InvisibleAt(std::string_view text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Under the lead byte C2 the code point equals the second byte: C2 A0 is U+00A0.
    if (text.size() >= 2 && byte(0) == 0xC2 && (byte(1) <= 0xA0 || byte(1) == 0xAD)) {
        return std::pair<char32_t, std::size_t>{byte(1), 2};
    }
    if (text.size() < 3 || (byte(0) & 0xF0) != 0xE0) {
        return std::nullopt;
    }
    // Joins 4, 6 and 6 bits: E2 80 8B gives 0x2000 | 0 | 0x0B, which is U+200B.
    const char32_t cp = (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    const bool invisible = (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
                           (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF;
    // The masks above drop the top two bits, so they are tested here: without that, E2 00 0B would
    // pass for U+200B as well.
    if (!invisible || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80) {
        return std::nullopt;
    }
    return std::pair<char32_t, std::size_t>{cp, 3};
}

} // namespace

std::string Visible(std::string_view text)
{
    std::string shown;
    // The loop moves by a whole character only for an invisible one; other bytes are handled
    // singly, so the bytes of visible UTF-8 text pass unchanged through the last branch.
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (const auto invisible = InvisibleAt(text.substr(i))) {
            shown += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                // Four hex digits, highest first: 0x200B gives 2, 0, 0, b.
                shown += kHex[(invisible->first >> shift) & 0x0F];
            }
            i += invisible->second;
            continue;
        }
        if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0x0F];
        } else {
            shown += c;
        }
        ++i;
    }
    return shown;
}

std::string Format(const Diagnostic& finding)
{
    std::string text = Visible(finding.path);
    if (finding.line > 0) {
        text += ":" + std::to_string(finding.line);
    }
    switch (finding.severity) {
    case Severity::Error:
        text += ": error: ";
        break;
    case Severity::Warning:
        text += ": warning: ";
        break;
    case Severity::Note:
        text += ": note: ";
        break;
    }
    text += Visible(finding.message);
    if (finding.warning) {
        text += " [-W" + std::string(NameOf(*finding.warning)) + "]";
    }
    return text;
}

void Print(const Report& report, std::ostream& out)
{
    for (const Diagnostic& finding : report.Findings()) {
        out << Format(finding) << '\n';
    }
}

} // namespace distbuild
