#pragma once
// Deleting what lies in a folder without ever going through a junction or a
// symbolic link: a link leads somewhere that is not ours, so it goes as a link
// and what it points to stays. Both programs run elevated and delete in folders
// a user's processes may have prepared.

#include <string>
#include <string_view>

namespace platform {

// Whether `path` itself is a junction or symbolic link (false when it is missing).
bool IsLink(const std::wstring& path);

// Whether one of the folder levels of `entry` below `folder` (which ends with
// a separator) is a link; the last level, the entry itself, is not looked at.
bool LeadsThroughLink(const std::wstring& folder, std::wstring_view entry);

// Deletes the folder `path` with everything below it, read-only, hidden and
// system entries too. A link inside goes itself, and when `path` is a link
// only the link goes. What cannot be deleted (a file in use) stays with the
// folders above it. An empty path touches nothing.
void DeleteFolderTree(const std::wstring& path);

} // namespace platform
