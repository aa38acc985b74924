#include "setup/ExtractArchive.h"

#include "platform/Archive.h"
#include "platform/FixedString.h"
#include "platform/PathRules.h"
#include "platform/Machine.h"
#include "ui/Dialog.h"

namespace {

void ShowMessage(std::wstring_view text) { ui::AppMessageBox(text, ui::kMbOk); }

} // namespace

void ShowOpenArchiveError(int code, const std::wstring& archivePath)
{
    std::wstring text;
    switch (code) {
    case platform::kRarNoMemory:
        text = L"Not enough memory";
        break;
    case platform::kRarBadData:
        text = archivePath + L": archive header broken.";
        break;
    case platform::kRarBadArchive:
        text = archivePath + L" is not RAR archive.";
        break;
    case platform::kRarOpen:
        text = L"Cannot open " + archivePath + L".";
        break;
    case platform::kRarUnknown:
        text = L"Unknown error";
        break;
    default:
        return;
    }
    // The message is formed in a buffer of MAX_PATH (260) characters; a long
    // archive path cuts it, the full stop first.
    platform::FixedWString<platform::kPathCapacity> message;
    message.Assign(text);
    ShowMessage(message.View());
}

void ShowProcessFileError(int code)
{
    const wchar_t* text = nullptr;
    switch (code) {
    case platform::kRarBadData:
        text = L"CRC error";
        break;
    case platform::kRarBadArchive:
        text = L"Bad volume";
        break;
    case platform::kRarUnknownFormat:
        text = L"Unknown archive format";
        break;
    case platform::kRarOpen:
        text = L"Volume open error";
        break;
    case platform::kRarCreate:
        text = L"File create error";
        break;
    case platform::kRarClose:
        text = L"File close error";
        break;
    case platform::kRarRead:
        text = L"Read error";
        break;
    case platform::kRarWrite:
        text = L"Write error";
        break;
    case platform::kRarUnknown:
        text = L"Unknown error";
        break;
    case platform::kRarMissingPassword:
        text = L"Password for encrypted file is not specified";
        break;
    default:
        return; // 20 (buffer too small), 11 and anything unknown pass silently
    }
    ShowMessage(text);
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
