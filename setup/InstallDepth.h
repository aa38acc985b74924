#pragma once
// How deep an installation reaches below its destination folder. Windows makes
// no folder path of 248 characters or more and no file path of 260 or more (the
// programs are not long-path aware); a destination too deep for what the
// install puts below it would leave folders, files, the configuration and
// shortcut targets missing while the finish page reports success. The
// destination page refuses such a folder before anything is installed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class InstallDepth {
public:
    // A folder the install makes below the destination ("alarm picture").
    void AddFolder(std::wstring_view name);
    // A file it writes there ("config", "bmp\logo.bmp").
    void AddFile(std::wstring_view name);
    // The entries of a product's file list, up to `count`, and the folders
    // they lie in, which the install makes. Entries the copy skips in every
    // folder (absolute, climbing out, device names, too long for any folder)
    // reach nowhere and are not counted.
    void AddListedFiles(const std::vector<std::wstring>& entries, int count);

    // Whether `destination` (without trailing backslash) can hold itself and
    // every folder and file added.
    bool FitsBelow(std::wstring_view destination) const;

private:
    // Characters the deepest folder and file add to the destination, their
    // backslash included.
    std::size_t m_folderTail = 0;
    std::size_t m_fileTail = 0;
};
