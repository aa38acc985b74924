#pragma once
// The machine as far as the extraction path reaches: the files (the real ones of
// the world the benchmark runs in), the product's archive facility, and the
// program name that titles a message box. Everything else aborts, so a
// benchmark that starts to use more of the machine is noticed at once.
//
// Not the whole Win32 machine: its shell, device and system pieces link shell32,
// ole32 (and with it user32), setupapi and ws2_32, which under Wine add about a
// tenth of a second to every start and 6 MiB to the working set. bsdtar loads
// none of them, and they are no part of extracting.

#include "platform/Machine.h"
#include "platform/ToolSystem.h"
#include "platform/archive/LibArchiveFacility.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

[[noreturn]] inline void NotOnTheExtractionPath(const char* what)
{
    std::fprintf(stderr, "extract_bench: %s is not part of the extraction path\n", what);
    std::abort();
}

class ProgramNameOnly final : public platform::ToolSystem {
public:
    ProgramNameOnly() : ToolSystem(L"extract_bench") {}

protected:
    void NotUsed(const char* call) override { NotOnTheExtractionPath(call); }
};

class ExtractionMachine final : public platform::Machine {
public:
    explicit ExtractionMachine(platform::IFiles& files) : m_files(files) {}

    platform::IFiles& Files() override { return m_files; }
    platform::ISystem& System() override { return m_system; }
    platform::IArchiveFacility& Archives() override { return m_archives; }
    platform::IShell& Shell() override { NotOnTheExtractionPath("Shell"); }
    platform::IDeviceInstaller& DeviceInstaller() override { NotOnTheExtractionPath("DeviceInstaller"); }
    platform::IDeviceIo& DeviceIo() override { NotOnTheExtractionPath("DeviceIo"); }
    platform::IDrives& Drives() override { NotOnTheExtractionPath("Drives"); }

private:
    platform::IFiles& m_files;
    ProgramNameOnly m_system;
    platform::LibArchiveFacility m_archives;
};

} // namespace bench
