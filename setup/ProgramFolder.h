#pragma once
// The folder setup.exe runs from: the distribution folder, which holds the
// "version" catalog, the logo and the payload archive beside the program.

#include <string>

// The program's folder with its trailing backslash, or empty when the program's
// path names no folder or may have been cut short (then nothing beside the
// program can be found).
std::wstring ProgramFolder();
