/*
 * Stores the list's path first, then decodes into lines whatever bytes the caller's reader
 * delivers.
 */
#include "platform/FileList.h"

#include "platform/TextLines.h"

namespace platform {

std::optional<std::vector<std::wstring>> LoadFileList(FixedWString<kPathCapacity>& listPath, const std::wstring& path,
                                                      const FileListReader& read)
{
    // A refused AssignWhole keeps the old value, which would name an earlier list.
    listPath.Clear();
    if (!listPath.AssignWhole(path)) {
        return std::nullopt;
    }
    std::string bytes;
    if (!read(bytes)) {
        // listPath still names the unreadable list here.
        return std::nullopt;
    }
    return DecodeTextLines(bytes);
}

} // namespace platform
