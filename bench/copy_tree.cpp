// copy_tree SOURCE DESTINATION
//
// Copies the folder SOURCE, with everything below it, to DESTINATION (which must
// not exist yet) with CopyFileW and CreateDirectoryW: the Windows world's
// counterpart of `cp -r`, and the benchmark's measure of what writing the
// payload's files costs at all. An extraction reads the archive once and writes
// every byte once, as this does, so it has no reason to take longer.
// Exit status 0 when every file and folder was copied, 1 at the first failure.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool CopyFolder(const std::wstring& from, const std::wstring& to)
{
    if (!CreateDirectoryW(to.c_str(), nullptr)) {
        std::fprintf(stderr, "copy_tree: cannot create a folder (error %lu)\n", GetLastError());
        return false;
    }
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "copy_tree: cannot list a folder (error %lu)\n", GetLastError());
        return false;
    }
    bool copied = true;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::wstring source = from + L'\\' + name;
        const std::wstring target = to + L'\\' + name;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            copied = CopyFolder(source, target);
        } else if (!CopyFileW(source.c_str(), target.c_str(), TRUE)) {
            std::fprintf(stderr, "copy_tree: cannot copy a file (error %lu)\n", GetLastError());
            copied = false;
        }
    } while (copied && FindNextFileW(search, &found));
    FindClose(search);
    return copied;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fputs("usage: copy_tree SOURCE DESTINATION\n", stderr);
        return 2;
    }
    return CopyFolder(argv[1], argv[2]) ? 0 : 1;
}
