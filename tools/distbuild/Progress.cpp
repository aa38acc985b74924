#include "tools/distbuild/Progress.h"

#include <utility>

namespace distbuild {

namespace {

constexpr std::uint64_t kMegabyte = 1000 * 1000;

std::string Megabytes(std::uint64_t bytes)
{
    std::string digits = std::to_string((bytes + kMegabyte / 2) / kMegabyte);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

} // namespace

Progress::Progress(std::ostream& out, bool terminal, std::chrono::milliseconds delay)
    : m_out(out), m_terminal(terminal), m_start(std::chrono::steady_clock::now()), m_delay(delay)
{
    if (m_terminal) {
        m_ticker = std::thread([this] { Tick(); });
    }
}

Progress::~Progress() { End(); }

void Progress::Step(std::string what, std::uint64_t done, std::uint64_t total)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_what = std::move(what);
    m_done = done;
    m_total = total;
}

void Progress::Advance(std::uint64_t done)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_done = done;
}

void Progress::Draw()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_terminal || m_ended || m_what.empty() || std::chrono::steady_clock::now() - m_start < m_delay) {
        return;
    }
    std::string line = "distbuild: " + m_what;
    if (m_total > 0) {
        line += ": " + Megabytes(m_done) + " of " + Megabytes(m_total) + " MB";
    } else if (m_done > 0) {
        line += ": " + Megabytes(m_done) + " MB";
    }
    // Back to the start of the line, the text, the rest of the old line wiped.
    m_out << '\r' << line << "\x1b[K" << std::flush;
    m_shown = true;
}

void Progress::End()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_ended) {
            return;
        }
        m_ended = true;
        if (m_shown) {
            m_out << "\r\x1b[K" << std::flush;
        }
    }
    m_wake.notify_all();
    if (m_ticker.joinable()) {
        m_ticker.join();
    }
}

void Progress::Tick()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_ended) {
        m_wake.wait_for(lock, std::chrono::milliseconds(200));
        if (m_ended) {
            break;
        }
        lock.unlock();
        Draw();
        lock.lock();
    }
}

} // namespace distbuild
