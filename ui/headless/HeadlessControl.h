#pragma once
// The model of one control in a headless dialog window: the state the window
// system keeps for it (text, visibility, check, combo items, list columns and
// rows, size, what waits for painting) and, while a control object has it
// subclassed, the routing of its messages to that object.

#include "ui/Backend.h"
#include "ui/Control.h"
#include "ui/headless/Recording.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ui::headless {

class HeadlessControl;
class HeadlessUi;

// A column and a row of a list view.
struct ListColumnModel {
    std::wstring heading;
    int format = 0;
    int width = 0;
    bool operator==(const ListColumnModel&) const = default;
};
struct ListRowModel {
    std::vector<std::wstring> texts; // column 0 first; missing sub-items are empty
    bool checked = false;
};

struct ControlModel {
    ControlTemplate tmpl{ControlKind::Text, kNoId, L"", {}};
    std::wstring text; // the window's own text, as the system keeps it
    bool visible = true;
    bool enabled = true;
    int check = 0;
    std::vector<std::wstring> items;
    int selection = -1;
    unsigned listExStyle = 0;
    std::vector<ListColumnModel> columns;
    std::vector<ListRowModel> rows;

    Size size;                           // client size in pixels, from the template place
    HeadlessControl* subclass = nullptr; // the routing to a control object, while it lasts
    bool needsPaint = false;             // an invalidated part waits for painting
    bool needsErase = false;             // ... with its background to be erased first
    int invalidations = 0;               // invalidations asked for by the program
    int repaints = 0;                    // paints done before RedrawWindow returned
    PaintRecord lastPaint;
};

// A control window subclassed for a control object. What Default() does is the
// model's own window procedure: keep the text, erase with the window colour,
// paint as the standard control.
class HeadlessControl : public IControlWindow {
public:
    HeadlessControl(HeadlessUi& ui, ControlModel& model, CControl& control);
    HeadlessControl(const HeadlessControl&) = delete;
    HeadlessControl& operator=(const HeadlessControl&) = delete;

    PixelRect ClientRect() const override { return {0, 0, m_model.size.cx, m_model.size.cy}; }
    void Invalidate(bool erase) override;
    void RedrawWindow(unsigned flags) override;
    long long SendSetText(const wchar_t* text) override;
    long long SendGetText(std::size_t capacity, wchar_t* buffer) override;
    std::unique_ptr<IDrawContext> BeginPaint() override;
    long long Default() override;
    void Unsubclass() override;

    // The window system's side: a paint message now, a new size.
    void PaintNow();
    void Resize(int cx, int cy);

private:
    struct Message {
        enum class Kind { None, Paint, Erase, Size, SetText, GetText };
        Kind kind = Kind::None;
        const wchar_t* text = nullptr;
        std::size_t capacity = 0;
        wchar_t* buffer = nullptr;
        IDrawContext* dc = nullptr;
    };
    // Hands `message` to the control object (or to Default() once unsubclassed),
    // keeping it as the current message meanwhile.
    template <typename Handler>
    long long Dispatch(const Message& message, Handler handler);

    HeadlessUi& m_ui;
    ControlModel& m_model;
    CControl* m_control;
    Message m_current;
};

} // namespace ui::headless
