#pragma once
// Resource and control ids of the uninstaller.

namespace uninstall {

// Dialogs
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_UNINSTALL_DIALOG = 102;
inline constexpr int IDD_PROGRESS = 130;
inline constexpr int IDD_FINISH = 131;

// Pictures and strings
inline constexpr int IDR_MAINFRAME = 128;    // the program icon
inline constexpr int IDB_SIDE_PICTURE = 129; // left picture of the main and finish dialogs
inline constexpr int IDS_ABOUTBOX = 101;

// Main dialog
inline constexpr int IDC_UNINSTALL_TITLE = 1001;
inline constexpr int IDC_UNINSTALL = 1003;

// Progress dialog
inline constexpr int IDC_PROGRESS = 1004;
inline constexpr int IDC_DELETING = 1005;

// Finish dialog
inline constexpr int IDC_FINISH_FRAME = 1006;
inline constexpr int IDC_DELETE_FOLDER = 1007;
inline constexpr int IDC_RESULT = 1008;

} // namespace uninstall
