// distbuild: checks a vendor's payload and builds the distribution folder
// from it. `distbuild --help` says how.

#include "tools/distbuild/CommandLine.h"

#include <cstdlib>
#include <iostream>

#include <unistd.h>

int main(int argc, char** argv)
{
    using namespace distbuild;
    const auto parsed =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::getenv("SOURCE_DATE_EPOCH"));
    if (std::holds_alternative<HelpRequest>(parsed)) {
        std::cout << kUsageLine << "\n\n" << kHelpText;
        return kExitOk;
    }
    if (std::holds_alternative<VersionRequest>(parsed)) {
        std::cout << kVersionText;
        return kExitOk;
    }
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << "distbuild: " << error->problem << '\n'
                  << kUsageLine << "\n"
                  << "Try 'distbuild --help' for more information.\n";
        return kExitUsage;
    }
    Options options = std::get<Options>(parsed);
    // A progress line only where someone watches: a log gets the findings alone.
    options.progress = ::isatty(STDERR_FILENO) == 1;
    return BuildDistribution(options, std::cout, std::cerr);
}
