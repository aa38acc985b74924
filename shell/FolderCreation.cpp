#include "shell/FolderCreation.h"

#include "platform/Machine.h"

void EnsureFolder(const std::wstring& path)
{
    platform::IFiles& files = platform::Files();
    if (files.GetAttributes(path)) {
        return; // a folder or a file of that name: leave it alone
    }
    // A second try covers a folder that was still being removed a moment ago.
    if (!files.CreateFolder(path)) {
        files.CreateFolder(path);
    }
}

void CreateFolderPath(const std::wstring& path)
{
    platform::IFiles& files = platform::Files();
    if (files.FolderExists(path)) {
        return;
    }
    // Every backslash ends a prefix, and the whole path is the last one. The
    // first prefix is the drive (or whatever stands before the first
    // backslash) and is never created. A level that exists makes its creation
    // fail and stays as it is; so does the repeat that a trailing backslash
    // brings.
    bool first = true;
    for (std::size_t end = path.find(L'\\');; end = path.find(L'\\', end + 1)) {
        const std::wstring prefix = path.substr(0, end);
        if (!first && files.CreateFolder(prefix)) {
            files.SetAttributes(prefix, platform::kAttributeNormal);
        }
        first = false;
        if (end == std::wstring::npos) {
            break;
        }
    }
}
