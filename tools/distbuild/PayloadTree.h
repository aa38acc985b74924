#pragma once
// The vendor's payload folder as Windows will see it once unpacked: every
// folder and file below it, looked up by name without regard to letter case
// (and with the trailing dots and blanks Windows drops from a name ignored),
// the way the setup program's own file calls find them.

#include "tools/distbuild/Diagnostics.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace distbuild {

struct PayloadItem {
    std::string relative; // as on the host: UTF-8, '/' between levels
    std::wstring name;    // the same as Windows names it: UTF-16, '\' between levels
    bool folder = false;
};

class PayloadTree {
public:
    // Reads the folder `root`; `shownRoot` is how messages name it (the
    // path the user gave). Links, special files, names that are not UTF-8 and
    // two names Windows cannot tell apart are reported as errors.
    static PayloadTree Scan(const std::filesystem::path& root, const std::string& shownRoot, Report& report);

    // The item at `windowsPath` (relative, '\' or '/' between levels), found
    // as Windows finds it; null when there is none.
    const PayloadItem* Find(std::wstring_view windowsPath) const;

    const std::vector<PayloadItem>& Items() const { return m_items; }
    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path HostPath(const PayloadItem& item) const { return m_root / item.relative; }
    // How a message names a path below the payload folder.
    std::string Shown(std::string_view relative) const;
    // The bytes of the file at `windowsPath`, which messages name `shown`.
    // Nothing, and an error on `shown`, when it is missing or a folder (the
    // error then goes on with `what`: what the file is, and what the programs
    // would show without it) or cannot be read.
    std::optional<std::string> ReadFile(std::wstring_view windowsPath, const std::string& shown, std::string_view what,
                                        Report& report) const;

private:
    std::filesystem::path m_root;
    std::string m_shownRoot;
    std::vector<PayloadItem> m_items;
    std::map<std::wstring, std::size_t> m_byKey;
};

// The key under which Windows files a relative path: levels split at '\' and
// '/', empty levels gone, trailing dots and blanks of each level dropped, and
// letters folded to one case as the file system does (Unicode upper case).
// Levels made of dots and blanks only stay as they are.
std::wstring WindowsNameKey(std::wstring_view path);

} // namespace distbuild
