#pragma once
// The browser control's installation after its pages: one file. The page loop
// is CSetupDlg::InstallBrowserControl.

#include "setup/InstallDepth.h"

// What the browser control's install puts below its folder: the control, and
// the registration command the finish page writes there.
InstallDepth BrowserControlDepth();

// Copies the control of the chosen language from the payload's "orvanta"
// folder into the destination folder.
void CopyBrowserControl();
