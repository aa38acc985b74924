#pragma once
// The progress line of a long build on a terminal: "distbuild: packing
// data/data.rar: 812 of 2,301 MB", drawn again in place, shown only once the
// build has taken longer than a second, and wiped when it ends. Off (nothing
// at all) when standard error is no terminal: logs keep the findings alone.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace distbuild {

class Progress {
public:
    // `delay`: how long the build runs before the line shows.
    Progress(std::ostream& out, bool terminal, std::chrono::milliseconds delay = std::chrono::seconds(1));
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // What is being done, and how far (total 0: how far only, when known).
    void Step(std::string what, std::uint64_t done = 0, std::uint64_t total = 0);
    void Advance(std::uint64_t done);
    // Draws the line now, when it is due. The ticker calls it; so may tests.
    void Draw();
    // Wipes the line; the build's own last words follow.
    void End();

private:
    void Tick();

    std::ostream& m_out;
    const bool m_terminal;
    const std::chrono::steady_clock::time_point m_start;
    const std::chrono::milliseconds m_delay;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_what;
    std::uint64_t m_done = 0;
    std::uint64_t m_total = 0;
    bool m_shown = false;
    bool m_ended = false;
    std::thread m_ticker; // last: it starts once the rest is there
};

} // namespace distbuild
