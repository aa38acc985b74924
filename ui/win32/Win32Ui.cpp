#include "ui/win32/Win32Ui.h"

#include "ui/Dialog.h"
#include "ui/win32/TemplateBuilder.h"
#include "ui/win32/Win32Control.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ui::win32 {

namespace {

// The width of a dialog unit as Windows measures it for a dialog's font: the
// average width of the 52 letters, rounded, is four dialog units.
int DialogBaseUnit(HDC dc, HFONT font)
{
    static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    const BOOL measured = GetTextExtentPoint32W(dc, kLetters, 52, &size);
    SelectObject(dc, old);
    return measured ? (size.cx / 26 + 1) / 2 : 0;
}

// Pixels at 96 DPI (100% scaling) in the dialog's pixels now: grown as its
// dialog units grew, which is what its controls did, so that a column keeps
// its share of a list. The programs are DPI aware: at 150% the dialog's font
// is made for 144 DPI, and its dialog units grow with it, though not exactly
// by half (the letters' widths round).
int ScaledFromDefaultDpi(HWND dialog, int pixels)
{
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    LOGFONTW face{};
    if (font == nullptr || GetObjectW(font, sizeof face, &face) == 0) {
        return pixels;
    }
    HDC dc = GetDC(dialog);
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    int scaled = pixels;
    if (dpi > 0 && dpi != 96) {
        face.lfHeight = MulDiv(face.lfHeight, 96, dpi);
        if (const HFONT at96 = CreateFontIndirectW(&face)) {
            const int then = DialogBaseUnit(dc, at96);
            const int now = DialogBaseUnit(dc, font);
            if (then > 0 && now > 0) {
                scaled = MulDiv(pixels, now, then);
            }
            DeleteObject(at96);
        }
    }
    if (dc != nullptr) {
        ReleaseDC(dialog, dc);
    }
    return scaled;
}

// Lends the device context of one WM_PAINT to the dialog's paint handler. It owns nothing and is
// valid only until DialogProc calls EndPaint.
class Win32PaintContext : public IPaintContext {
public:
    Win32PaintContext(HWND window, HDC dc) : m_window(window), m_dc(dc) {}
    void IconEraseBackground() override
    {
        SendMessageW(m_window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(m_dc), 0);
    }
    void DrawIcon(int x, int y, IconHandle icon) override
    {
        ::DrawIcon(m_dc, x, y, reinterpret_cast<HICON>(icon.value));
    }

private:
    HWND m_window;
    HDC m_dc;
};

} // namespace

class Win32Window : public IDialogWindow {
public:
    explicit Win32Window(CDialog& dialog) : m_dialog(dialog) {}

    HWND Handle() const { return m_hwnd; }
    CDialog& Dialog() const { return m_dialog; }
    bool Ended() const { return m_ended; }
    int Result() const { return m_result; }
    void Bind(HWND hwnd) { m_hwnd = hwnd; }

    // A string_view need not end in a NUL, which the system's calls expect, so this and the other
    // text setters pass a std::wstring copy.
    void SetCaption(std::wstring_view text) override { SetWindowTextW(m_hwnd, std::wstring(text).c_str()); }
    std::wstring Caption() const override { return TextOf(m_hwnd); }
    void Show(bool show) override { ShowWindow(m_hwnd, show ? SW_SHOW : SW_HIDE); }
    bool IsVisible() const override { return IsWindowVisible(m_hwnd) != FALSE; }
    bool IsMinimized() const override { return IsIconic(m_hwnd) != FALSE; }
    Size ClientSize() const override
    {
        RECT rect{};
        GetClientRect(m_hwnd, &rect);
        return {rect.right - rect.left, rect.bottom - rect.top};
    }
    void SetIcon(IconHandle icon, bool big) override
    {
        SendMessageW(m_hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, static_cast<LPARAM>(icon.value));
    }
    bool HasSystemMenu() const override { return GetSystemMenu(m_hwnd, FALSE) != nullptr; }
    void AppendSystemMenuItem(unsigned id, std::wstring_view text) override
    {
        // GetSystemMenu with FALSE returns the window's own copy of the menu, so the items added
        // here appear in this dialog only.
        HMENU menu = GetSystemMenu(m_hwnd, FALSE);
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, id, std::wstring(text).c_str());
    }

    void SetItemText(int id, std::wstring_view text) override
    {
        SetDlgItemTextW(m_hwnd, id, std::wstring(text).c_str());
    }
    std::wstring ItemText(int id) const override { return TextOf(GetDlgItem(m_hwnd, id)); }
    void ShowItem(int id, bool show) override { ShowWindow(GetDlgItem(m_hwnd, id), show ? SW_SHOW : SW_HIDE); }
    void EnableItem(int id, bool enable) override { EnableWindow(GetDlgItem(m_hwnd, id), enable); }
    void SetCheck(int id, int state) override { CheckDlgButton(m_hwnd, id, static_cast<UINT>(state)); }
    int Check(int id) const override { return static_cast<int>(IsDlgButtonChecked(m_hwnd, id)); }

    void ComboReset(int id) override { Send(id, CB_RESETCONTENT, 0, 0); }
    int ComboInsert(int id, int index, std::wstring_view text) override
    {
        const std::wstring copy(text);
        return static_cast<int>(
            Send(id, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(copy.c_str())));
    }
    int ComboCount(int id) const override { return static_cast<int>(Send(id, CB_GETCOUNT, 0, 0)); }
    std::wstring ComboItem(int id, int index) const override
    {
        const LRESULT length = Send(id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length == CB_ERR) {
            return {};
        }
        // The reported length leaves out the terminator, but CB_GETLBTEXT writes one: for a text
        // of 3 characters the buffer has 4, and the resize below cuts it back to 3.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        Send(id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        return text;
    }
    int ComboSelection(int id) const override { return static_cast<int>(Send(id, CB_GETCURSEL, 0, 0)); }
    void ComboSelect(int id, int index) override { Send(id, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

    void ListSetExtendedStyle(int id, unsigned styles) override
    {
        Send(id, LVM_SETEXTENDEDLISTVIEWSTYLE, styles, styles);
    }
    int ListInsertColumn(int id, int index, std::wstring_view heading, int format, int width) override
    {
        std::wstring text(heading);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = format;
        // Dialogs give column widths in pixels at 100% scaling. Everything
        // else of the dialog (its font, its controls in dialog units) grows
        // with the display's scaling, so the columns must too, or their
        // headings are cut short.
        column.cx = ScaledFromDefaultDpi(m_hwnd, width);
        column.pszText = text.data();
        column.iSubItem = index;
        return static_cast<int>(
            Send(id, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
    }
    void ListDeleteAllItems(int id) override { Send(id, LVM_DELETEALLITEMS, 0, 0); }
    int ListInsertItem(int id, int index, std::wstring_view text) override
    {
        std::wstring copy(text);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = index;
        item.pszText = copy.data();
        return static_cast<int>(Send(id, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    bool ListSetItemText(int id, int item, int subItem, std::wstring_view text) override
    {
        std::wstring copy(text);
        LVITEMW data{};
        data.iSubItem = subItem;
        data.pszText = copy.data();
        return Send(id, LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&data)) != 0;
    }
    int ListItemCount(int id) const override { return static_cast<int>(Send(id, LVM_GETITEMCOUNT, 0, 0)); }
    std::wstring ListItemText(int id, int item, int subItem) const override
    {
        // The control copies at most the buffer; grow it until the text fits.
        for (std::size_t capacity = 64;; capacity *= 4) {
            std::wstring text(capacity, L'\0');
            LVITEMW data{};
            data.iSubItem = subItem;
            data.pszText = text.data();
            data.cchTextMax = static_cast<int>(capacity);
            const auto length = static_cast<std::size_t>(
                Send(id, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&data)));
            if (length + 1 < capacity || capacity >= 65536) {
                text.resize(std::min(length, capacity - 1));
                return text;
            }
        }
    }
    bool ListSetCheck(int id, int item, bool check) override
    {
        LVITEMW data{};
        data.stateMask = LVIS_STATEIMAGEMASK;
        data.state = INDEXTOSTATEIMAGEMASK(check ? 2 : 1);
        return Send(id, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&data)) != 0;
    }
    bool ListCheck(int id, int item) const override
    {
        const auto state =
            static_cast<UINT>(Send(id, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK));
        return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
    }

    // Without a callback the timer arrives as WM_TIMER, which DialogProc passes to HandleTimer.
    void SetTimer(unsigned id, unsigned milliseconds) override { ::SetTimer(m_hwnd, id, milliseconds, nullptr); }
    void KillTimer(unsigned id) override { ::KillTimer(m_hwnd, id); }

    // Returns null when the dialog has no such control or it cannot be subclassed. Otherwise
    // m_controls owns the wrapper and the caller gets a plain pointer, which stays valid when the
    // vector grows because the wrapper itself is not moved.
    IControlWindow* SubclassItem(int id, CControl& control) override
    {
        HWND item = GetDlgItem(m_hwnd, id);
        if (item == nullptr) {
            return nullptr;
        }
        auto window = std::make_unique<Win32ControlWindow>(item, control);
        if (!window->Subclass()) {
            return nullptr;
        }
        m_controls.push_back(std::move(window));
        return m_controls.back().get();
    }

    void EndModal(int result) override
    {
        // The first call decides the result; later ones change nothing. The window still exists
        // afterwards, so a handler that ends the dialog can go on using it until RunModal tears it
        // down.
        if (!m_ended) {
            m_ended = true;
            m_result = result;
            PostMessageW(m_hwnd, WM_NULL, 0, 0); // wake the modal loop
        }
    }

private:
    LRESULT Send(int id, UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return SendDlgItemMessageW(m_hwnd, id, message, wParam, lParam);
    }
    static std::wstring TextOf(HWND window)
    {
        const int length = GetWindowTextLengthW(window);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        // The length asked for beforehand may be larger than the text, so the string is cut to the
        // number of characters really copied.
        const int copied = GetWindowTextW(window, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(copied));
        return text;
    }

    CDialog& m_dialog;
    HWND m_hwnd = nullptr;
    bool m_ended = false;
    int m_result = 0;
    // Subclassed controls; each lets go of its object when its window goes,
    // before this object does.
    std::vector<std::unique_ptr<Win32ControlWindow>> m_controls;
};

namespace {

Win32Window* WindowOf(HWND hwnd) { return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, DWLP_USER)); }

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* window = reinterpret_cast<Win32Window*>(lParam);
        // The pointer and the handle must be in place before HandleInitDialog, whose handlers may
        // already set texts, start timers or subclass controls through the attached window.
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        window->Bind(hwnd);
        window->Dialog().Attach(window);
        return window->Dialog().HandleInitDialog() ? TRUE : FALSE;
    }
    Win32Window* window = WindowOf(hwnd);
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when no pointer is stored
    // yet; they are left to the default handling.
    if (window == nullptr) {
        return FALSE;
    }
    CDialog& dialog = window->Dialog();
    switch (message) {
    case WM_COMMAND:
        dialog.HandleCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_TIMER:
        dialog.HandleTimer(static_cast<unsigned>(wParam));
        return TRUE;
    case WM_SYSCOMMAND:
        // FALSE lets the system carry out a command the dialog did not take, such as moving or
        // closing.
        return dialog.HandleSysCommand(static_cast<unsigned>(wParam)) ? TRUE : FALSE;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(hwnd, &paint);
        Win32PaintContext context(hwnd, dc);
        dialog.HandlePaint(context); // the background was already erased by BeginPaint
        EndPaint(hwnd, &paint);
        return TRUE;
    }
    case WM_QUERYDRAGICON:
        // This is one of the few messages whose answer a dialog procedure returns directly rather
        // than through DWLP_MSGRESULT.
        return static_cast<INT_PTR>(dialog.HandleQueryDragIcon().value);
    case WM_DESTROY:
        dialog.HandleDestroy();
        return FALSE;
    default:
        return FALSE;
    }
}

bool FilterMessage(HWND dialogWindow, CDialog& dialog, const MSG& msg)
{
    // The loop fetches messages for the whole thread, so those of other windows, an owner dialog
    // for example, must not reach this dialog's filter.
    if (msg.hwnd != dialogWindow && !IsChild(dialogWindow, msg.hwnd)) {
        return false;
    }
    return dialog.HandlePreTranslate(Message{msg.message, msg.wParam, static_cast<long long>(msg.lParam)});
}

} // namespace

void Win32Ui::InitCommonControls()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

void* Win32Ui::OwnerWindow(CDialog* owner) const
{
    // Searches from the newest dialog down. Without a given owner the topmost open dialog is
    // taken; an owner that is not open, or an empty stack, gives null.
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        if (owner == nullptr || &(*it)->Dialog() == owner) {
            return (*it)->Handle();
        }
    }
    return nullptr;
}

int Win32Ui::RunModal(CDialog& dialog, const DialogTemplate& tmpl, CDialog* owner)
{
    const std::vector<std::uint32_t> bytes = BuildDialogTemplate(tmpl);
    // The owner has to be looked up before the new window is pushed, or a null owner would find
    // the dialog being created. Its enabled state is remembered so that a window already disabled
    // by someone else is not enabled at the end.
    const auto ownerWindow = static_cast<HWND>(OwnerWindow(owner));
    const bool ownerWasEnabled = ownerWindow != nullptr && IsWindowEnabled(ownerWindow);
    if (ownerWasEnabled) {
        EnableWindow(ownerWindow, FALSE);
    }

    Win32Window window(dialog);
    m_stack.push_back(&window);
    HWND hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                           ownerWindow, DialogProc, reinterpret_cast<LPARAM>(&window));
    // Stays -1 when the window could not be created, which tells that case from a result passed to
    // EndModal.
    int result = -1;
    if (hwnd != nullptr) {
        // EndModal may already have been called during WM_INITDIALOG; such a dialog is neither
        // shown nor run through the loop.
        if (!window.Ended()) {
            ShowWindow(hwnd, SW_SHOW);
        }
        MSG msg{};
        while (!window.Ended()) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            // GetMessageW returns 0 for WM_QUIT and has then removed it from the queue. Posting it
            // again lets each enclosing loop end too; this run returns 0 if EndModal was not
            // called.
            if (got == 0 || got == -1) {
                PostQuitMessage(static_cast<int>(msg.wParam)); // leave the quit for the outer loop
                break;
            }
            // IsDialogMessageW dispatches what it handles, and a filtered message is finished, so
            // only the remaining ones are translated and dispatched here.
            if (!FilterMessage(hwnd, dialog, msg) && !IsDialogMessageW(hwnd, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        result = window.Result();
    }
    // Give activation back to the owner before this window goes, so the system
    // does not activate some other program's window in between.
    if (ownerWasEnabled) {
        EnableWindow(ownerWindow, TRUE);
    }
    if (ownerWindow != nullptr && GetActiveWindow() == hwnd) {
        SetActiveWindow(ownerWindow);
    }
    if (hwnd != nullptr) {
        // WM_DESTROY reaches the dialog during this call, so it must still be attached and the
        // local Win32Window alive; only afterwards is it detached and taken off the stack.
        DestroyWindow(hwnd);
    }
    dialog.Attach(nullptr);
    m_stack.pop_back();
    return result;
}

int Win32Ui::ShowMessageBox(CDialog* owner, std::wstring_view text, std::wstring_view caption, unsigned type)
{
    // Another thread (the unpacking worker) may not look at the dialog stack,
    // and a box it owned by a dialog of this thread would disable that dialog
    // from afar: its box has no owner, and stays on top so the user sees it.
    if (std::this_thread::get_id() != m_uiThread) {
        return MessageBoxW(nullptr, std::wstring(text).c_str(), std::wstring(caption).c_str(), type | MB_TOPMOST);
    }
    const auto ownerWindow = static_cast<HWND>(OwnerWindow(owner));
    return MessageBoxW(ownerWindow, std::wstring(text).c_str(), std::wstring(caption).c_str(), type);
}

IconHandle Win32Ui::LoadIconResource(int resourceId, bool small)
{
    const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
    // LR_SHARED leaves the icon to the system, which hands out the same one on later loads, so
    // callers must not destroy it.
    HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size, size,
                             LR_DEFAULTCOLOR | LR_SHARED);
    return IconHandle{reinterpret_cast<std::uintptr_t>(icon)};
}

Size Win32Ui::IconSize() { return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}; }

ColorRef Win32Ui::GetSysColor(int index) { return ::GetSysColor(index); }

} // namespace ui::win32
