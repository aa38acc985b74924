#pragma once
// The progress bar of both programs. It subclasses a standard progress bar of a
// dialog template and paints all of it itself: a filled part and an empty part
// in colours of its own, and a text centred across the bar (the percentage, or
// the window text when one is set), drawn twice, clipped at the edge of the
// filled part, so it stays readable wherever the edge passes through it.
//
// Range, position and step live here, not in the standard control, and the
// position is not clamped to the range: a position past the maximum shows a
// full bar and more than 100%, one below the minimum an empty bar and a
// negative percentage.

#include "ui/Control.h"
#include "ui/Draw.h"

#include <cstddef>
#include <string>

class CTextProgressCtrl : public ui::CProgressCtrl {
public:
    // The colours come from the system colours once, here.
    CTextProgressCtrl();
    ~CTextProgressCtrl() override;

    // Returns the previous position, or -1 (storing nothing) without a window.
    // Repaints before returning when the filled width changes.
    int SetPos(int nPos);
    int StepIt();
    // Stores the range; the bar shows it at its next repaint.
    void SetRange(int nLower, int nUpper);
    void SetShowText(bool bShow);
    void SetBarColor(ui::ColorRef crBarClr);
    void SetBkColor(ui::ColorRef crBkClr);
    // The text colour over the empty part.
    void SetTextColor(ui::ColorRef crTextClr);

    int GetPos() const { return m_nPos; }

protected:
    void OnPaint() override;
    bool OnEraseBkgnd(ui::IDrawContext& dc) override;
    void OnSize(unsigned type, int cx, int cy) override;
    long long OnSetText(const wchar_t* text) override;
    long long OnGetText(std::size_t capacity, wchar_t* buffer) override;

private:
    // How much of the range the position covers, 1.0 being all of it.
    double Fraction() const;

    int m_nPos = 0;
    int m_nStep = 1;
    int m_nMax = 100;
    int m_nMin = 0;
    std::wstring m_strText;
    bool m_bShowText = true;
    int m_nBarWidth = -1; // filled width at the last position change; -1 none yet
    ui::ColorRef m_crBar;
    ui::ColorRef m_crBk;
    ui::ColorRef m_crText;      // over the empty part
    ui::ColorRef m_crTextOnBar; // over the filled part
};
