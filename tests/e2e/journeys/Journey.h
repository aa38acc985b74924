// What every journey gets: where the distribution folder is, a series of
// numbered screenshots, and the programs it started (so that a failure can
// show what was on screen and nothing is left running); the robot's checks
// by their short names, and how long a program gets to come up and to end.
#pragma once

#include <deque>
#include <string>

#include "robot/Log.h"
#include "robot/Process.h"
#include "robot/Screenshot.h"
#include "robot/Wait.h"
#include "robot/Window.h"

namespace journeys {

using robot::ExpectEq;
using robot::ExpectTrue;
using robot::Fail;
using robot::Window;
namespace log = robot::log;
using namespace std::chrono_literals;

// Generous: the first program in a fresh Wine prefix starts Wine's services too.
inline constexpr robot::Duration kStartTimeout = 30s;
inline constexpr robot::Duration kEndTimeout = 15s;

class Context {
public:
    Context(std::wstring distDir, std::wstring shotsDir);

    // A file in the distribution folder, e.g. DistFile(L"setup.exe").
    std::wstring DistFile(const std::wstring& name) const;

    // Starts a program; the context keeps it for the failure report and the
    // clean-up at the end of the run.
    robot::Process& Start(const std::wstring& exe, const std::wstring& arguments = L"");

    robot::ScreenshotSeries& Shots() { return shots_; }

    // After a failure: logs every visible window of the started programs with
    // its controls and saves a screenshot of each.
    void RecordScreen();

    // Ends whatever is still running; returns how many processes were running.
    int EndAll();

private:
    std::wstring distDir_;
    robot::ScreenshotSeries shots_;
    std::deque<robot::Process> processes_; // deque: references stay valid
};

using JourneyFunction = void (*)(Context&);

// A row of the robot's table of journeys (journeys/JourneyTable.h, generated
// from tests/e2e/journeys.txt, declares each function).
struct NamedJourney {
    const wchar_t* name;
    JourneyFunction run;
};

} // namespace journeys
