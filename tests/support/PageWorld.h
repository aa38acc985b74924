#pragma once
// A wizard page on a simulated machine: the payload catalog in a chosen
// section, and the texts of the message boxes the page showed.

#include "setup/InstallState.h"
#include "setup/resource.h"
#include "support/SetupWorld.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class PageWorld : public SetupWorld {
protected:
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
