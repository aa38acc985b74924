#pragma once
// The processor a distribution is for: the setup program and the payload's
// uninstallers must be built for it, and the card driver's INF must name a
// models section that Windows on it reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace distbuild {

enum class WindowsArch {
    X64, // 64-bit Windows (x86-64): PE32+ programs, "NTamd64" models sections
    X86, // 32-bit Windows: PE32 programs, "NTx86" or undecorated models sections
};

// The name on the command line and in messages: "x64", "x86".
std::string_view ArchName(WindowsArch arch);
std::optional<WindowsArch> ArchNamed(std::string_view name);

// The COFF header's Machine field of a program for `arch`.
std::uint16_t PeMachineOf(WindowsArch arch);

// The Machine field of a PE file's COFF header; none when `bytes` is not a PE
// file ("MZ", and "PE\0\0" where the field at 0x3C points, with a whole COFF
// header after it).
std::optional<std::uint16_t> PeMachine(std::string_view bytes);

// What a Machine field names, for messages: "x64 (PE32+)", "x86 (PE32)", or
// the number in hexadecimal.
std::string PeMachineName(std::uint16_t machine);

} // namespace distbuild
