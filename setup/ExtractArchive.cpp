#include "setup/ExtractArchive.h"

#include "platform/Archive.h"
#include "platform/FixedString.h"
#include "platform/PathRules.h"
#include "platform/Machine.h"
#include "ui/Dialog.h"

namespace {

void ShowMessage(std::wstring_view text) { ui::AppMessageBox(text, ui::kMbOk); }

// The message of a failed open: `before`, the archive's path when `namesArchive`, then `after`.
struct OpenMessage {
    int code;
    std::wstring_view before;
    bool namesArchive;
    std::wstring_view after;
};

constexpr OpenMessage kOpenMessages[] = {
    {platform::kRarNoMemory, L"Not enough memory", false, L""},
    {platform::kRarBadData, L"", true, L": archive header broken."},
    {platform::kRarBadArchive, L"", true, L" is not RAR archive."},
    {platform::kRarOpen, L"Cannot open ", true, L"."},
    {platform::kRarUnknown, L"Unknown error", false, L""},
};

struct ProcessFileMessage {
    int code;
    std::wstring_view text;
};

// 20 (buffer too small), 11 and anything unknown pass silently.
constexpr ProcessFileMessage kProcessFileMessages[] = {
    {platform::kRarBadData, L"CRC error"},
    {platform::kRarBadArchive, L"Bad volume"},
    {platform::kRarUnknownFormat, L"Unknown archive format"},
    {platform::kRarOpen, L"Volume open error"},
    {platform::kRarCreate, L"File create error"},
    {platform::kRarClose, L"File close error"},
    {platform::kRarRead, L"Read error"},
    {platform::kRarWrite, L"Write error"},
    {platform::kRarUnknown, L"Unknown error"},
    {platform::kRarMissingPassword, L"Password for encrypted file is not specified"},
};

} // namespace

void ShowOpenArchiveError(int code, const std::wstring& archivePath)
{
    for (const OpenMessage& row : kOpenMessages) {
        if (row.code != code) {
            continue;
        }
        // The message is formed in a buffer of MAX_PATH (260) characters; a long
        // archive path cuts it, the full stop first.
        platform::FixedWString<platform::kPathCapacity> message;
        message.Assign(std::wstring(row.before) + (row.namesArchive ? archivePath : L"") + std::wstring(row.after));
        ShowMessage(message.View());
        return;
    }
}

void ShowProcessFileError(int code)
{
    for (const ProcessFileMessage& row : kProcessFileMessages) {
        if (row.code == code) {
            ShowMessage(row.text);
            return;
        }
    }
}

namespace {

int Walk(const std::unique_ptr<platform::IArchive>& archive, int openResult, const std::wstring& path,
         const std::wstring& destination)
{
    if (openResult != platform::kRarSuccess || archive == nullptr) {
        ShowOpenArchiveError(openResult, path);
        return 0;
    }
    for (;;) {
        const int header = archive->ReadHeader();
        if (header == platform::kRarSuccess) {
            const int extracted = archive->ExtractCurrent(destination);
            if (extracted == platform::kRarSuccess) {
                continue;
            }
            // One failed file ends the walk but not the setup: the message is the
            // only report, and the caller goes on with what was extracted.
            if (extracted >= platform::kRarBadData && extracted <= platform::kRarMissingPassword) {
                ShowProcessFileError(extracted);
            }
            archive->Close();
            return 1;
        }
        if (header == platform::kRarBadData) {
            ShowMessage(L"File header broken");
            archive->Close();
            return 0;
        }
        // The end of the archive, and any other code alike, ends the walk quietly.
        archive->Close();
        return 1;
    }
}

} // namespace

int ExtractArchive(const wchar_t* archivePath, const wchar_t* destinationFolder)
{
    if (archivePath == nullptr || destinationFolder == nullptr) {
        return 0;
    }
    const std::wstring path(archivePath);
    int openResult = platform::kRarSuccess;
    const auto archive = platform::Archives().OpenForExtraction(path, openResult);
    return Walk(archive, openResult, path, destinationFolder);
}

int ExtractOpenedArchive(std::unique_ptr<platform::IReadStream> source, const std::wstring& archivePath,
                         const std::wstring& destinationFolder)
{
    int openResult = platform::kRarSuccess;
    const auto archive = platform::Archives().OpenStreamForExtraction(std::move(source), openResult);
    return Walk(archive, openResult, archivePath, destinationFolder);
}
