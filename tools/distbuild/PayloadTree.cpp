#include "tools/distbuild/PayloadTree.h"

#include "platform/TextEncoding.h"
#include "tools/distbuild/HostMachine.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <system_error>

namespace distbuild {

namespace fs = std::filesystem;

namespace {

// NTFS compares names through its upper-case table, which covers the whole of
// Unicode's simple upper-case mappings. The C library has the same table in
// its UTF-8 locale; where that locale is missing, ASCII letters still fold.
wchar_t WindowsUpper(wchar_t unit)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        return unit; // half of a pair: the table maps single units only
    }
    if (utf8 != static_cast<locale_t>(nullptr)) {
        const wint_t upper = towupper_l(static_cast<wint_t>(unit), utf8);
        return upper <= 0xFFFF ? static_cast<wchar_t>(upper) : unit;
    }
    return unit >= L'a' && unit <= L'z' ? static_cast<wchar_t>(unit - L'a' + L'A') : unit;
}

std::string Utf8(const fs::path& path)
{
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

std::wstring WindowsNameKey(std::wstring_view path)
{
    std::wstring key;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of(L"\\/", start), path.size());
        std::wstring level(path.substr(start, end - start));
        // A level of dots and blanks alone keeps them: it names no file (the
        // name checks refuse it), and must not become its parent.
        if (level.find_first_not_of(L". ") != std::wstring::npos) {
            level.erase(level.find_last_not_of(L". ") + 1);
        }
        if (!level.empty()) {
            if (!key.empty()) {
                key += L'\\';
            }
            std::transform(level.begin(), level.end(), std::back_inserter(key), WindowsUpper);
        }
        start = end + 1;
    }
    return key;
}

PayloadTree PayloadTree::Scan(const fs::path& root, const std::string& shownRoot, Report& report)
{
    PayloadTree tree;
    tree.m_root = root;
    tree.m_shownRoot = shownRoot;
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        report.Error(shownRoot, 0, "not a folder");
        return tree;
    }
    fs::recursive_directory_iterator walk(root, fs::directory_options::none, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        PayloadItem item;
        item.relative = Utf8(entry.path().lexically_relative(root));
        const std::string shown = tree.Shown(item.relative);
        item.name = platform::Utf8ToWide(item.relative);
        if (platform::WideToUtf8(item.name) != item.relative) {
            report.Error(shown, 0, "the name is not UTF-8 text: Windows cannot name it the same way");
            walk.disable_recursion_pending();
            continue;
        }
        if (Utf8(entry.path().filename()).find('\\') != std::string::npos) {
            report.Error(shown, 0, "the name holds a backslash, which Windows reads as a folder separator");
            walk.disable_recursion_pending();
            continue;
        }
        std::replace(item.name.begin(), item.name.end(), L'/', L'\\');
        const fs::file_status status = entry.symlink_status(error);
        if (error) {
            break;
        }
        if (fs::is_symlink(status)) {
            report.Error(shown, 0, "a symbolic link: the archive carries no links (copy the file itself)");
            continue;
        }
        if (fs::is_directory(status)) {
            item.folder = true;
        } else if (!fs::is_regular_file(status)) {
            report.Error(shown, 0, "neither a folder nor a regular file");
            continue;
        }
        const std::wstring key = WindowsNameKey(item.name);
        const auto [known, added] = tree.m_byKey.emplace(key, tree.m_items.size());
        if (!added) {
            report.Error(shown, 0,
                         "Windows sees the same name as '" + tree.Shown(tree.m_items[known->second].relative) +
                             "' (the names differ only in letter case or trailing dots and blanks): "
                             "one would replace the other when unpacked");
            walk.disable_recursion_pending();
            continue;
        }
        tree.m_items.push_back(std::move(item));
    }
    if (error) {
        report.Error(shownRoot, 0, "cannot read the folder: " + error.message());
    }
    return tree;
}

const PayloadItem* PayloadTree::Find(std::wstring_view windowsPath) const
{
    const auto found = m_byKey.find(WindowsNameKey(windowsPath));
    return found == m_byKey.end() ? nullptr : &m_items[found->second];
}

std::string PayloadTree::Shown(std::string_view relative) const
{
    std::string shown = m_shownRoot;
    if (!shown.empty() && shown.back() != '/') {
        shown += '/';
    }
    return shown + std::string(relative);
}

std::optional<std::string> PayloadTree::ReadFile(std::wstring_view windowsPath, const std::string& shown,
                                                 std::string_view what, Report& report) const
{
    const PayloadItem* item = Find(windowsPath);
    if (item == nullptr || item->folder) {
        report.Error(shown, 0,
                     std::string(item == nullptr ? "missing" : "a folder, not a file") + ": " + std::string(what));
        return std::nullopt;
    }
    auto bytes = ReadHostFile(HostPath(*item));
    if (!bytes) {
        report.Error(shown, 0, "cannot be read");
    }
    return bytes;
}

} // namespace distbuild
