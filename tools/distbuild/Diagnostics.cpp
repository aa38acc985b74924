#include "tools/distbuild/Diagnostics.h"

#include <algorithm>
#include <utility>

namespace distbuild {

void Report::Error(std::string path, std::size_t line, std::string message)
{
    m_findings.push_back({Severity::Error, std::move(path), line, std::move(message)});
}

void Report::Warning(std::string path, std::size_t line, std::string message)
{
    m_findings.push_back({Severity::Warning, std::move(path), line, std::move(message)});
}

bool Report::HasErrors() const { return Count(Severity::Error) > 0; }

std::size_t Report::Count(Severity severity) const
{
    return static_cast<std::size_t>(std::count_if(m_findings.begin(), m_findings.end(),
                                                  [severity](const Diagnostic& d) { return d.severity == severity; }));
}

std::string Format(const Diagnostic& finding)
{
    std::string text = finding.path;
    if (finding.line > 0) {
        text += ":" + std::to_string(finding.line);
    }
    text += finding.severity == Severity::Error ? ": error: " : ": warning: ";
    return text + finding.message;
}

void Print(const Report& report, std::ostream& out)
{
    for (const Diagnostic& finding : report.Findings()) {
        out << Format(finding) << '\n';
    }
}

} // namespace distbuild
