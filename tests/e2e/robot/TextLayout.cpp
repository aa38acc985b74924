#include "TextLayout.h"

#include <vector>

#include <commctrl.h>

#include "Glyphs.h"
#include "ListView.h"
#include "Screenshot.h"

namespace robot {
namespace {

// The font every dialog template of both programs names.
constexpr wchar_t kDialogFace[] = L"Tahoma";
constexpr int kDialogPoints = 9;

enum class TextKind { None, Label, PushButton, GroupBox, CheckBox };

struct TextControl {
    TextKind kind = TextKind::None;
    bool wraps = false;
    bool prefixes = true; // "&" marks an access key instead of showing
};

TextControl KindOf(const Window& control)
{
    const LONG style = GetWindowLongW(control.Handle(), GWL_STYLE);
    const std::wstring cls = control.ClassName();
    if (cls == L"Static") {
        const LONG type = style & SS_TYPEMASK;
        const bool prefixes = (style & SS_NOPREFIX) == 0;
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT)
            return {TextKind::Label, true, prefixes};
        if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
            return {TextKind::Label, false, prefixes};
        return {};
    }
    if (cls != L"Button")
        return {};
    const bool multiline = (style & BS_MULTILINE) != 0;
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        return {TextKind::PushButton, multiline, true};
    case BS_GROUPBOX:
        return {TextKind::GroupBox, false, true};
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return {TextKind::CheckBox, multiline, true};
    default:
        return {};
    }
}

int Scaled(int pixelsAt96, int dpi) { return MulDiv(pixelsAt96, dpi, 96); }

// Where the control may draw its text, in its client coordinates: inside a
// push button's raised edges, on a group box's top line between its corners,
// right of a check box's box. The margins are the least the controls keep.
RECT TextRoom(const Window& control, TextKind kind, int dpi, int lineHeight)
{
    RECT r{};
    GetClientRect(control.Handle(), &r);
    switch (kind) {
    case TextKind::PushButton:
        InflateRect(&r, -Scaled(3, dpi), -Scaled(2, dpi));
        break;
    case TextKind::GroupBox:
        r.left += 7;
        r.right -= 7;
        r.bottom = r.top + lineHeight;
        break;
    case TextKind::CheckBox:
        r.left += Scaled(12, dpi) + 1 + Scaled(3, dpi);
        break;
    default:
        break;
    }
    return r;
}

// The region of `room` (client coordinates of `control`) that the glyph check
// reads, in the picture's coordinates.
RECT InPicture(const Window& control, const RECT& room, const ScreenImage& image)
{
    POINT origin{0, 0};
    ClientToScreen(control.Handle(), &origin);
    const RECT& at = image.ScreenRect();
    return {origin.x + room.left - at.left, origin.y + room.top - at.top, origin.x + room.right - at.left,
            origin.y + room.bottom - at.top};
}

class DialogFont {
public:
    explicit DialogFont(int dpi) : dc_(CreateCompatibleDC(nullptr))
    {
        LOGFONTW lf{};
        lf.lfHeight = -MulDiv(kDialogPoints, dpi, 72);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        wcscpy_s(lf.lfFaceName, kDialogFace);
        font_ = CreateFontIndirectW(&lf);
        if (!dc_ || !font_)
            Fail("cannot make the dialog font " + Utf8(kDialogFace) + " " + std::to_string(kDialogPoints));
        old_ = SelectObject(dc_, font_);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        lineHeight_ = metrics.tmHeight;
    }
    ~DialogFont()
    {
        SelectObject(dc_, old_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

    int LineHeight() const { return lineHeight_; }

    // The size the text takes, broken into lines `width` wide when it wraps.
    SIZE Measure(const std::wstring& text, const TextControl& control, int width) const
    {
        RECT r{0, 0, control.wraps ? width : 0, 0};
        UINT flags = DT_CALCRECT | (control.wraps ? DT_WORDBREAK : DT_SINGLELINE);
        if (!control.prefixes)
            flags |= DT_NOPREFIX;
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, flags);
        return {r.right - r.left, r.bottom - r.top};
    }

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
    int lineHeight_ = 0;
};

std::string Size(LONG cx, LONG cy) { return std::to_string(cx) + "x" + std::to_string(cy); }

bool Overlap(const RECT& a, const RECT& b)
{
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

void ExpectPicturePlaced(const Window& dialog, const Window& picture, const std::vector<Window>& controls,
                         const std::string& name)
{
    RECT client{};
    GetClientRect(dialog.Handle(), &client);
    POINT origin{0, 0};
    ClientToScreen(dialog.Handle(), &origin);
    OffsetRect(&client, origin.x, origin.y);
    const RECT place = picture.Rect();
    RECT inside{};
    IntersectRect(&inside, &place, &client);
    ExpectTrue(EqualRect(&inside, &place) && place.right > place.left && place.bottom > place.top,
               "the picture of the " + name + " inside the dialog",
               Size(place.right - place.left, place.bottom - place.top));
    for (const Window& other : controls) {
        if (other.Handle() == picture.Handle() || !other.Visible())
            continue;
        ExpectTrue(!Overlap(place, other.Rect()), "the picture of the " + name + " clear of " + other.Describe());
    }
}

// Each column heading of a list view as wide as its text (the header keeps
// three edges' width of margin on either side and cuts a longer heading
// short with an ellipsis), and the columns within the list.
int ExpectHeadingsFit(const Window& list, const DialogFont& font, const std::string& name)
{
    const Window header(reinterpret_cast<HWND>(list.Send(LVM_GETHEADER)));
    if (!header)
        return 0;
    const int columns = static_cast<int>(header.Send(HDM_GETITEMCOUNT));
    const int margins = 2 * 3 * GetSystemMetrics(SM_CXEDGE);
    const TextControl line{TextKind::Label, false, false};
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        const std::wstring heading = ListViewColumnHeading(list, column);
        const int width = static_cast<int>(list.Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
        const SIZE needed = font.Measure(heading, line, 0);
        ExpectTrue(needed.cx + margins <= width,
                   "heading " + Quote(heading) + " of column " + std::to_string(column) + " of the " + name +
                       " fitting its column",
                   "needs " + std::to_string(needed.cx + margins) + " pixels, has " + std::to_string(width));
        total += width;
    }
    // Columns wider than the list together would need a scroll bar to be read.
    RECT client{};
    GetClientRect(list.Handle(), &client);
    ExpectTrue(total <= client.right, "the columns of the " + name + " side by side within the list",
               std::to_string(total) + " pixels of columns in a list " + std::to_string(client.right) + " wide");
    return columns;
}

} // namespace

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

void ExpectTextsLaidOut(const Window& dialog, const std::string& name)
{
    const int dpi = ScreenDpi();
    const DialogFont font(dpi);
    const ScreenImage image = ScreenImage::Capture(dialog.Rect());
    const std::vector<Window> controls = ChildWindows(dialog);
    int texts = 0;
    for (const Window& control : controls) {
        if (!control.Visible())
            continue;
        const LONG style = GetWindowLongW(control.Handle(), GWL_STYLE);
        if (control.ClassName() == L"Static" && (style & SS_TYPEMASK) == SS_BITMAP) {
            ExpectPicturePlaced(dialog, control, controls, name);
            continue;
        }
        if (control.ClassName() == WC_LISTVIEWW) {
            texts += ExpectHeadingsFit(control, font, name);
            continue;
        }
        const TextControl kind = KindOf(control);
        const std::wstring text = control.Text();
        if (kind.kind == TextKind::None || text.empty())
            continue;
        const std::string what =
            "text " + Quote(text) + " of control " + std::to_string(control.ControlId()) + " of the " + name;
        const RECT room = TextRoom(control, kind.kind, dpi, font.LineHeight());
        const SIZE needed = font.Measure(text, kind, room.right - room.left);
        ExpectTrue(needed.cx <= room.right - room.left && needed.cy <= room.bottom - room.top,
                   what + " fitting its control",
                   "needs " + Size(needed.cx, needed.cy) + " pixels, has " +
                       Size(room.right - room.left, room.bottom - room.top));
        // Disabled text is drawn in a grey too close to the face for the glyph
        // reader to tell ink from background; its size is still checked.
        if (control.Enabled())
            ExpectGlyphs(image, InPicture(control, room, image), what);
        ++texts;
    }
    log::Info(std::to_string(texts) + " control text(s) of the " + name + " laid out at " + std::to_string(dpi) +
              " DPI");
}

} // namespace robot
