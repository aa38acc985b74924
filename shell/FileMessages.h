#pragma once
// The part of a message that names files: both programs tell the user which
// files are in use, or were not installed or removed, in the same shape.

#include "platform/Machine.h"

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

// The texts of the box that names the files a running program holds.
struct FilesInUseTexts {
    std::wstring_view heading; // above the files
    std::wstring_view usedBy;  // after a file, its first "%s" the programs that hold it
    std::wstring_view more;    // as FileLines takes it
    std::wstring_view retry;   // below the files: what Retry and Cancel do
};

// The box's text for `inUse`: the heading, a line per file (with the programs
// that hold it, where the system knows them), then what the buttons do.
std::wstring FilesInUseText(const std::vector<platform::FileInUse>& inUse, const FilesInUseTexts& texts);

// Looks again until no file of `paths` is in use: each time some are, `retry`
// is shown their text and says whether to look again (Retry) or give up. True
// when none is in use any more, false when the user gave up.
template <typename Retry>
bool WaitUntilFilesFree(const std::vector<std::wstring>& paths, const FilesInUseTexts& texts, Retry&& retry)
{
    for (;;) {
        const std::vector<platform::FileInUse> inUse = platform::Files().FilesInUse(paths);
        if (inUse.empty()) {
            return true;
        }
        if (!retry(FilesInUseText(inUse, texts))) {
            return false;
        }
    }
}
