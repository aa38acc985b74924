#pragma once
// The world of the tests that unpack a payload: a setup program started from
// "C:\Setup Disk" with its archive at data\data.rar and an empty work folder,
// and the two RAR formats every such test runs over.

#include "support/SetupWorld.h"
#include "tools/rar/RarWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

inline const std::wstring kArchive = L"C:\\Setup Disk\\data\\data.rar";
inline const std::wstring kDestination = L"C:\\Temp\\SETUP\\";

inline std::string FormatName(rarpack::Format format)
{
    return format == rarpack::Format::Rar4 ? "Rar4" : "Rar5";
}

inline const auto kFormats = ::testing::Values(rarpack::Format::Rar4, rarpack::Format::Rar5);

class ArchiveWorld : public SetupWorld {
protected:
    ArchiveWorld()
    {
        machine.system.modulePath = L"C:\\Setup Disk\\setup.exe";
        machine.files.AddFolder(kDestination);
    }

    void PutArchive(const std::string& bytes) { machine.files.AddFile(kArchive, bytes); }
};

} // namespace testing_support
