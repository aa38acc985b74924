#include "setup/ShortcutMessages.h"

#include "ui/Dialog.h"

#include <array>
#include <string_view>

namespace {

// These messages are for the vendor's support, not translated: they name the
// step of the link object that refused. Indexed by ShortcutStep.
constexpr std::array<std::wstring_view, 4> kStepMessages = {
    L"SetPath failed!",
    L"SetDescription failed!",
    L"SetWorkingDirectory failed!",
    L"Save failed!",
};

} // namespace

void ShowShortcutFailures(const std::optional<ShortcutReport>& report)
{
    if (!report) {
        return;
    }
    for (const ShortcutStep step : report->failedSteps) {
        ui::AppMessageBox(kStepMessages[static_cast<std::size_t>(step)]);
    }
}
