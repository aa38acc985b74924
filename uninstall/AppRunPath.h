#pragma once
// The installation folder is wherever the running uninstaller lies.

namespace uninstall {

// Fills g_szAppRunPath with the folder of the running program file, trailing
// backslash included. False (and the buffer cleared) when the program's path
// has no backslash, or is so long that the system may have cut it.
bool GetAppRunPath();

} // namespace uninstall
