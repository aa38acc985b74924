#pragma once
// A wizard page on a simulated machine: the page shown once, the payload
// catalog in a chosen section, and the texts of the message boxes the page
// showed.

#include "setup/InstallState.h"
#include "setup/PageResult.h"
#include "setup/resource.h"
#include "support/SetupWorld.h"
#include "ui/Dialog.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Failure messages name a page result rather than dump its bytes.
inline void PrintTo(PageResult result, std::ostream* out)
{
    static constexpr const char* kNames[] = {"None", "Back", "Next", "Leave"};
    *out << kNames[static_cast<int>(result)];
}

namespace testing_support {

// One way of leaving a page other than "Next >": what the user does, the
// dialog's result and the page result it leaves.
struct LeaveCase {
    const char* name;
    std::function<void(Screen&)> leave;
    int result;
    PageResult pageResult;
};

// "< Back" (the page's own `backButton`), "Cancel" and the close box.
inline std::vector<LeaveCase> LeaveWays(int backButton)
{
    return {LeaveCase{"back", [backButton](Screen& s) { s.Click(backButton); }, ui::kIdOk, PageResult::Back},
            LeaveCase{"cancel", [](Screen& s) { s.Click(ui::kIdCancel); }, ui::kIdCancel, PageResult::Leave},
            LeaveCase{"close_box", [](Screen& s) { s.CloseBox(); }, ui::kIdCancel, PageResult::Leave}};
}

class PageWorld : public SetupWorld {
protected:
    // The pages run inside the started program, which has COM.
    PageWorld() { machine.system.StartCom(); }

    // Shows `page` (template `templateId`) once; `step` acts on it and must
    // close it. The page's result.
    int ShowPage(ui::CDialog& page, int templateId, const ui::headless::Step& step)
    {
        ui.Then(templateId, step);
        const int result = page.DoModal();
        EXPECT_TRUE(ui.AllStepsTaken());
        return result;
    }

    // Makes `text` (an INI file, stored as UTF-16) the payload catalog "info"
    // and `section` the language's section in it.
    void UseCatalog(std::wstring_view section, std::wstring_view text)
    {
        const std::wstring path = L"C:\\Users\\user\\AppData\\Local\\Temp\\SETUP\\data\\info";
        WriteUtf16Catalog(path, text);
        g_strCatalogFile = path;
        g_strCatalogSection = section;
    }

    std::vector<std::wstring> MessageTexts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& box : ui.MessageBoxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }
};

} // namespace testing_support
