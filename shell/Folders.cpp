#include "shell/Folders.h"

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
