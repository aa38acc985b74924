/*
 * Wraps Win32 file, folder and registry calls for the journeys. What a caller cannot go on without
 * ends in Fail, while absence that is an ordinary answer comes back as an empty optional or list.
 * The path checks build on FileAttributes, and ReadLines decodes what ReadBytes loads. The two run
 * folders are state shared by the whole file: SetRunFolders has to store them before either getter
 * is called.
 */
#include "Files.h"

#include "Log.h"

namespace robot {

std::optional<DWORD> FileAttributes(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return attributes;
}

bool PathExists(const std::wstring& path) { return FileAttributes(path).has_value(); }

bool FolderExists(const std::wstring& path)
{
    std::optional<DWORD> attributes = FileAttributes(path);
    // A plain file at the path gives false, just as a missing one does.
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadBytes(const std::wstring& path)
{
    // Sharing read, write and delete lets the open succeed while another program still holds the
    // file open for writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail("cannot open " + Quote(path) + ": error " + std::to_string(GetLastError()));
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    bool ok = true;
    // The end of the file is a successful read of 0 bytes, so after the loop `ok` is false only
    // for a real error.
    while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr)) && read > 0)
        bytes.append(buffer, read);
    // Closed before the check, because Fail throws and would leave the handle open.
    CloseHandle(file);
    if (!ok)
        Fail("cannot read " + Quote(path));
    return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    // An existing file is emptied first, and the share mode of 0 keeps other programs out until
    // the handle is closed.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail("cannot create " + Quote(path) + ": error " + std::to_string(GetLastError()));
    DWORD written = 0;
    // A write that stores fewer bytes than asked counts as failed too.
    bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    if (!ok)
        Fail("cannot write " + Quote(path));
}

void SetFileAttributesOrFail(const std::wstring& path, DWORD attributes)
{
    if (!SetFileAttributesW(path.c_str(), attributes))
        Fail("cannot set the attributes of " + Quote(path) + ": error " + std::to_string(GetLastError()));
}

void CreateFolderPath(const std::wstring& path)
{
    // Starting at 3 skips the drive part "C:\". For "C:\a\b" the loop creates "C:\a", then
    // "C:\a\b". Single results are ignored, because a level that already exists makes the call
    // fail; the check after the loop decides.
    for (size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == L'\\')
            CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
    }
    if (!FolderExists(path))
        Fail("cannot create the folder " + Quote(path));
}

std::vector<std::wstring> ReadLines(const std::wstring& path)
{
    std::string bytes = ReadBytes(path);
    // A byte-order mark makes the text Unicode: UTF-16 LE (FF FE) or UTF-8
    // (EF BB BF); without one it is in the ANSI code page.
    std::wstring text;
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) {
        // The low byte comes first: 41 00 becomes 0x0041. An odd byte at the end is left out.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
    } else {
        UINT codePage = CP_ACP;
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            codePage = CP_UTF8;
            bytes.erase(0, 3);
        }
        // UTF-8 text never needs more UTF-16 units than it has bytes, so the byte count is room
        // enough; the second resize cuts the text to what was converted. An empty file gives
        // length 0 and so no lines.
        text.resize(bytes.size());
        int length = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                         static_cast<int>(text.size()));
        text.resize(static_cast<size_t>(length));
    }
    std::vector<std::wstring> lines;
    size_t start = 0;
    // "a\r\n\r\nb" gives "a", "" and "b". A line end at the very end of the text adds no empty
    // line, because `start` then equals the size.
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::wstring PayloadFolder()
{
    // The system returns the path with its trailing backslash, so the rest is appended directly.
    // It comes from this process's own environment, and names the payload of setup.exe only while
    // both have the same temporary folder.
    wchar_t temp[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, temp);
    return std::wstring(temp) + L"SETUP\\data\\";
}

namespace {

std::wstring distributionFolder;
std::wstring stagedPayloadFolder;

std::wstring WithBackslash(std::wstring folder)
{
    // An empty folder stays empty, so that RunFolder can still tell that none was given.
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

std::wstring RunFolder(const std::wstring& folder, const char* what)
{
    if (folder.empty())
        Fail(std::string("no ") + what + " was given");
    return folder;
}

} // namespace

void SetRunFolders(std::wstring distribution, std::wstring stagedPayload)
{
    distributionFolder = WithBackslash(std::move(distribution));
    stagedPayloadFolder = WithBackslash(std::move(stagedPayload));
}

std::wstring DistributionFolder() { return RunFolder(distributionFolder, "distribution folder"); }
std::wstring StagedPayloadFolder() { return RunFolder(stagedPayloadFolder, "staged payload folder"); }

std::string DescribeAttributes(DWORD attributes)
{
    std::string names;
    struct Name {
        DWORD bit;
        const char* name;
    };
    // 0x21 has the bits read-only (0x1) and archive (0x20) and lists "read-only, archive". Bits
    // outside this table show only in the number.
    for (Name name : {Name{FILE_ATTRIBUTE_READONLY, "read-only"}, Name{FILE_ATTRIBUTE_HIDDEN, "hidden"},
                      Name{FILE_ATTRIBUTE_SYSTEM, "system"}, Name{FILE_ATTRIBUTE_DIRECTORY, "folder"},
                      Name{FILE_ATTRIBUTE_ARCHIVE, "archive"}, Name{FILE_ATTRIBUTE_NORMAL, "normal"}}) {
        if (attributes & name.bit)
            names += (names.empty() ? "" : ", ") + std::string(name.name);
    }
    return Hex(attributes) + " (" + names + ")";
}

std::wstring SystemFolder()
{
    wchar_t folder[MAX_PATH] = L"";
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // On success the length leaves out the null; for a buffer too small it is the size needed. The
    // one comparison catches both that and the 0 of an error.
    if (length == 0 || length >= MAX_PATH)
        Fail("no system folder");
    return std::wstring(folder, length);
}

std::wstring Wow64SystemFolder()
{
    wchar_t folder[MAX_PATH] = L"";
    const UINT length = GetSystemWow64DirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        Fail("no system folder of 32-bit programs (error " + std::to_string(GetLastError()) + ")");
    return std::wstring(folder, length);
}

std::optional<std::wstring> MachineKeyText(const std::wstring& key, REGSAM view)
{
    HKEY opened = nullptr;
    // The view is chosen when the key is opened, and the reads below go through that handle. Any
    // failure to open, not just a missing key, gives none.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD size = 0;
    std::optional<std::wstring> text;
    // The first call asks for the size in bytes, the second fetches the text. With both names
    // null, they read the default value of the opened key itself.
    if (RegGetValueW(opened, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        std::wstring data(size / sizeof(wchar_t), L'\0');
        if (RegGetValueW(opened, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, data.data(), &size) == ERROR_SUCCESS) {
            // The first size may be larger than the text needs; the second call stores the size
            // really used.
            data.resize(size / sizeof(wchar_t));
            // The size counts the terminating null.
            if (!data.empty() && data.back() == L'\0')
                data.pop_back();
            text = std::move(data);
        }
    }
    RegCloseKey(opened);
    return text;
}

std::vector<std::pair<std::wstring, std::wstring>> PendingFileRenames()
{
    const wchar_t* key = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
    const wchar_t* value = L"PendingFileRenameOperations";
    DWORD size = 0;
    // A value that cannot be queried counts as nothing pending; once its size is known, a failing
    // read is an error.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_MULTI_SZ | RRF_NOEXPAND, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return {};
    std::wstring data(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_MULTI_SZ | RRF_NOEXPAND, nullptr, data.data(), &size) !=
        ERROR_SUCCESS)
        Fail("cannot read PendingFileRenameOperations");
    data.resize(size / sizeof(wchar_t));
    // Each operation is two strings, the second empty for a deletion: the value
    // is read by its length, not up to its first empty string.
    std::vector<std::wstring> strings;
    for (size_t start = 0; start < data.size();) {
        const size_t end = data.find(L'\0', start);
        strings.push_back(data.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    std::vector<std::pair<std::wstring, std::wstring>> operations;
    // Deleting A and renaming B to C is stored as A, "", B, C and a closing "". That gives the
    // pairs (A, "") and (B, C), and the closing string is left without a partner. An empty source
    // ends the list, an empty destination does not.
    for (size_t i = 0; i + 1 < strings.size(); i += 2) {
        if (strings[i].empty())
            break; // the list's terminator
        operations.emplace_back(strings[i], strings[i + 1]);
    }
    return operations;
}

} // namespace robot
