#pragma once
// The card driver's package in the payload: "driver\VID1204.inf" as the
// setup program's driver installation uses it.

#include "tools/distbuild/Diagnostics.h"
#include "tools/distbuild/PayloadTree.h"
#include "tools/distbuild/WindowsArch.h"

namespace distbuild {

// The INF is there and readable as an INF; it names a setup class (the
// device node the setup program creates needs one) and a device with the
// card's hardware id in a models section that Windows on `arch` reads; the
// driver files and the catalog it names lie beside it.
void CheckDriver(const PayloadTree& tree, WindowsArch arch, Report& report);

} // namespace distbuild
