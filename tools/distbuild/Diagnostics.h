#pragma once
// What the checks found, in the form compilers use, so that editors and CI
// logs jump to the place: "path:line: error: text" (no line: "path: error:
// text"). Errors stop the build before anything is packed; warnings are shown
// and the build goes on.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace distbuild {

enum class Severity { Warning, Error };

struct Diagnostic {
    Severity severity = Severity::Error;
    std::string path;     // as the user named it: payload folder + relative path, or an option's file
    std::size_t line = 0; // 1-based; 0 when the finding is about the whole file
    std::string message;
};

class Report {
public:
    void Error(std::string path, std::size_t line, std::string message);
    void Warning(std::string path, std::size_t line, std::string message);

    bool HasErrors() const;
    std::size_t Count(Severity severity) const;
    const std::vector<Diagnostic>& Findings() const { return m_findings; }

private:
    std::vector<Diagnostic> m_findings;
};

// One finding as a line of text, without its line end.
std::string Format(const Diagnostic& finding);

// Every finding, in the order found, then nothing else.
void Print(const Report& report, std::ostream& out);

} // namespace distbuild
