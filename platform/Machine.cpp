#include "platform/Machine.h"

#include <cstdlib>

namespace platform {

namespace {
Machine* g_machine = nullptr;
}

Machine& CurrentMachine()
{
    if (g_machine == nullptr) {
        // A program or test that forgot to choose its machine is a build fault, not
        // a condition to recover from.
        std::abort();
    }
    return *g_machine;
}

void SetCurrentMachine(Machine* machine) { g_machine = machine; }

} // namespace platform
