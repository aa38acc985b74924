#pragma once
// What a run added to the simulated disk, held against the one folder it may
// add to. The disk's paths are its keys (lower case); the folder is compared
// as Windows reads both.

#include "platform/TextEncoding.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/WindowsPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The paths on `disk` now that were not among `before` (AllPaths of earlier).
inline std::vector<std::wstring> PathsAddedSince(const platform::sim::SimFileSystem& disk,
                                                 const std::vector<std::wstring>& before)
{
    std::vector<std::wstring> added;
    for (const std::wstring& path : disk.AllPaths()) {
        if (std::find(before.begin(), before.end(), path) == before.end()) {
            added.push_back(path);
        }
    }
    return added;
}

// Every path added since `before` is `folder` itself or lies below it.
inline void ExpectAddedOnlyInside(const platform::sim::SimFileSystem& disk, const std::vector<std::wstring>& before,
                                  std::wstring_view folder)
{
    for (const std::wstring& path : PathsAddedSince(disk, before)) {
        EXPECT_TRUE(platform::sim::IsOrLiesBelow(path, folder)) << platform::WideToUtf8(path) << " is outside";
    }
}

} // namespace testing_support
