#include "progress/TextProgressCtrl.h"

#include "platform/DecimalText.h"
#include "progress/MemDC.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string_view>

namespace {

constexpr unsigned kTextFormat = ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine;

// Truncates toward zero. The position is not clamped to the range, so a far-off
// position gives a value no int holds: it saturates instead of being undefined.
int TruncateToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

} // namespace

CTextProgressCtrl::CTextProgressCtrl()
    : m_crBar(ui::GetSysColor(ui::kColorHighlight)), m_crBk(ui::GetSysColor(ui::kColorWindow)),
      m_crText(ui::GetSysColor(ui::kColorHighlight)), m_crTextOnBar(ui::GetSysColor(ui::kColorWindow))
{
}

CTextProgressCtrl::~CTextProgressCtrl() = default;

double CTextProgressCtrl::Fraction() const
{
    // In floating point from the start: the difference of two ints may not fit
    // an int. An empty range has no fraction; nothing is drawn for it anyway.
    const double span = static_cast<double>(m_nMax) - static_cast<double>(m_nMin);
    if (span == 0.0) {
        return 0.0;
    }
    return (static_cast<double>(m_nPos) - static_cast<double>(m_nMin)) / span;
}

int CTextProgressCtrl::SetPos(int nPos)
{
    if (!HasWindow()) {
        return -1;
    }
    const int nOldPos = m_nPos;
    m_nPos = nPos;

    const ui::PixelRect client = GetClientRect();
    const int nBarWidth = TruncateToInt(Fraction() * client.Width());
    // Only a change of at least one pixel is worth a paint; it happens now, so
    // the bar moves even while the caller keeps the message loop waiting.
    if (nBarWidth != m_nBarWidth) {
        m_nBarWidth = nBarWidth;
        RedrawWindow(ui::kRdwInvalidate | ui::kRdwErase | ui::kRdwUpdateNow);
    }
    return nOldPos;
}

int CTextProgressCtrl::StepIt()
{
    // Saturating, so stepping past the largest int stays defined.
    const long long next = static_cast<long long>(m_nPos) + m_nStep;
    return SetPos(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
}

void CTextProgressCtrl::SetRange(int nLower, int nUpper)
{
    m_nMin = nLower;
    m_nMax = nUpper;
}

void CTextProgressCtrl::SetShowText(bool bShow)
{
    const bool changed = bShow != m_bShowText;
    m_bShowText = bShow;
    if (changed && HasWindow()) {
        Invalidate();
    }
}

void CTextProgressCtrl::SetBarColor(ui::ColorRef crBarClr) { m_crBar = crBarClr; }
void CTextProgressCtrl::SetBkColor(ui::ColorRef crBkClr) { m_crBk = crBkClr; }
void CTextProgressCtrl::SetTextColor(ui::ColorRef crTextClr) { m_crText = crTextClr; }

void CTextProgressCtrl::OnPaint()
{
    // The paint cycle runs even when there is nothing to draw: a window left
    // invalid would be sent paint messages without end.
    const std::unique_ptr<ui::IDrawContext> paintDC = BeginPaint();
    if (m_nMin >= m_nMax) {
        return;
    }
    const double fraction = Fraction();
    const ui::PixelRect client = GetClientRect();

    CMemDC dc(*paintDC);
    ui::PixelRect filled = client;
    // Left edge plus the truncated width, added without overflow.
    filled.right = TruncateToInt(static_cast<double>(client.left) + TruncateToInt(client.Width() * fraction));
    ui::PixelRect empty = client;
    empty.left = filled.right;

    dc.FillSolidRect(filled, m_crBar);
    dc.FillSolidRect(empty, m_crBk);

    if (m_bShowText) {
        const std::wstring text =
            m_strText.empty() ? platform::DecimalText(TruncateToInt(fraction * 100.0)) + L"%" : m_strText;
        dc.SetBkMode(ui::kTransparent);

        dc.SelectClipRect(filled);
        dc.SetTextColor(m_crTextOnBar);
        dc.DrawFormattedText(text, client, kTextFormat);

        dc.SelectClipRect(empty);
        dc.SetTextColor(m_crText);
        dc.DrawFormattedText(text, client, kTextFormat);

        dc.SelectNoClip();
    }
}

bool CTextProgressCtrl::OnEraseBkgnd(ui::IDrawContext&)
{
    return true; // the paint covers every pixel; erasing first would only flicker
}

void CTextProgressCtrl::OnSize(unsigned, int, int)
{
    Default();
    m_nBarWidth = -1; // the old width means nothing at the new size
}

long long CTextProgressCtrl::OnSetText(const wchar_t* text)
{
    const long long result = Default(); // keeps the window's own text in step
    const std::wstring_view newText = text != nullptr ? text : L"";
    if (newText != m_strText) {
        m_strText = newText;
        Invalidate();
    }
    return result;
}

long long CTextProgressCtrl::OnGetText(std::size_t capacity, wchar_t* buffer)
{
    return ui::CopyWindowText(m_strText, capacity, buffer);
}
