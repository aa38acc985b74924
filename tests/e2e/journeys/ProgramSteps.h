// Steps that hold for setup.exe and uninstall.exe alike.
#pragma once

#include <string>

#include "journeys/Journey.h"
#include "robot/Process.h"
#include "robot/Window.h"

namespace journeys {

// A second copy of `exe` started now ends by itself without showing any
// window, and the first copy carries on with `firstDialog` shown.
void CheckSecondCopyEndsSilently(Context& context, const std::wstring& exe, const robot::Process& first,
                                 const robot::Window& firstDialog);

}  // namespace journeys
