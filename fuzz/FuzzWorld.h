#pragma once
// What every harness stands on: a fresh simulated machine, whose disk reads
// paths as Windows does and whose recorder writes down every change the
// program asks for, and a headless screen, made current for one input, with
// the install state back at process start. Message boxes are answered with OK,
// as many as a run may show.

#include "platform/sim/SimulatedMachine.h"
#include "platform/sim/WindowsPath.h"
#include "setup/InstallState.h"
#include "ui/Messages.h"
#include "ui/headless/HeadlessUi.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace fuzz {

// Paths are held against their folders as Windows resolves both; the disk
// keys them with ASCII letters in lower case.
using platform::sim::AsciiLower;
using platform::sim::LiesBelow;

// A property the harness holds the product to; a broken one ends the run as a
// crash, so libFuzzer keeps the input that broke it.
inline void Require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// Counts a harness keeps across a run, printed when the run ends normally
// ("tally: name value"), for the figures of a long run.
class Tally {
public:
    static void Add(const char* name, std::uint64_t count = 1) { Counts()[name] += count; }

private:
    struct Printer {
        std::map<std::string, std::uint64_t> counts;
        ~Printer()
        {
            for (const auto& [name, count] : counts) {
                std::fprintf(stderr, "tally: %s %llu\n", name.c_str(), static_cast<unsigned long long>(count));
            }
        }
    };
    static std::map<std::string, std::uint64_t>& Counts()
    {
        static Printer printer;
        return printer.counts;
    }
};

class World {
public:
    explicit World(int messageBoxes = 4)
    {
        platform::SetCurrentMachine(&machine);
        ui::SetBackend(&ui);
        ResetInstallState();
        for (int i = 0; i < messageBoxes; ++i) {
            ui.Then(ui::headless::kMessageBox, [](ui::headless::Screen& s) { s.Click(ui::kIdOk); });
        }
    }
    ~World()
    {
        ui::SetBackend(nullptr);
        platform::SetCurrentMachine(nullptr);
        ResetInstallState();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    platform::sim::SimulatedMachine machine;
    ui::headless::HeadlessUi ui;
};

} // namespace fuzz
