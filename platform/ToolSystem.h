#pragma once
// The system as a tool sees it that runs the programs' own code outside them
// (the distribution builder's checks, the benchmarks): the program's name, and
// what a tool adds itself. Any other call is a fault of the tool: `NotUsed`
// names it and the tool ends, so that a tool that starts to use more of the
// system is noticed at once.

#include "platform/Machine.h"

#include <cstdlib>
#include <string>

namespace platform {

class ToolSystem : public ISystem {
public:
    explicit ToolSystem(std::wstring programName) : m_programName(std::move(programName)) {}

    std::wstring ModulePath() override { return m_programName; }

    std::wstring TempPath() override { Unexpected("ISystem::TempPath"); }
    std::wstring SystemDirectory() override { Unexpected("ISystem::SystemDirectory"); }
    std::uint16_t SystemDefaultLanguageId() override { Unexpected("ISystem::SystemDefaultLanguageId"); }
    bool CreateSingleInstanceMutex(const std::wstring&) override { Unexpected("ISystem::CreateSingleInstanceMutex"); }
    std::wstring AnsiToWide(std::string_view) override { Unexpected("ISystem::AnsiToWide"); }
    std::string WideToAnsi(std::wstring_view) override { Unexpected("ISystem::WideToAnsi"); }
    bool StartSockets() override { Unexpected("ISystem::StartSockets"); }
    void StopSockets() override { Unexpected("ISystem::StopSockets"); }
    void StartCom() override { Unexpected("ISystem::StartCom"); }
    void StopCom() override { Unexpected("ISystem::StopCom"); }
    [[noreturn]] void ExitProcess(int) override { Unexpected("ISystem::ExitProcess"); }
    unsigned OsMajorVersion() override { Unexpected("ISystem::OsMajorVersion"); }
    std::optional<std::string> WideToOemExact(std::wstring_view) override { Unexpected("ISystem::WideToOemExact"); }
    void Pause(unsigned) override { Unexpected("ISystem::Pause"); }
    std::optional<std::string> ProgramResource(int) override { Unexpected("ISystem::ProgramResource"); }
    bool IsElevated() override { Unexpected("ISystem::IsElevated"); }
    std::optional<unsigned long> RunAndWait(const std::wstring&, const std::wstring&, unsigned) override
    {
        Unexpected("ISystem::RunAndWait");
    }

protected:
    // Tells the tool's user which call it did not expect.
    virtual void NotUsed(const char* call) = 0;

private:
    [[noreturn]] void Unexpected(const char* call)
    {
        NotUsed(call);
        std::abort();
    }

    std::wstring m_programName;
};

} // namespace platform
