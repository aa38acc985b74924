#include "ui/headless/Recording.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <ostream>
#include <utility>

namespace ui::headless {

namespace {

const char* KindName(DrawOp::Kind kind)
{
    switch (kind) {
    case DrawOp::Kind::BeginPaint:
        return "BeginPaint";
    case DrawOp::Kind::EndPaint:
        return "EndPaint";
    case DrawOp::Kind::EraseBackground:
        return "EraseBackground";
    case DrawOp::Kind::DefaultPaint:
        return "DefaultPaint";
    case DrawOp::Kind::Fill:
        return "Fill";
    case DrawOp::Kind::Clip:
        return "Clip";
    case DrawOp::Kind::NoClip:
        return "NoClip";
    case DrawOp::Kind::TextColor:
        return "TextColor";
    case DrawOp::Kind::BkMode:
        return "BkMode";
    case DrawOp::Kind::Text:
        return "Text";
    case DrawOp::Kind::WindowOrigin:
        return "WindowOrigin";
    case DrawOp::Kind::CreateContext:
        return "CreateContext";
    case DrawOp::Kind::DeleteContext:
        return "DeleteContext";
    case DrawOp::Kind::CreateBitmap:
        return "CreateBitmap";
    case DrawOp::Kind::SelectBitmap:
        return "SelectBitmap";
    case DrawOp::Kind::DeleteBitmap:
        return "DeleteBitmap";
    case DrawOp::Kind::Copy:
        return "Copy";
    case DrawOp::Kind::IconErase:
        return "IconErase";
    case DrawOp::Kind::Icon:
        return "Icon";
    }
    return "?";
}

void PrintRect(const PixelRect& rect, std::ostream& out)
{
    out << '(' << rect.left << ',' << rect.top << ")-(" << rect.right << ',' << rect.bottom << ')';
}

PixelRect Offset(PixelRect rect, int dx, int dy)
{
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b)
{
    PixelRect out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
    // Right and bottom lie outside the rectangle, so touching ones share nothing: (0,0)-(10,10)
    // and (10,0)-(20,10) give left 10 and right 10.
    if (out.right <= out.left || out.bottom <= out.top) {
        return {}; // the system reports an empty clip box as all zeros
    }
    return out;
}

} // namespace

// The colour is printed in hex; std::dec then resets the stream, which would otherwise write the
// later numbers in hex too.
void PrintTo(const DrawOp& op, std::ostream* out)
{
    *out << KindName(op.kind) << " on " << op.surface << ' ';
    PrintRect(op.rect, *out);
    *out << " color=" << std::hex << op.color << std::dec;
    if (op.clip) {
        *out << " clip=";
        PrintRect(*op.clip, *out);
    }
    if (!op.text.empty()) {
        *out << " text=\"";
        for (const wchar_t c : op.text) {
            *out << (c < 0x80 ? static_cast<char>(c) : '?');
        }
        *out << '"';
    }
    *out << " x=" << op.x << " y=" << op.y << " source=" << op.source << " bitmap=" << op.bitmap.value;
}

std::vector<DrawOp> PaintRecord::Ops(DrawOp::Kind kind) const
{
    std::vector<DrawOp> out;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(out), [kind](const DrawOp& op) { return op.kind == kind; });
    return out;
}

// Finds fills and text that went straight to the window. Those made on a memory context are left
// out, and so is the Copy that brings them over.
std::vector<DrawOp> PaintRecord::DrawnOnWindow() const
{
    std::vector<DrawOp> out;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(out), [](const DrawOp& op) {
        return op.surface == 0 && (op.kind == DrawOp::Kind::Fill || op.kind == DrawOp::Kind::Text);
    });
    return out;
}

// What the window's context and the memory contexts made from it share.
struct RecordingContext::Shared {
    // Not owned: the record must outlive the contexts that write to it.
    PaintRecord* record;
    Options options;
    int nextSurface = 1;
    // Starts past the stock bitmap's handle so that the two never mix; numbers only go up and are
    // not reused.
    std::uintptr_t nextBitmap = kStockBitmap.value + 1;
    std::map<std::uintptr_t, Size> bitmapSizes;
};

RecordingContext::RecordingContext(PaintRecord& record, PixelRect clipBox)
    : RecordingContext(record, clipBox, Options{})
{
}

// Lists the members of Shared in order, so the start values given here count and not the defaults
// in the struct; a member added in the middle shifts this list.
RecordingContext::RecordingContext(PaintRecord& record, PixelRect clipBox, Options options)
    : m_shared(std::make_shared<Shared>(Shared{&record, options, 1, kStockBitmap.value + 1, {}})), m_surface(0),
      m_windowBox(clipBox)
{
}

RecordingContext::RecordingContext(std::shared_ptr<Shared> shared, int surface)
    : m_shared(std::move(shared)), m_surface(surface)
{
}

RecordingContext::~RecordingContext()
{
    if (m_surface != 0) {
        Record({.kind = DrawOp::Kind::DeleteContext});
    }
}

std::optional<PixelRect> RecordingContext::ClipInForce() const
{
    if (!m_clip) {
        return std::nullopt;
    }
    return Offset(*m_clip, m_originX, m_originY);
}

void RecordingContext::Record(DrawOp op)
{
    op.surface = m_surface;
    m_shared->record->ops.push_back(std::move(op));
}

bool RecordingContext::IsPrinting() const
{
    return m_shared->options.printer && m_surface == 0; // memory contexts are always screen-compatible here
}

PixelRect RecordingContext::DeviceBox() const
{
    if (m_surface == 0) {
        return m_windowBox;
    }
    // A handle missing from the table, such as one deleted while still selected, also counts as 1
    // x 1.
    const auto it = m_shared->bitmapSizes.find(m_bitmap.value);
    const Size size = it == m_shared->bitmapSizes.end() ? Size{1, 1} : it->second; // the stock bitmap is 1 x 1
    return {0, 0, size.cx, size.cy};
}

PixelRect RecordingContext::GetClipBox() const
{
    const PixelRect device = m_clip ? Intersect(DeviceBox(), *m_clip) : DeviceBox();
    // An empty box stays all zeros; shifted by the origin it would no longer compare equal to
    // PixelRect{}.
    if (device == PixelRect{}) {
        return device;
    }
    // With the origin at (10,20), an unclipped 100 x 100 window reads as (10,20)-(110,120).
    return Offset(device, m_originX, m_originY);
}

void RecordingContext::FillSolidRect(const PixelRect& rect, ColorRef color)
{
    Record({.kind = DrawOp::Kind::Fill, .rect = rect, .color = color, .clip = ClipInForce()});
}

void RecordingContext::SelectClipRect(const PixelRect& rect)
{
    m_clip = Offset(rect, -m_originX, -m_originY);
    Record({.kind = DrawOp::Kind::Clip, .rect = rect});
}

void RecordingContext::SelectNoClip()
{
    m_clip.reset();
    Record({.kind = DrawOp::Kind::NoClip});
}

ColorRef RecordingContext::SetTextColor(ColorRef color)
{
    const ColorRef previous = std::exchange(m_textColor, color);
    Record({.kind = DrawOp::Kind::TextColor, .color = color});
    return previous;
}

int RecordingContext::SetBkMode(int mode)
{
    const int previous = std::exchange(m_bkMode, mode);
    Record({.kind = DrawOp::Kind::BkMode, .mode = mode});
    return previous;
}

void RecordingContext::DrawFormattedText(std::wstring_view text, const PixelRect& rect, unsigned format)
{
    Record({.kind = DrawOp::Kind::Text,
            .rect = rect,
            .color = m_textColor,
            .clip = ClipInForce(),
            .transparent = m_bkMode == kTransparent,
            .text = std::wstring(text),
            .format = format});
}

void RecordingContext::SetWindowOrg(int x, int y)
{
    m_originX = x;
    m_originY = y;
    Record({.kind = DrawOp::Kind::WindowOrigin, .x = x, .y = y});
}

std::unique_ptr<IDrawContext> RecordingContext::CreateCompatibleDC()
{
    if (m_shared->options.offscreenFails) {
        return nullptr;
    }
    const int surface = m_shared->nextSurface++;
    Record({.kind = DrawOp::Kind::CreateContext, .source = surface});
    return std::unique_ptr<IDrawContext>(new RecordingContext(m_shared, surface));
}

BitmapHandle RecordingContext::CreateCompatibleBitmap(int cx, int cy)
{
    if (m_shared->options.offscreenFails) {
        return {};
    }
    const BitmapHandle bitmap{m_shared->nextBitmap++};
    m_shared->bitmapSizes[bitmap.value] = Size{cx, cy};
    Record({.kind = DrawOp::Kind::CreateBitmap, .rect = {0, 0, cx, cy}, .bitmap = bitmap});
    return bitmap;
}

BitmapHandle RecordingContext::SelectBitmap(BitmapHandle bitmap)
{
    const BitmapHandle previous = std::exchange(m_bitmap, bitmap);
    Record({.kind = DrawOp::Kind::SelectBitmap, .bitmap = bitmap, .previous = previous});
    return previous;
}

void RecordingContext::DeleteBitmap(BitmapHandle bitmap)
{
    m_shared->bitmapSizes.erase(bitmap.value);
    Record({.kind = DrawOp::Kind::DeleteBitmap, .bitmap = bitmap});
}

void RecordingContext::BitBlt(int x, int y, int cx, int cy, IDrawContext& source, int xSrc, int ySrc, unsigned rop)
{
    const auto* recording = dynamic_cast<const RecordingContext*>(&source);
    Record({.kind = DrawOp::Kind::Copy,
            .rect = {x, y, x + cx, y + cy},
            .x = xSrc,
            .y = ySrc,
            .source = recording != nullptr ? recording->m_surface : -1,
            .rop = rop});
}

void RecordingContext::IconEraseBackground()
{
    m_shared->record->iconBackgroundErased = true;
    Record({.kind = DrawOp::Kind::IconErase});
}

void RecordingContext::DrawIcon(int x, int y, IconHandle icon)
{
    m_shared->record->icons.push_back({x, y, icon});
    Record({.kind = DrawOp::Kind::Icon, .x = x, .y = y, .icon = icon});
}

} // namespace ui::headless
