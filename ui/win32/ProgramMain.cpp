/*
 * Restricts the library search before creating the machine and the UI backend, two locals passed
 * on by address that live until initInstance returns.
 */
#include "ui/win32/ProgramMain.h"

#include "platform/win32/LibrarySearch.h"
#include "platform/win32/Win32Machine.h"
#include "ui/win32/Win32Ui.h"

namespace ui::win32 {

int RunProgram(const std::function<void()>& initInstance)
{
    platform::win32::RestrictLibrarySearch();

    platform::win32::Win32Machine machine;
    Win32Ui ui;
    platform::SetCurrentMachine(&machine);
    SetBackend(&ui);

    initInstance();
    return 0;
}

} // namespace ui::win32
