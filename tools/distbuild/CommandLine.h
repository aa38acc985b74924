#pragma once
// The command line of distbuild, and its help.

#include "tools/distbuild/DistBuild.h"

#include <string>
#include <variant>
#include <vector>

namespace distbuild {

struct HelpRequest {};
struct VersionRequest {};
struct UsageError {
    std::string problem;
};

// `environmentEpoch` is SOURCE_DATE_EPOCH (null when unset).
std::variant<Options, HelpRequest, VersionRequest, UsageError> ParseCommandLine(const std::vector<std::string>& args,
                                                                                const char* environmentEpoch);

extern const char* const kUsageLine;
extern const char* const kHelpText;
// What --version prints.
extern const char* const kVersionText;

} // namespace distbuild
