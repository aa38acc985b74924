/*
 * Keeps the programs a journey starts in one list, which Start fills and RecordScreen and EndAll
 * later walk in starting order, passing over those that have ended. RecordScreen therefore has to
 * run before EndAll to find any windows.
 */
#include "journeys/Journey.h"

#include "robot/Window.h"

namespace journeys {

Context::Context(std::wstring distDir, std::wstring shotsDir)
    : distDir_(std::move(distDir)), shots_(std::move(shotsDir))
{
    if (!distDir_.empty() && distDir_.back() != L'\\')
        distDir_ += L'\\';
}

std::wstring Context::DistFile(const std::wstring& name) const { return distDir_ + name; }

robot::Process& Context::Start(const std::wstring& exe, const std::wstring& arguments)
{
    processes_.push_back(robot::Process::Start(exe, arguments));
    return processes_.back();
}

void Context::RecordScreen()
{
    for (robot::Process& process : processes_) {
        if (!process.Running())
            continue;
        robot::log::Info("windows of " + robot::Utf8(process.Name()) + " (pid " + std::to_string(process.Id()) + "):");
        for (const std::string& line : robot::DescribeWindows(process.Id()))
            robot::log::Info("  " + line);
        int n = 0;
        for (const robot::Window& window : robot::VisibleTopLevelWindows(process.Id())) {
            // One failed picture must not cost the remaining windows theirs; its number is used up
            // all the same.
            try {
                shots_.Take(window, "failure-pid" + std::to_string(process.Id()) + "-" + std::to_string(++n));
            } catch (const robot::Failure& failure) {
                robot::log::Info(std::string("no screenshot: ") + failure.what());
            }
        }
    }
}

int Context::EndAll()
{
    int running = 0;
    for (robot::Process& process : processes_) {
        if (process.Running()) {
            // Counted before the termination, so programs that ended by themselves don't add to
            // the result.
            ++running;
            process.Terminate();
        }
    }
    return running;
}

} // namespace journeys
