#pragma once
// The part of a message that names files: both programs tell the user which
// files are in use, or were not installed or removed, in the same shape.

#include <string>
#include <string_view>
#include <vector>

// One line per file, each ending with a line break, a file named twice (in
// any letter case) once: at most the first ten,
// then `more` (with its first "%d" replaced by the number of files left out)
// on a line of its own. `more` is a catalog's text and is never used as a format.
std::wstring FileLines(const std::vector<std::wstring>& lines, std::wstring_view more);

// `text` with its first `placeholder` replaced by `value`; unchanged when it has none.
std::wstring ReplaceFirst(std::wstring_view text, std::wstring_view placeholder, std::wstring_view value);
