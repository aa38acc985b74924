#pragma once
// The browser control's installation after its pages: one file. The page loop
// is CSetupDlg::InstallBrowserControl.

// Copies the control of the chosen language from the payload's "orvanta"
// folder into the destination folder.
void CopyBrowserControl();
