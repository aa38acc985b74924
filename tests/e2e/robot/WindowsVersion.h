// The Windows version a run is made for: run-journey.sh shapes the prefix
// copy to report it and tells the robot which one it asked for (DVR_WINDOWS,
// "7" or "10"), so that a prefix that reports another version fails the
// journey instead of walking the wrong branch unnoticed.
#pragma once

namespace robot {

enum class WindowsVersion { Seven, Ten };

// The version of this run; throws Failure when DVR_WINDOWS is missing or
// names another.
WindowsVersion RunWindows();

// Checks that the system reports the run's version (RtlGetVersion, which no
// compatibility setting of the robot itself changes): 6.1.7601 for Windows 7,
// 10.0 for Windows 10.
void CheckReportedWindows();

const char* WindowsName(WindowsVersion version);

} // namespace robot
