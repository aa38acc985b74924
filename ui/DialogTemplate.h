#pragma once
// One description of a dialog template (ids, kinds, texts, places in dialog units,
// styles, font) that both backends build their windows from: the Win32 backend
// turns it into an in-memory DLGTEMPLATEEX, the headless backend into its model.

#include <span>
#include <string_view>

namespace ui {

// The id of controls the program never addresses (IDC_STATIC).
inline constexpr int kNoId = -1;

struct Rect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

enum class ControlKind {
    PushButton,
    DefPushButton,
    GroupBox,
    Text,
    CenteredText, // static text centred in its place
    Bitmap,       // static showing a bitmap resource
    Icon,         // static showing an icon resource
    DropDownList,
    AutoRadioButton,
    AutoCheckBox,
    ListView,
    ProgressBar,
    Edit,
};

// Control flags beyond the kind's own style.
enum ControlFlag : unsigned {
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kGroup = 1u << 2,
    kReadOnly = 1u << 3, // an edit box that shows a text the user cannot change
};

struct ControlTemplate {
    ControlKind kind;
    int id;
    std::wstring_view text;
    Rect place;
    unsigned flags = 0;
    int resourceId = 0; // bitmap or icon shown by a static
};

// Window styles of the dialog itself.
enum DialogFlag : unsigned {
    kTitleBar = 1u << 0,
    kSystemMenu = 1u << 1,
    kMinimizeBox = 1u << 2,
    kCentered = 1u << 3,
};

struct DialogTemplate {
    int resourceId;
    std::wstring_view caption;
    Rect size; // x, y, width, height in dialog units
    unsigned flags;
    std::span<const ControlTemplate> controls;
    std::wstring_view fontFace = L"Tahoma";
    int fontPoints = 9;
};

// An entry of a program's string table.
struct StringResource {
    int id;
    std::wstring_view text;
};

// The text of `id` in `table`, or an empty text when the table has none.
constexpr std::wstring_view FindStringResource(std::span<const StringResource> table, int id)
{
    for (const StringResource& entry : table) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return {};
}

} // namespace ui
