/*
 * Writes a dialog description as the binary extended template the Windows dialog manager reads: a
 * header with the font, then one record per control. The pieces have no field names or offsets, so
 * the order of the writer calls is the format, and a call moved or left out shifts everything
 * after it. TemplateWriter collects 16-bit words, and Take hands them over as 32-bit units, which
 * gives the buffer its alignment.
 */
#include "ui/win32/TemplateBuilder.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string_view>

namespace ui::win32 {

namespace {

// Appends WORD-sized pieces and aligns to DWORDs where the format asks.
class TemplateWriter {
public:
    void Word(WORD value) { m_words.push_back(value); }
    void Dword(DWORD value)
    {
        // Low word first, the little-endian order in which the value is read back.
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    // The cast keeps the bits, so a coordinate of -1 is stored as 0xFFFF.
    void Short(short value) { Word(static_cast<WORD>(value)); }
    void String(std::wstring_view text)
    {
        for (const wchar_t c : text) {
            Word(static_cast<WORD>(c));
        }
        // The terminator is written for empty text too, which then takes exactly one word.
        Word(0);
    }
    void Ordinal(WORD value)
    {
        // The leading 0xFFFF tells the reader that a number follows instead of a string.
        Word(0xFFFF);
        Word(value);
    }
    void AlignDword()
    {
        // Counted from the start of the template: 5 words are padded to 6, and 6 stay as they are.
        if (m_words.size() % 2 != 0) {
            Word(0);
        }
    }
    std::vector<std::uint32_t> Take()
    {
        // Makes the word count even, so the halving below loses nothing: 7 words become 8 and fill
        // 4 units.
        AlignDword();
        std::vector<std::uint32_t> out(m_words.size() / 2);
        std::memcpy(out.data(), m_words.data(), m_words.size() * sizeof(WORD));
        return out;
    }

private:
    std::vector<WORD> m_words;
};

struct ClassAndStyle {
    WORD atom;           // predefined class, or 0 for a named class
    const wchar_t* name; // named class
    DWORD style;
};

ClassAndStyle ControlClass(const ControlTemplate& control)
{
    switch (control.kind) {
    case ControlKind::PushButton:
        return {0x0080, nullptr, BS_PUSHBUTTON | WS_TABSTOP};
    case ControlKind::DefPushButton:
        return {0x0080, nullptr, BS_DEFPUSHBUTTON | WS_TABSTOP};
    case ControlKind::GroupBox:
        return {0x0080, nullptr, BS_GROUPBOX};
    case ControlKind::AutoRadioButton:
        return {0x0080, nullptr, BS_AUTORADIOBUTTON};
    case ControlKind::AutoCheckBox:
        return {0x0080, nullptr, BS_AUTOCHECKBOX | WS_TABSTOP};
    case ControlKind::Edit:
        return {0x0081, nullptr, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP};
    case ControlKind::Text:
        return {0x0082, nullptr, SS_LEFT};
    case ControlKind::CenteredText:
        return {0x0082, nullptr, SS_CENTER};
    case ControlKind::Bitmap:
        // Stretched to its place, so the picture keeps its place at any DPI.
        return {0x0082, nullptr, SS_BITMAP | SS_REALSIZECONTROL};
    case ControlKind::Icon:
        return {0x0082, nullptr, SS_ICON};
    case ControlKind::DropDownList:
        return {0x0085, nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP};
    case ControlKind::ListView:
        return {0, WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP};
    case ControlKind::ProgressBar:
        return {0, PROGRESS_CLASSW, 0};
    }
    // Reached only by a kind outside the cases above, which becomes plain left-aligned text.
    return {0x0082, nullptr, SS_LEFT};
}

DWORD DialogStyle(unsigned flags)
{
    // DS_SETFONT promises the font fields in the header, so it must stay together with the size,
    // weight, charset and face written by BuildDialogTemplate.
    DWORD style = WS_POPUP | DS_MODALFRAME | DS_SETFONT;
    if (flags & kTitleBar) {
        style |= WS_CAPTION;
    }
    if (flags & kSystemMenu) {
        style |= WS_SYSMENU;
    }
    if (flags & kMinimizeBox) {
        style |= WS_MINIMIZEBOX;
    }
    if (flags & kCentered) {
        style |= DS_CENTER;
    }
    return style;
}

} // namespace

std::vector<std::uint32_t> BuildDialogTemplate(const DialogTemplate& tmpl)
{
    TemplateWriter out;
    out.Word(1);      // dlgVer
    out.Word(0xFFFF); // signature: extended template
    out.Dword(0);     // helpID
    out.Dword(0);     // exStyle
    out.Dword(DialogStyle(tmpl.flags));
    // Must equal the number of records the loop below writes, since the dialog manager reads that
    // many.
    out.Word(static_cast<WORD>(tmpl.controls.size()));
    out.Short(static_cast<short>(tmpl.size.x));
    out.Short(static_cast<short>(tmpl.size.y));
    out.Short(static_cast<short>(tmpl.size.cx));
    out.Short(static_cast<short>(tmpl.size.cy));
    out.Word(0); // no menu
    out.Word(0); // the standard dialog class
    out.String(tmpl.caption);
    out.Word(static_cast<WORD>(tmpl.fontPoints));
    out.Word(FW_NORMAL);
    // Two byte fields in one word: italic is the low byte and comes first in memory, the charset
    // is the high byte.
    out.Word(MAKEWORD(FALSE, DEFAULT_CHARSET)); // italic, charset
    out.String(tmpl.fontFace);

    for (const ControlTemplate& control : tmpl.controls) {
        // Each record must start on a DWORD boundary, and the strings before it can end on an odd
        // word.
        out.AlignDword();
        const ClassAndStyle cls = ControlClass(control);
        DWORD style = WS_CHILD | cls.style;
        if ((control.flags & kHidden) == 0) {
            style |= WS_VISIBLE;
        }
        if (control.flags & kDisabled) {
            style |= WS_DISABLED;
        }
        if (control.flags & kGroup) {
            style |= WS_GROUP;
        }
        // The low style bits mean different things in each window class, so ES_READONLY may only
        // be set on an edit control.
        if ((control.flags & kReadOnly) && control.kind == ControlKind::Edit) {
            style |= ES_READONLY;
        }
        out.Dword(0); // helpID
        out.Dword(control.kind == ControlKind::ListView ? WS_EX_CLIENTEDGE : 0);
        out.Dword(style);
        out.Short(static_cast<short>(control.place.x));
        out.Short(static_cast<short>(control.place.y));
        out.Short(static_cast<short>(control.place.cx));
        out.Short(static_cast<short>(control.place.cy));
        out.Dword(static_cast<DWORD>(control.id == kNoId ? 0xFFFF : control.id));
        if (cls.name != nullptr) {
            out.String(cls.name);
        } else {
            out.Ordinal(cls.atom);
        }
        // Pictures carry their resource number in the title field, where the other kinds have
        // their text.
        if (control.kind == ControlKind::Bitmap || control.kind == ControlKind::Icon) {
            out.Ordinal(static_cast<WORD>(control.resourceId));
        } else {
            out.String(control.text);
        }
        out.Word(0); // no creation data
    }
    return out.Take();
}

} // namespace ui::win32
