// List-view controls of the program under test. Messages that carry a
// pointer (item texts, column headings, state changes) are not marshalled
// across processes: their structures and buffers are placed in the program's
// own memory (VirtualAllocEx + WriteProcessMemory). A local pointer would have
// the program write into its own address space, or read garbage from it.
#pragma once

#include <string>

#include "Window.h"

namespace robot {

int ListViewCount(const Window& list);
std::wstring ListViewText(const Window& list, int item, int column);
std::wstring ListViewColumnHeading(const Window& list, int column);
// The check box of a row in a list with LVS_EX_CHECKBOXES.
bool ListViewChecked(const Window& list, int item);
// Ticks or unticks a row's check box as a click on it does (the list notifies
// its parent in the same way).
void ListViewSetChecked(const Window& list, int item, bool checked);

} // namespace robot
