#pragma once
// The RAR extraction adapter: unpacks a whole archive, with the relative paths
// stored in it, below a destination folder through the machine's archive
// facility, and turns the facility's result codes into the fixed English
// messages the user sees in every language. Runs on the calling thread (the
// unpacking worker) and shows its message boxes there.

#include "platform/Machine.h"

#include <memory>
#include <string>

// 1 when the walk through the archive ended normally, and also after a single
// file failed to extract (its message is the only report; what was extracted
// before it stays). 0 for a null argument, an archive that did not open, or a
// broken header.
int ExtractArchive(const wchar_t* archivePath, const wchar_t* destinationFolder);

// The same walk over an archive the caller opened (and checked) already, read
// from `source` and never by its name; `archivePath` names it in the messages.
int ExtractOpenedArchive(std::unique_ptr<platform::IReadStream> source, const std::wstring& archivePath,
                         const std::wstring& destinationFolder);

// The message for a failed open, or none for the codes that have no message.
void ShowOpenArchiveError(int code, const std::wstring& archivePath);

// The message for a failed file extraction, or none for the codes that have no
// message.
void ShowProcessFileError(int code);
