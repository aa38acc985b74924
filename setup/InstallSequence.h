#pragma once
// The frame every product's install sequence runs its own work in.

#include "setup/InstallDepth.h"
#include "setup/InstallPages.h"

#include <functional>
#include <string>
#include <vector>

// The pages (the record drive page too when `withRecordPage`), the destination
// page refusing a folder too shallow for `depth`. Then, once no file of
// `targets()` (asked once the destination is chosen) is in use, `install()`
// inside the held install folder; Cancel in the files-in-use box returns to the
// menu with nothing changed. The finish page shows only when `install()` names
// no file it could not install; otherwise those files are named, and the menu
// shows again with nothing started or registered.
SequenceEnd RunInstallSequence(const InstallPages& pages, bool withRecordPage, const InstallDepth& depth,
                               const std::function<std::vector<std::wstring>()>& targets,
                               const std::function<std::vector<std::wstring>()>& install);
