#pragma once
// The browser control's installation: its pages, then one file, and the
// finish page, which registers it.

#include "setup/InstallDepth.h"
#include "setup/InstallPages.h"

#include <string>
#include <vector>

// What the browser control's install puts below its folder: the control, and
// the registration command the finish page writes there.
InstallDepth BrowserControlDepth();

// Copies the control of the chosen language from the payload's "orvanta"
// folder into the destination folder. Returns its target when it could not be
// installed, else nothing.
std::vector<std::wstring> CopyBrowserControl();

// The whole sequence: destination and copy pages, the control, the finish page.
SequenceEnd InstallBrowserControl(const InstallPages& pages);
