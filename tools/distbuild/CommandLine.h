#pragma once
// The command line of distbuild, and its help.

#include "tools/distbuild/DistBuild.h"

#include <string>
#include <variant>
#include <vector>

namespace distbuild {

struct HelpRequest {};
struct UsageError {
    std::string problem;
};

// `environmentEpoch` is SOURCE_DATE_EPOCH (null when unset).
std::variant<Options, HelpRequest, UsageError> ParseCommandLine(const std::vector<std::string>& args,
                                                                const char* environmentEpoch);

extern const char* const kUsageLine;
extern const char* const kHelpText;

} // namespace distbuild
