#include "tools/distbuild/Diagnostics.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace distbuild {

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
    std::erase_if(m_findings, [&off](const Diagnostic& d) { return d.warning && off.count(*d.warning) > 0; });
}

void Report::Sort()
{
    std::stable_sort(m_findings.begin(), m_findings.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return std::tie(a.path, a.line) < std::tie(b.path, b.line);
    });
}

std::string Visible(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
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
