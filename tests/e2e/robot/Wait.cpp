/*
 * Blocks the calling thread through the Windows call of that name.
 */
#include "Wait.h"

namespace robot {

void Sleep(Duration duration) { ::Sleep(static_cast<DWORD>(duration.count())); }

} // namespace robot
