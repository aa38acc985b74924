// Bounded waiting: every wait of the robot polls against a deadline and
// reports what it was waiting for when the deadline passes.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "Log.h"

namespace robot {

using Duration = std::chrono::milliseconds;
using namespace std::chrono_literals;

// How often conditions are polled. Short enough to catch a window that only
// flashes up for a moment (the second-instance check relies on it).
inline constexpr Duration kPollInterval = 10ms;

class Deadline {
public:
    explicit Deadline(Duration timeout) : end_(GetTickCount64() + static_cast<ULONGLONG>(timeout.count())) {}
    bool Passed() const { return GetTickCount64() >= end_; }

private:
    ULONGLONG end_;
};

void Sleep(Duration duration);

// Polls `condition` until it returns true or `timeout` passes; on timeout
// throws Failure "timed out after N ms waiting for <what>".
template <typename Condition>
void WaitUntil(Duration timeout, const std::string& what, Condition condition)
{
    Deadline deadline(timeout);
    for (;;) {
        if (condition())
            return;
        if (deadline.Passed())
            Fail("timed out after " + std::to_string(timeout.count()) + " ms waiting for " + what);
        Sleep(kPollInterval);
    }
}

} // namespace robot
