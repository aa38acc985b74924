#pragma once
// What a dialog needs from the window system. The Win32 backend drives real
// windows; the headless backend keeps a model of the same windows for tests.

#include "ui/DialogTemplate.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

class CDialog;

struct IconHandle {
    std::uintptr_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const IconHandle&) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
};

// Drawing on a window while it paints.
class IPaintContext {
public:
    virtual ~IPaintContext() = default;
    virtual void IconEraseBackground() = 0; // as the system erases behind a minimised window's icon
    virtual void DrawIcon(int x, int y, IconHandle icon) = 0;
};

// One open dialog window, as its CDialog sees it.
class IDialogWindow {
public:
    virtual ~IDialogWindow() = default;

    virtual void SetCaption(std::wstring_view text) = 0;
    virtual std::wstring Caption() const = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual Size ClientSize() const = 0;
    virtual void SetIcon(IconHandle icon, bool big) = 0;
    virtual bool HasSystemMenu() const = 0;
    virtual void AppendSystemMenuItem(unsigned id, std::wstring_view text) = 0; // after a separator

    virtual void SetItemText(int id, std::wstring_view text) = 0;
    virtual std::wstring ItemText(int id) const = 0;
    virtual void ShowItem(int id, bool show) = 0;
    virtual void EnableItem(int id, bool enable) = 0;
    virtual void SetCheck(int id, int state) = 0;
    virtual int Check(int id) const = 0;

    // Drop-down list combo boxes. Indexes are positions; -1 means no selection.
    virtual void ComboReset(int id) = 0;
    virtual int ComboInsert(int id, int index, std::wstring_view text) = 0;
    virtual int ComboCount(int id) const = 0;
    virtual std::wstring ComboItem(int id, int index) const = 0;
    virtual int ComboSelection(int id) const = 0;
    virtual void ComboSelect(int id, int index) = 0;

    virtual void SetTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void KillTimer(unsigned id) = 0;

    // Ends the modal loop that runs this window; the loop returns `result`.
    virtual void EndModal(int result) = 0;
};

class IUiBackend {
public:
    virtual ~IUiBackend() = default;

    virtual void InitCommonControls() = 0;
    // Runs `dialog` modally on `tmpl`, owned by `owner` (or by the active dialog).
    virtual int RunModal(CDialog& dialog, const DialogTemplate& tmpl, CDialog* owner) = 0;
    virtual int ShowMessageBox(CDialog* owner, std::wstring_view text, std::wstring_view caption, unsigned type) = 0;
    virtual IconHandle LoadIconResource(int resourceId, bool small) = 0;
    virtual Size IconSize() = 0; // the system's large icon size
};

IUiBackend& Backend();
void SetBackend(IUiBackend* backend);

} // namespace ui
