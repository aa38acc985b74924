// Steps that hold for setup.exe and uninstall.exe alike.
#pragma once

#include <windows.h>

#include <string>

#include "journeys/Journey.h"
#include "robot/Process.h"
#include "robot/Window.h"

namespace journeys {

// The system-menu command of a main dialog's about item.
inline constexpr UINT kAboutCommand = 0x0010;

// The about item of the main dialog's system menu opens the about box with
// `caption` and the line `text`, pictured, which OK closes again, leaving the
// main dialog in charge.
void CheckAboutBox(Context& context, const robot::Process& program, const robot::Window& main,
                   const std::wstring& caption, const std::wstring& text);

// A second copy of `exe` started now ends by itself with exit code 0 without
// showing any window, and the first copy carries on with `firstDialog` shown.
void CheckSecondCopyEndsSilently(Context& context, const std::wstring& exe, const robot::Process& first,
                                 const robot::Window& firstDialog);

} // namespace journeys
