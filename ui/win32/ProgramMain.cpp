#include "ui/win32/ProgramMain.h"

#include "platform/win32/LibrarySearch.h"
#include "ui/win32/Win32Ui.h"

namespace ui::win32 {

int RunProgram(platform::Machine& machine, const std::function<void()>& initInstance)
{
    platform::win32::RestrictLibrarySearch();

    Win32Ui ui;
    platform::SetCurrentMachine(&machine);
    SetBackend(&ui);

    initInstance();
    return 0;
}

} // namespace ui::win32
