#pragma once
// What both programs' entry points do on Windows before their application
// object takes over.

#include <functional>

namespace ui::win32 {

// Restricts the DLL search (before anything can load a library), sets up the
// real machine and the window system for the program, and runs
// `initInstance`, which is the whole program. Returns the process exit code.
int RunProgram(const std::function<void()>& initInstance);

} // namespace ui::win32
