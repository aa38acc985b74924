#pragma once
// What the checks found, in the form compilers use, so that editors and CI
// logs jump to the place: "path:line: error: text" (no line: "path: error:
// text"). Errors stop the build before anything is packed; warnings are shown
// with their name and the build goes on; notes say what will happen, and
// never stop anything.

#include "tools/distbuild/WarningNames.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace distbuild {

enum class Severity { Note, Warning, Error };

struct Diagnostic {
    Severity severity = Severity::Error;
    std::string path;     // as the user named it: payload folder + relative path, or an option's file
    std::size_t line = 0; // 1-based; 0 when the finding is about the whole file
    std::string message;
    std::optional<Warning> warning; // the name of a warning
};

class Report {
public:
    void Error(std::string path, std::size_t line, std::string message);
    void Warning(distbuild::Warning which, std::string path, std::size_t line, std::string message);
    void Note(std::string path, std::size_t line, std::string message);

    bool HasErrors() const;
    std::size_t Count(Severity severity) const;
    const std::vector<Diagnostic>& Findings() const { return m_findings; }

    // Drops the warnings turned off.
    void Silence(const std::set<distbuild::Warning>& off);
    // By file, then line (a finding about the whole file first), then in the
    // order found.
    void Sort();

private:
    std::vector<Diagnostic> m_findings;
};

// One finding as a line of text, without its line end. Characters that would
// not show (tabs, other control characters, invisible spaces and marks)
// appear as escapes: \t, \r, \x01, \u200b.
std::string Format(const Diagnostic& finding);

// Every finding, in the report's order, then nothing else.
void Print(const Report& report, std::ostream& out);

// `text` with the characters that would not show escaped, as Format shows them.
std::string Visible(std::string_view text);

} // namespace distbuild
