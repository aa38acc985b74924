#include "tools/distbuild/WindowsArch.h"

#include "platform/LittleEndian.h"

#include <cstdio>

namespace distbuild {

namespace {

constexpr std::uint16_t kMachineI386 = 0x014C;
constexpr std::uint16_t kMachineAmd64 = 0x8664;

} // namespace

std::string_view ArchName(WindowsArch arch) { return arch == WindowsArch::X86 ? "x86" : "x64"; }

std::optional<WindowsArch> ArchNamed(std::string_view name)
{
    if (name == "x64") {
        return WindowsArch::X64;
    }
    if (name == "x86") {
        return WindowsArch::X86;
    }
    return std::nullopt;
}

std::uint16_t PeMachineOf(WindowsArch arch) { return arch == WindowsArch::X86 ? kMachineI386 : kMachineAmd64; }

std::optional<std::uint16_t> PeMachine(std::string_view bytes)
{
    if (bytes.size() < 0x40 || bytes.substr(0, 2) != "MZ") {
        return std::nullopt;
    }
    const auto offset = static_cast<std::uint32_t>(platform::ReadLittleEndian(bytes, 0x3C, 4));
    // The signature, then the COFF header of 20 bytes, whose first field is Machine.
    constexpr std::size_t kSignatureAndCoff = 4 + 20;
    if (offset > bytes.size() || bytes.size() - offset < kSignatureAndCoff ||
        bytes.substr(offset, 4) != std::string_view("PE\0\0", 4)) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(platform::ReadLittleEndian(bytes, offset + 4, 2));
}

std::string PeMachineName(std::uint16_t machine)
{
    if (machine == kMachineAmd64) {
        return "x64 (PE32+)";
    }
    if (machine == kMachineI386) {
        return "x86 (PE32)";
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(machine));
    return std::string("machine ") + text;
}

} // namespace distbuild
