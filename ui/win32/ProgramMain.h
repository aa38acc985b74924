#pragma once
// What both programs' entry points do on Windows before their application
// object takes over.

#include "platform/Machine.h"

#include <functional>

namespace ui::win32 {

// Restricts the DLL search (before anything can load a library), makes
// `machine` the program's, sets up the window system, and runs
// `initInstance`, which is the whole program. Returns the process exit code.
// Each program brings the real machine with the services it uses; making one
// loads no library.
int RunProgram(platform::Machine& machine, const std::function<void()>& initInstance);

} // namespace ui::win32
