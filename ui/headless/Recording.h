#pragma once
// Drawing in the native world: a device context that draws nothing and records
// every call, in order, with the state in force (clip rectangle, text colour,
// background mode), so tests can check what a paint did.

#include "ui/Backend.h"
#include "ui/Draw.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui::headless {

// One recorded call. `surface` says where it went: 0 is the window being
// painted, n the n-th memory context made during this paint.
struct DrawOp {
    enum class Kind {
        BeginPaint,      // a paint cycle of the window began; the window is validated
        EndPaint,        // the paint cycle ended
        EraseBackground, // the erase message was handled; `erased` is the handler's answer
        DefaultPaint,    // the control's own window procedure painted it
        Fill,            // rect, color, clip
        Clip,            // rect: the new clip rectangle
        NoClip,          // the clip rectangle was lifted
        TextColor,       // color
        BkMode,          // mode
        Text,            // text, rect, format, color (text colour), transparent, clip
        WindowOrigin,    // x, y
        CreateContext,   // source: the new memory context's surface
        DeleteContext,   // the memory context `surface` was deleted
        CreateBitmap,    // bitmap, rect: 0, 0, width, height
        SelectBitmap,    // bitmap selected, previous: the one selected before
        DeleteBitmap,    // bitmap
        Copy,            // rect: destination; source surface, x, y: source point; rop
        IconErase,       // a dialog's icon background erased
        Icon,            // a dialog's icon drawn at x, y
    };

    Kind kind;
    int surface = 0;
    PixelRect rect = {};
    ColorRef color = 0;
    std::optional<PixelRect> clip = {}; // the clip rectangle in force, if any
    bool transparent = false;
    int mode = 0;
    std::wstring text = {};
    unsigned format = 0;
    int x = 0;
    int y = 0;
    int source = -1;
    unsigned rop = 0;
    BitmapHandle bitmap = {};
    BitmapHandle previous = {};
    IconHandle icon = {};
    bool erased = false;

    bool operator==(const DrawOp&) const = default;
};

// Readable failure messages in tests.
void PrintTo(const DrawOp& op, std::ostream* out);

// What one paint did.
struct PaintRecord {
    bool systemPainted = false; // the dialog or control left painting to the system
    bool iconBackgroundErased = false;
    struct IconDraw {
        int x;
        int y;
        IconHandle icon;
    };
    std::vector<IconDraw> icons;
    std::vector<DrawOp> ops;

    std::vector<DrawOp> Ops(DrawOp::Kind kind) const;
    // Fills and texts that reached the window directly instead of through an
    // off-screen bitmap.
    std::vector<DrawOp> DrawnOnWindow() const;
};

// The stock bitmap every new memory context starts with, as in the system.
inline constexpr BitmapHandle kStockBitmap{1};

class RecordingContext : public IDrawContext, public IPaintContext {
public:
    struct Options {
        bool printer = false;
        bool offscreenFails = false; // memory contexts and bitmaps cannot be made
    };

    // The window's context; `clipBox` is the part being painted.
    RecordingContext(PaintRecord& record, PixelRect clipBox);
    RecordingContext(PaintRecord& record, PixelRect clipBox, Options options);
    ~RecordingContext() override;
    RecordingContext(const RecordingContext&) = delete;
    RecordingContext& operator=(const RecordingContext&) = delete;

    bool IsPrinting() const override;
    PixelRect GetClipBox() const override;
    void FillSolidRect(const PixelRect& rect, ColorRef color) override;
    void SelectClipRect(const PixelRect& rect) override;
    void SelectNoClip() override;
    ColorRef SetTextColor(ColorRef color) override;
    int SetBkMode(int mode) override;
    void DrawFormattedText(std::wstring_view text, const PixelRect& rect, unsigned format) override;
    void SetWindowOrg(int x, int y) override;
    std::unique_ptr<IDrawContext> CreateCompatibleDC() override;
    BitmapHandle CreateCompatibleBitmap(int cx, int cy) override;
    BitmapHandle SelectBitmap(BitmapHandle bitmap) override;
    void DeleteBitmap(BitmapHandle bitmap) override;
    void BitBlt(int x, int y, int cx, int cy, IDrawContext& source, int xSrc, int ySrc, unsigned rop) override;

    void IconEraseBackground() override;
    void DrawIcon(int x, int y, IconHandle icon) override;

    // Adds `op` on this context's surface, for the window system's own steps.
    void Record(DrawOp op);

private:
    struct Shared;
    RecordingContext(std::shared_ptr<Shared> shared, int surface);
    PixelRect DeviceBox() const; // what the surface covers, in device coordinates
    // The clip rectangle a drawing op records: in logical coordinates, if any.
    std::optional<PixelRect> ClipInForce() const;

    std::shared_ptr<Shared> m_shared;
    int m_surface;
    PixelRect m_windowBox;               // the window: the part being painted
    std::optional<PixelRect> m_clip;     // in device coordinates, as the system keeps it
    ColorRef m_textColor = Rgb(0, 0, 0); // the system's initial text colour
    int m_bkMode = kOpaque;
    int m_originX = 0;
    int m_originY = 0;
    BitmapHandle m_bitmap = kStockBitmap;
};

} // namespace ui::headless
