// Command-line options that make robot.exe a small probe instead of a
// journey, for the checks that need a program of their own.
#pragma once

namespace journeys {

// robot.exe --load-library NAME: LoadLibraryW(NAME), exit code 0 when it
// loaded, 1 when not. A copy of the robot named like the program under test
// shows what a plain LoadLibrary of that program would take.
inline constexpr const wchar_t* kLoadLibraryOption = L"--load-library";

} // namespace journeys
