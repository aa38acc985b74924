#include "platform/FolderTree.h"

#include "platform/Machine.h"

#include <vector>

namespace platform {

namespace {

// Empties the folder `relative` below `root` (root itself for ""). Files and
// links go through DeleteBelow, which checks and deletes on one handle: a
// sub-folder swapped for a link after it was listed leads it nowhere, and a
// link goes as a link, its target untouched.
void EmptyFolder(const std::wstring& root, const std::wstring& relative)
{
    IFiles& files = Files();
    std::vector<FolderEntry> entries;
    if (!files.ListFolder(relative.empty() ? root : PathBelow(root, relative), entries)) {
        return;
    }
    for (const FolderEntry& entry : entries) {
        const std::wstring below = relative.empty() ? entry.name : relative + L"\\" + entry.name;
        const bool link = (entry.attributes & kAttributeReparsePoint) != 0;
        if (link || (entry.attributes & kAttributeDirectory) == 0) {
            files.DeleteBelow(root, below);
            continue;
        }
        // Read-only, hidden and system folders are removed too.
        files.SetAttributes(PathBelow(root, below), kAttributeNormal);
        EmptyFolder(root, below);
        files.RemoveFolder(PathBelow(root, below));
    }
}

} // namespace

bool IsLink(const std::wstring& path)
{
    const auto attributes = Files().GetAttributes(path);
    return attributes && (*attributes & kAttributeReparsePoint) != 0;
}

bool LeadsThroughLink(const std::wstring& folder, std::wstring_view entry)
{
    for (std::size_t separator = entry.find_first_of(L"\\/"); separator != std::wstring_view::npos;
         separator = entry.find_first_of(L"\\/", separator + 1)) {
        if (IsLink(folder + std::wstring(entry.substr(0, separator)))) {
            return true;
        }
    }
    return false;
}

void DeleteFolderTree(const std::wstring& path)
{
    if (path.empty()) {
        return;
    }
    if (IsLink(path)) {
        Files().RemoveFolder(path); // the link goes; what it points to stays
        return;
    }
    EmptyFolder(path, L"");
    Files().RemoveFolder(path);
}

} // namespace platform
