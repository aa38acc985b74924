#include "ui/headless/HeadlessControl.h"

#include "ui/headless/HeadlessUi.h"

namespace ui::headless {

namespace {

// The window's context for one paint cycle: the cycle ends when it goes.
class PaintCycle : public RecordingContext {
public:
    PaintCycle(PaintRecord& record, PixelRect clipBox) : RecordingContext(record, clipBox)
    {
        Record({.kind = DrawOp::Kind::BeginPaint});
    }
    ~PaintCycle() override { Record({.kind = DrawOp::Kind::EndPaint}); }
    PaintCycle(const PaintCycle&) = delete;
    PaintCycle& operator=(const PaintCycle&) = delete;
};

} // namespace

HeadlessControl::HeadlessControl(HeadlessUi& ui, ControlModel& model, CControl& control)
    : m_ui(ui), m_model(model), m_control(&control)
{
}

template <typename Handler>
long long HeadlessControl::Dispatch(const Message& message, Handler handler)
{
    // Handlers nest (a text handler may repaint at once), so the outer message
    // is the current one again afterwards.
    const Message outer = m_current;
    // Default() takes no arguments and reads the message from here, so it has to be stored before
    // the handler runs.
    m_current = message;
    const long long result = m_control != nullptr ? handler(*m_control) : Default();
    m_current = outer;
    return result;
}

void HeadlessControl::Invalidate(bool erase)
{
    m_model.needsPaint = true;
    // An erase request sticks: a later Invalidate(false) does not cancel it before the next
    // BeginPaint.
    m_model.needsErase = m_model.needsErase || erase;
    ++m_model.invalidations;
}

void HeadlessControl::RedrawWindow(unsigned flags)
{
    if ((flags & kRdwInvalidate) != 0) {
        Invalidate((flags & kRdwErase) != 0);
    }
    // Paints at once only if something is pending. Flags 0x0101 invalidate without asking for an
    // erase and then paint before returning.
    if ((flags & kRdwUpdateNow) != 0 && m_model.needsPaint) {
        ++m_model.repaints;
        PaintNow();
    }
}

long long HeadlessControl::SendSetText(const wchar_t* text)
{
    return Dispatch({.kind = Message::Kind::SetText, .text = text},
                    [text](CControl& control) { return control.HandleSetText(text); });
}

long long HeadlessControl::SendGetText(std::size_t capacity, wchar_t* buffer)
{
    return Dispatch({.kind = Message::Kind::GetText, .capacity = capacity, .buffer = buffer},
                    [capacity, buffer](CControl& control) { return control.HandleGetText(capacity, buffer); });
}

std::unique_ptr<IDrawContext> HeadlessControl::BeginPaint()
{
    auto cycle = std::make_unique<PaintCycle>(m_model.lastPaint, ClientRect());
    m_model.needsPaint = false;
    if (m_model.needsErase) {
        m_model.needsErase = false;
        IDrawContext& dc = *cycle;
        const bool erased = Dispatch({.kind = Message::Kind::Erase, .dc = &dc},
                                     [&dc](CControl& control) { return control.HandleEraseBkgnd(dc) ? 1 : 0; }) != 0;
        DrawOp op{DrawOp::Kind::EraseBackground};
        op.erased = erased;
        cycle->Record(std::move(op));
    }
    return cycle;
}

long long HeadlessControl::Default()
{
    switch (m_current.kind) {
    case Message::Kind::SetText:
        m_model.text = m_current.text != nullptr ? m_current.text : L"";
        return 1;
    case Message::Kind::GetText:
        return CopyWindowText(m_model.text, m_current.capacity, m_current.buffer);
    case Message::Kind::Erase:
        m_current.dc->FillSolidRect(ClientRect(), m_ui.GetSysColor(kColorWindow));
        return 1;
    case Message::Kind::Paint: {
        const auto cycle = BeginPaint();
        m_model.lastPaint.ops.push_back(DrawOp{DrawOp::Kind::DefaultPaint});
        return 0;
    }
    case Message::Kind::Size:
    case Message::Kind::None:
        return 0;
    }
    return 0;
}

void HeadlessControl::Unsubclass()
{
    // The links are cut on both sides, and the model's pointer is cleared only if it still names
    // this object. A second call finds nothing left to detach.
    CControl* control = m_control;
    m_control = nullptr;
    if (m_model.subclass == this) {
        m_model.subclass = nullptr;
    }
    if (control != nullptr) {
        control->Attach(nullptr);
    }
}

void HeadlessControl::PaintNow()
{
    // Emptied first, so that the record does not mix operations from earlier paints with this one.
    m_model.lastPaint = {};
    Dispatch({.kind = Message::Kind::Paint}, [](CControl& control) {
        control.HandlePaint();
        return 0;
    });
}

void HeadlessControl::Resize(int cx, int cy)
{
    // Stored before the message goes out, so a size handler that asks for the client rectangle
    // gets the new one.
    m_model.size = Size{cx, cy};
    Dispatch({.kind = Message::Kind::Size}, [cx, cy](CControl& control) {
        control.HandleSize(0, cx, cy); // SIZE_RESTORED
        return 0;
    });
}

} // namespace ui::headless
