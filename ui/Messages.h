#pragma once
// The few window-message and command values that behaviour code names. They are
// the Windows values, so the Win32 backend passes them through unchanged.

namespace ui {

inline constexpr unsigned kWmKeyDown = 0x0100;
inline constexpr unsigned kWmKeyUp = 0x0101;
inline constexpr unsigned kVkReturn = 0x0D;
inline constexpr unsigned kVkEscape = 0x1B;

// Command ids of the standard buttons and message-box answers.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Notification codes carried by a command.
inline constexpr int kBnClicked = 0;
inline constexpr int kCbnSelChange = 1;

// System commands.
inline constexpr unsigned kScMinimize = 0xF020;
inline constexpr unsigned kScClose = 0xF060;
inline constexpr unsigned kScRestore = 0xF120;

// Message-box types and icons.
inline constexpr unsigned kMbOk = 0x00;
inline constexpr unsigned kMbOkCancel = 0x01;
inline constexpr unsigned kMbYesNo = 0x04;
inline constexpr unsigned kMbRetryCancel = 0x05;
inline constexpr unsigned kMbIconWarning = 0x30;
inline constexpr unsigned kMbIconInformation = 0x40;
inline constexpr unsigned kMbTopmost = 0x40000;

// The static that holds a message box's text.
inline constexpr int kMessageBoxTextId = 0xFFFF;

struct Message {
    unsigned message = 0;
    unsigned long long wParam = 0;
    long long lParam = 0;
};

} // namespace ui
