#include "setup/InstallDepth.h"

#include "platform/PathRules.h"

#include <algorithm>
#include <optional>

namespace {

// The backslash and the name as the copy writes it below a folder: levels of a
// list entry joined by backslashes, empty levels dropped. Nothing for an entry
// the copy would skip in every folder.
std::optional<std::size_t> Tail(std::wstring_view name)
{
    // The shortest folder there is stands in for the destination.
    constexpr std::wstring_view kShortest = L"x";
    const auto path = platform::SafeEntryPath(kShortest, name);
    if (!path) {
        return std::nullopt;
    }
    return path->size() - kShortest.size();
}

} // namespace

void InstallDepth::AddFolder(std::wstring_view name)
{
    if (const auto tail = Tail(name)) {
        m_folderTail = std::max(m_folderTail, *tail);
    }
}

void InstallDepth::AddFile(std::wstring_view name)
{
    if (const auto tail = Tail(name)) {
        m_fileTail = std::max(m_fileTail, *tail);
    }
}

void InstallDepth::AddListedFiles(const std::vector<std::wstring>& entries, int count)
{
    const std::size_t listed = std::min(entries.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < listed; ++i) {
        AddFile(entries[i]);
        // The install makes the folders an entry lies in, and Windows makes no
        // folder as deep as a file may be.
        if (const auto path = platform::SafeEntryPath(L"x", entries[i])) {
            const std::size_t last = path->find_last_of(L'\\');
            if (last > 1) {
                AddFolder(path->substr(2, last - 2));
            }
        }
    }
}

bool InstallDepth::FitsBelow(std::wstring_view destination) const
{
    return destination.size() + m_folderTail <= platform::kLongestFolderPath &&
           destination.size() + m_fileTail <= platform::kLongestFilePath;
}
